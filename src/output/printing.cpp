/*
 * Carries out the print job that every print command shares. begin() opens a PDF file named by the
 * platform or the current printer, starts a painter on it and works out the twips-to-device scale.
 * The drawing calls convert twips to device units and do nothing once the job has failed or ended,
 * and end() aborts the printer after any failure. The sand-glass override cursor and the printer
 * message are also here.
 */
#include "output/printing.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QIcon>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

#include "controls/showntext.h"
#include "platform/platform.h"

namespace zv {

void ShowPrinterMessage() {
  platform().messageBox(QStringLiteral("Make sure your printer is ready !"),
                        QStringLiteral("Printer Problem"), MsgIcon::Critical, MsgButtons::Ok);
}

WaitCursor::WaitCursor() {
  // The hot spot 16,16 is the centre of the 32 by 32 picture; if the picture cannot be loaded,
  // Qt's own wait cursor is used instead.
  const QPixmap sand = QIcon(QStringLiteral(":/cursors/sandglass.svg")).pixmap(32, 32);
  QApplication::setOverrideCursor(sand.isNull() ? QCursor(Qt::WaitCursor) : QCursor(sand, 16, 16));
}

// Undoes exactly the one override pushed by the constructor.
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

PrintJob::PrintJob(PageOrientation orientation) : orientation_(orientation) {
  // Until setFont is called, text is measured and printed in Arial 8.
  font_ = QFont(QStringLiteral("Arial"), 8);
}

PrintJob::~PrintJob() {
  // A begun job that was never ended is marked failed so that end() aborts it rather than sending
  // half a document.
  if (begun_ && !ended_) {
    failed_ = true;
    end();
  }
}

bool PrintJob::begin() {
  // A second call reports the first result without opening anything again; begun_ is set first so
  // that end() and the destructor know an attempt was made.
  if (begun_) return !failed_;
  begun_ = true;
  const QString file = platform().printJobFile();
  if (!file.isEmpty()) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(file);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  } else {
    const QString name = platform().currentPrinter();
    // An empty printer name gives a null QPrinterInfo, so it fails the same way as an unknown
    // printer.
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
      failed_ = true;  // no printer installed, or the one chosen is gone
      return false;
    }
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  }
  printer_->setPageOrientation(orientation_ == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
  // Without full page, the painter's origin is the top-left of the printable area, which is where
  // twips are counted from.
  printer_->setFullPage(false);
  if (!painter_.begin(printer_.get())) {
    failed_ = true;
    return false;
  }
  // A twip is 1/1440 inch, so at 1200 dots per inch each twip is 0.8333 device units.
  scale_ = printer_->resolution() / 1440.0;
  // This is read after the orientation is set so that width and height follow it; points times 20
  // gives twips, so A4 portrait at 595.28 points is 11905 twips wide.
  const QRectF paper = printer_->pageLayout().fullRect(QPageLayout::Point);  // oriented, in points
  pageWidth_ = int(paper.width() * 20);
  pageHeight_ = int(paper.height() * 20);
  // A pen of width 0 is one device pixel wide whatever the scale.
  painter_.setPen(QPen(Qt::black, 0));
  painter_.setBrush(Qt::NoBrush);
  painter_.setFont(font_);
  checkState();
  return !failed_;
}

double PrintJob::printableWidth() const {
  // The paint rectangle leaves out the margins; the result is 0 before begin().
  return printer_ ? printer_->pageLayout().paintRect(QPageLayout::Point).width() * 20.0 : 0;
}

double PrintJob::printableHeight() const {
  return printer_ ? printer_->pageLayout().paintRect(QPageLayout::Point).height() * 20.0 : 0;
}

void PrintJob::checkState() {
  if (printer_ && printer_->printerState() == QPrinter::Error) failed_ = true;
}

void PrintJob::setFont(const QString& family, double points, bool bold) {
  font_ = QFont(family);
  // A size of 0 or less falls back to 8 points; a font set before begin() reaches the painter in
  // begin().
  font_.setPointSizeF(points > 0 ? points : 8);
  font_.setBold(bold);
  if (usable()) painter_.setFont(font_);
}

