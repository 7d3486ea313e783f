// Zorvane: a visual card database for primary-school pupils.
#include <QApplication>

#include "mainwindow/startup.h"
#include "platform/qt_platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zorvane"));
  zv::QtPlatform qtPlatform;
  zv::setPlatform(&qtPlatform);
  const int rc = zv::Main();
  zv::setPlatform(nullptr);
  return rc;
}
