/*
 * Makes one offscreen QApplication on the first call, optionally with Qt's messages silenced
 * first, and hands out one temporary folder that lasts the whole run.
 */
#include "fuzz_support.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace zv::fuzz {

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static, because QApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "zorvane_fuzz";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);  // kept for the whole run
  (void)app;
}

void EnsureQuietApplication() {
  // A static initializer, so the silent handler is installed only on the first call, before the
  // application is made.
  static const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  (void)previous;
  EnsureApplication();
}

QString ScratchFolder() {
  static auto folder = std::make_unique<QTemporaryDir>();
  return folder->path();
}

}  // namespace zv::fuzz
