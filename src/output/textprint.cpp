#include "output/textprint.h"

#include <QFont>
#include <QFontMetricsF>

#include "board/windowstate.h"
#include "output/printing.h"

namespace zv {

QString WithCrLf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

namespace {

// Places lines one under the other from the top edge; a line that passes the
// bottom limit ends the page, and the next line starts a new one.
class LinePrinter {
 public:
  LinePrinter(PrintJob& job, double left, double top, double bottom)
      : job_(job), left_(left), top_(top), bottom_(bottom) {
    job_.currentX = left_;
    job_.currentY = top_;
  }
  void print(const QString& line) {
    if (job_.failed()) return;
    if (pageFull_) {
      if (!job_.newPage()) return;
      job_.currentY = top_;
      pageFull_ = false;
    }
    job_.currentX = left_;
    job_.print(line, true);
    if (job_.currentY > bottom_) pageFull_ = true;
  }

 private:
  PrintJob& job_;
  double left_, top_, bottom_;
  bool pageFull_ = false;
};

}  // namespace

bool PrintWrappedText(PrintJob& job, const QString& text, const QString& fontName, double fontSize,
                      int boxWidth) {
  const double limit = boxWidth + 8;
  job.setFont(fontName, fontSize);
  const double left = W().marginFactor * job.pageWidth();
  const double top = W().marginFactor * job.pageHeight();
  const double bottom = top + 0.69 * job.pageHeight() - job.textHeight(QStringLiteral("Testy"));
  LinePrinter out(job, left, top, bottom);

  // Widths are those of the print font on screen, as the pupil sees the box.
  QFont screenFont(fontName);
  screenFont.setPointSizeF(fontSize);
  const QFontMetricsF screen(screenFont);
  auto fits = [&](const QString& s) { return screen.horizontalAdvance(s) <= limit; };

  QString pending;  // words accepted for the line, each followed by one space
  QString word;
  for (const QChar c : text) {
    if (job.failed()) return false;
    if (c == QLatin1Char(' ')) {
      if (fits(pending + QLatin1Char(' ') + word)) {
        pending += word + QLatin1Char(' ');
      } else {
        out.print(pending);
        pending = word + QLatin1Char(' ');
      }
      word.clear();
    } else if (c == QLatin1Char('\r')) {
      if (fits(pending + QLatin1Char(' ') + word)) {
        out.print(pending + word);
      } else {
        out.print(pending);
        out.print(word);
      }
      pending.clear();
      word.clear();
    } else if (c == QLatin1Char('\n')) {
      // a line feed breaks nothing
    } else if (fits(word + c)) {
      word += c;
    } else {
      if (!pending.isEmpty()) {
        out.print(pending);
        pending.clear();
      }
      out.print(word);
      word = c;
    }
  }
  if (fits(pending + QLatin1Char(' ') + word)) {
    out.print(pending + word);
  } else {
    out.print(pending);
    out.print(word);
  }
  return !job.failed();
}

void PrintNotes(const QString& printText, int boxWidth) {
  bool ok = false;
  {
    WaitCursor wait;
    PrintJob job(PageOrientation::Portrait);
    if (job.begin()) PrintWrappedText(job, printText, QStringLiteral("Arial"), 14, boxWidth);
    ok = job.end();  // a failed job is aborted here
  }
  if (!ok) ShowPrinterMessage();
}

}  // namespace zv
