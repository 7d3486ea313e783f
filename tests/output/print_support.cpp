/*
 * Runs poppler's command-line tools on PDF files and parses their text output into words, page
 * counts, page sizes, image counts and rendered pages. PrintTest sets up a main window sized 800 x
 * 600 whose scripted printer writes into a temporary folder, with a glide clock that ends glides
 * at once, and TearDown undoes this in reverse order. RunPrintCommand queues a zero-delay timer
 * before calling zv::PrintCommand, so the callback runs inside the modal dialog's event loop and
 * can drive its widgets through PrintDialog.
 */
#include "print_support.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include "database/module1.h"
#include "output/frmprint.h"
#include "output/output.h"
#include "support/card_images.h"

namespace zvtest {

// Waits up to 20 s. On a timeout, a crash or a nonzero exit it records a non-fatal failure with
// the error and stderr and returns an empty string, so callers find no match and fall back to
// their defaults.
QString Poppler(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << tool.toStdString() << " failed: " << p.errorString().toStdString()
                  << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {
// pdftotext's words as written in its XHTML: "&amp;", "&#39;" and the like back to their characters.
QString Unescaped(QString text) {
  static const QRegularExpression numbered(QStringLiteral("&#(\\d+);"));
  // Each pass searches again from the start after a replacement, so every numbered entity is
  // turned into its character, for example "&#39;" into an apostrophe.
  for (auto m = numbered.match(text); m.hasMatch(); m = numbered.match(text))
    text.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
  text.replace(QLatin1String("&apos;"), QLatin1String("'")).replace(QLatin1String("&quot;"), QLatin1String("\""));
  text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
  // "&amp;" goes last, so "&amp;lt;" ends as "&lt;" and is not unescaped twice into "<".
  return text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}
}  // namespace

QList<PdfWord> PdfWords(const QString& pdf) {
  QList<PdfWord> words;
  const QString html = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  // The coordinates may be negative for words that start off the page.
  static const QRegularExpression re(QStringLiteral(
      "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    const double x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
    words.append({Unescaped(m.captured(5)), QRectF(QPointF(x1, y1), QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
  }
  return words;
}

QStringList PdfTexts(const QString& pdf) {
  QStringList texts;
  for (const PdfWord& w : PdfWords(pdf)) texts << w.text;
  return texts;
}

int PdfPages(const QString& pdf) {
  // Returns -1 when pdfinfo failed or printed no "Pages:" line.
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Poppler(QStringLiteral("pdfinfo"), {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF PdfPageSize(const QString& pdf) {
  const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"))
                     .match(Poppler(QStringLiteral("pdfinfo"), {pdf}));
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

int PdfImageCount(const QString& pdf) {
  const QStringList lines = Poppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // With six nonempty lines this gives 4 images. If the tool failed, the output is empty and the
  // result is -2.
  return int(lines.size()) - 2;  // two heading lines
}

QImage PdfRender(const QString& pdf, int dpi) {
  // With -singlefile, pdftoppm writes a single file named prefix + ".pgm" next to the PDF, which
  // is then loaded.
  const QString prefix = pdf + QStringLiteral("-page");
  Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                       QStringLiteral("-singlefile"), pdf, prefix});
  QImage page(prefix + QStringLiteral(".pgm"));
  EXPECT_FALSE(page.isNull()) << "no rendered page";
  return page.convertToFormat(QImage::Format_Grayscale8);
}

QRect InkBox(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y) {
    const uchar* row = page.constScanLine(y);
    for (int x = 0; x < page.width(); ++x)
      if (row[x] < 200) box |= QRect(x, y, 1, 1);
  }
  return box;
}

void PrintTest::SetUp() {
  ZvTest::SetUp();
  sp->printFolder = tempPath();
  zv::setGlideClock(&clock);
  form = zv::Form1::instance();
  form->resize(800, 600);
}

void PrintTest::TearDown() {
  zv::Form1::destroyInstance();
  zv::setGlideClock(nullptr);
  ZvTest::TearDown();
}

void PrintTest::MakeCards(const QList<QPoint>& places) {
  // Cards are numbered from 1, so card i takes places[i - 1].
  zv::M.setNumCards(int(places.size()));
  QImage grey(80, 60, QImage::Format_RGB32);
  grey.fill(QColor(128, 128, 128));
  for (int i = 1; i <= zv::M.numCards(); ++i) {
    zv::CardImage* b = CardBox(form, i);
    b->resize(80, 60);
    b->setPicture(grey);
    b->setPos(places[i - 1].x(), places[i - 1].y());
    b->show();
  }
}

PrintDialog::PrintDialog(zv::FrmPrint* dialog)
    : form(dialog),
      Option1(Child<QRadioButton>(dialog, "Option", 1)),
      Option2(Child<QRadioButton>(dialog, "Option", 2)),
      Option3(Child<QRadioButton>(dialog, "Option", 3)),
      Option4(Child<QRadioButton>(dialog, "Option", 4)),
      Label2(Child<QLabel>(dialog, "Label", 2)),
      Label3(Child<QLabel>(dialog, "Label", 3)),
      ScrPrev(Child<QLabel>(dialog, "ScrPrev")),
      CardPrev(Child<QLabel>(dialog, "CardPrev")),
      GrafPrev(Child<QLabel>(dialog, "GrafPrev")),
      Printercombo(Child<QComboBox>(dialog, "Printercombo")),
      YesBut(Child<QPushButton>(dialog, "YesBut")),
      NoBut(Child<QPushButton>(dialog, "NoBut")) {}

std::optional<zv::PrintPageSetup> PrintTest::RunPrintCommand(const std::function<void(PrintDialog&)>& inside) {
  bool ran = false;
  // An ASSERT failing in here only returns from the lambda and leaves `ran` false, which the check
  // after PrintCommand reports.
  QTimer::singleShot(0, [&] {
    zv::FrmPrint* d = zv::FrmPrint::existing();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    ran = true;
    PrintDialog dialog(d);
    inside(dialog);
    // Closes a dialog that `inside` left open, so PrintCommand returns and the test cannot hang.
    if (d->isVisible()) d->close();
  });
  const std::optional<zv::PrintPageSetup> printed = zv::PrintCommand();
  EXPECT_TRUE(ran);
  EXPECT_EQ(zv::FrmPrint::existing(), nullptr) << "the dialog is gone afterwards";
  return printed;
}

QString PrintTest::LastJob() const {
  EXPECT_FALSE(sp->printJobs.isEmpty()) << "nothing was printed";
  // An empty string when nothing was printed; the EXPECT above has already failed the test.
  return sp->printJobs.isEmpty() ? QString() : sp->printJobs.last();
}

}  // namespace zvtest
