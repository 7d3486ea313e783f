// The system's printers, by name, through the printing library.
#include <QPrinterInfo>

#include "platform/qt_platform.h"

namespace zv {

QStringList QtPlatform::printerNames() { return QPrinterInfo::availablePrinterNames(); }

QString QtPlatform::defaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

// The system is asked only on the first call; even an empty default counts as chosen and is never
// asked again.
QString QtPlatform::currentPrinter() {
  if (!currentPrinterSet_) {
    currentPrinter_ = defaultPrinterName();
    currentPrinterSet_ = true;
  }
  return currentPrinter_;
}

// Once set, the system default is never read.
void QtPlatform::setCurrentPrinter(const QString& name) {
  currentPrinter_ = name;
  currentPrinterSet_ = true;
}

}  // namespace zv
