# Helpers shared by the subsystem folders.

# dravik_subsystem(NAME SOURCES files... DEPS libraries...): the static
# library of one folder under src/, built from the files it lists (listed, not
# globbed, so that a new header with Q_OBJECT is seen by the build and gets
# its moc file), linking DEPS. Each folder is its own library, so that the
# build shows which layer uses which.
function(dravik_subsystem name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# dravik_gtest(NAME SOURCES... LIBS ...): one GoogleTest executable run by
# CTest on the offscreen platform. main() comes from dravik_testmain, which
# creates a QApplication so that widget tests can run in the same binary.
function(dravik_gtest name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE dravik_testmain ${A_LIBS} GTest::gtest Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # GoogleTest's EXPECT macros guard themselves against a dangling else, but
  # GCC still warns on every unbraced "if (...) EXPECT_...".
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DRAVIK_TEST=1;DRAVIK_AO=null;DRAVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    TIMEOUT 600)
endfunction()
