// Test main: a QApplication with HOME and the runtime folder in a temporary
// folder, so no test touches the user's files. Offscreen, needing no display,
// unless the program is built to run on a real X server (ZV_TEST_ON_X_SERVER).
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifndef ZV_TEST_ON_X_SERVER
  qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  QTemporaryDir home;
  QTemporaryDir runtime;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