double PrintJob::textHeight(const QString& text) const {
  // Metrics are taken on the printer and divided by the scale to give twips; without a printer
  // they are the default device's units, left undivided. "a\nb" counts as two lines.
  const QFontMetricsF fm(font_, printer_ ? static_cast<QPaintDevice*>(printer_.get()) : nullptr);
  const int lines = int(text.count(QLatin1Char('\n'))) + 1;
  return fm.height() * lines / (printer_ ? scale_ : 1.0);
}

double PrintJob::textWidth(const QString& text) const {
  const QFontMetricsF fm(font_, printer_ ? static_cast<QPaintDevice*>(printer_.get()) : nullptr);
  return fm.horizontalAdvance(text) / (printer_ ? scale_ : 1.0);
}

void PrintJob::print(const QString& text, bool lineBreak) {
  if (usable()) {
    const QFontMetricsF fm(font_, printer_.get());
    painter_.setFont(font_);
    // drawText places its point on the baseline, so the ascent is added to put the top of the text
    // at currentY.
    painter_.drawText(QPointF(currentX * scale_, currentY * scale_ + fm.ascent()), text);
    checkState();
  }
  // The position moves even when nothing was drawn, so layout continues the same way after a
  // failure; an empty line advances by the height of "X".
  if (lineBreak) {
    currentX = 0;
    currentY += textHeight(text.isEmpty() ? QStringLiteral("X") : text);
  } else {
    currentX += textWidth(text);
  }
}

void PrintJob::printToEdge(const QString& text) {
  // A character at least a pixel wide on the screen (at 96 dots per inch, 15
  // twips to the pixel) is at least 15 twips wide on paper.
  const double twips = pageWidth_ - currentX;
  // The cap at 1e6 keeps the conversion to int in range. For example, with pageWidth 11905 and
  // currentX 905, 11000 twips give 734 pixels; no room gives 0.
  const int pixels = twips > 0 ? int(std::min(std::ceil(twips / 15.0), 1e6)) : 0;
  print(ShownBeginning(text, RoomIn(QSize(pixels, 0), font_)), false);
}

void PrintJob::line(double x1, double y1, double x2, double y2) {
  if (!usable()) return;
  painter_.drawLine(QPointF(x1 * scale_, y1 * scale_), QPointF(x2 * scale_, y2 * scale_));
}

void PrintJob::lineBy(double dx, double dy) {
  line(currentX, currentY, currentX + dx, currentY + dy);
  currentX += dx;
  currentY += dy;
}

void PrintJob::rectangle(double x, double y, double w, double h) {
  if (!usable()) return;
  painter_.drawRect(toDevice(QRectF(x, y, w, h)));
}

void PrintJob::circle(double cx, double cy, double r) {
  if (!usable()) return;
  painter_.drawEllipse(QPointF(cx * scale_, cy * scale_), r * scale_, r * scale_);
}

void PrintJob::drawImage(const QRectF& twips, const QImage& image) {
  if (!usable()) return;
  if (image.isNull()) {
    // Failing here makes end() abort the job, so a page missing its picture is never printed.
    failed_ = true;
    return;
  }
  painter_.drawImage(toDevice(twips), image);
  checkState();
}

QRectF PrintJob::toDevice(const QRectF& twips) const {
  return QRectF(twips.x() * scale_, twips.y() * scale_, twips.width() * scale_, twips.height() * scale_);
}

bool PrintJob::newPage() {
  if (!usable()) return false;
  if (!printer_->newPage()) failed_ = true;
  checkState();
  return !failed_;
}

bool PrintJob::end() {
  if (ended_) return !failed_;
  ended_ = true;
  // This is also false for a job that never began or found no printer.
  if (!begun_ || !printer_) return false;
  checkState();
  if (failed_) {
    // abort() discards the document rather than sending what was drawn so far.
    printer_->abort();
    if (painter_.isActive()) painter_.end();
    return false;
  }
  const bool ok = painter_.end();
  // The printer state is checked again because finishing the document can itself fail.
  if (!ok || printer_->printerState() == QPrinter::Error) failed_ = true;
  return !failed_;
}

}  // namespace zv
