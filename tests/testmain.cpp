#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The settings and data the program keeps for the user go into a folder of
  // this run, never the developer's own: a test that sets the playback speed
  // or the last library must not change the next run or the developer's
  // program. Helper processes the tests start inherit the same folder and
  // make none of their own: a helper a test kills would leave it behind.
  std::optional<QTemporaryDir> home;
  if (qEnvironmentVariableIsEmpty("DRAVIK_TEST_HOME")) {
    home.emplace();
    qputenv("DRAVIK_TEST_HOME", home->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home->path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home->path() + "/data").toUtf8());
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
