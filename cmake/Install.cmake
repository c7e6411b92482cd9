# What `cmake --install` puts where, and the Debian package made from it
# with `cpack -G DEB`. Included last, when every target is known.

# The programs (dravik, dravik-rtf, dravik-check) install themselves.

# The demo library with its recordings (scripts/build-demo makes them; the
# demo-recordings target runs it). What a user's session may have added to
# the source copy (the user file, user folders, lock and temporary files)
# is left out.
set(DRAVIK_DEMO_DIR ${CMAKE_INSTALL_DATADIR}/dravik/demo)
install(CODE "
  file(GLOB _mp3 \"${PROJECT_SOURCE_DIR}/content/demo/listen/*.mp3\")
  if(NOT _mp3)
    message(FATAL_ERROR \"The demo recordings are missing: run scripts/build-demo first\")
  endif()")
install(DIRECTORY content/demo/ DESTINATION ${DRAVIK_DEMO_DIR}
        PATTERN "user.inf" EXCLUDE
        REGEX "/[^/]*_Folder$" EXCLUDE
        PATTERN "*.lock" EXCLUDE
        REGEX "/\\.[^/]*$" EXCLUDE)
find_program(DRAVIK_ESPEAK espeak-ng)
find_program(DRAVIK_LAME lame)
find_program(DRAVIK_SOX sox)
if(DRAVIK_ESPEAK AND DRAVIK_LAME AND DRAVIK_SOX)
  add_custom_target(demo-recordings ALL COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-demo
                    COMMENT "Demo library recordings" VERBATIM)
endif()

# The desktop: menu entry, AppStream metainfo, icons, man pages.
install(FILES res/desktop/org.dravik.Dravik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(res/desktop/org.dravik.Dravik.metainfo.xml ${PROJECT_BINARY_DIR}/org.dravik.Dravik.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/org.dravik.Dravik.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(_size 16 22 24 32 48 64 128 256)
  install(FILES res/icons/dravik_${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME dravik.png)
endforeach()
install(FILES res/icons/dravik.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Man pages, compressed as Debian keeps them.
set(_man_gz)
foreach(_page dravik dravik-rtf dravik-check)
  configure_file(res/man/${_page}.1 ${PROJECT_BINARY_DIR}/man/${_page}.1 @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${_page}.1.gz
                     COMMAND gzip -9nf -k ${PROJECT_BINARY_DIR}/man/${_page}.1
                     DEPENDS ${PROJECT_BINARY_DIR}/man/${_page}.1 VERBATIM)
  list(APPEND _man_gz ${PROJECT_BINARY_DIR}/man/${_page}.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/man/${_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(man-pages ALL DEPENDS ${_man_gz})

# The Debian package. Its library dependencies come from dpkg-shlibdeps;
# espeak-ng, loaded when first used, and the fonts the Chinese interface and
# the phonetics are drawn with are named here.
set(CPACK_PACKAGE_NAME dravik)
set(CPACK_PACKAGE_VENDOR "Dravik")
set(CPACK_PACKAGE_CONTACT "Dravik developers <dravik@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study program for the CET-4 English exam")
set(CPACK_PACKAGE_DESCRIPTION "Dravik helps students prepare the national college English exam, band 4 (CET-4):
lessons, exercises and past papers on answer sheets saved per user, dictation
with looped segments, vocabulary cards, grammar drills and reading-speed
training, with a simplified Chinese interface and a demo content library.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY dravik)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libespeak-ng1, fonts-wqy-microhei | fonts-noto-cjk, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-gtk-platformtheme")
set(CPACK_STRIP_FILES ON)
include(CPack)

# The desktop entry and the metainfo pass their validators (both tools are
# in scripts/install-deps --test).
if(DRAVIK_TESTS AND GTest_FOUND)
  find_program(DRAVIK_DESKTOP_VALIDATE desktop-file-validate)
  find_program(DRAVIK_APPSTREAMCLI appstreamcli)
  if(DRAVIK_DESKTOP_VALIDATE)
    add_test(NAME desktop_entry_valid
             COMMAND ${DRAVIK_DESKTOP_VALIDATE} ${PROJECT_SOURCE_DIR}/res/desktop/org.dravik.Dravik.desktop)
  endif()
  if(DRAVIK_APPSTREAMCLI)
    add_test(NAME metainfo_valid
             COMMAND ${DRAVIK_APPSTREAMCLI} validate --no-net --explain ${PROJECT_BINARY_DIR}/org.dravik.Dravik.metainfo.xml)
  endif()
endif()
