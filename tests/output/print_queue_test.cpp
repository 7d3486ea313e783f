// A grouped card screen printed through a real CUPS queue: the printer is
// picked in the print dialog from the system's list, Qt hands the job to the
// private daemon CTest starts (tests/CMakeLists.txt), and its "PDF" queue
// writes the page into a file.
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include "arranging/groupform.h"
#include "board/windowstate.h"
#include "database/module1.h"
#include "output/frmprint.h"
#include "platform/qt_platform.h"
#include "print_support.h"

using namespace zvtest;
using zv::M;
using zv::W;

namespace {

// Scripted answers and messages, but the system's printers.
class SystemPrinters : public zv::ScriptedPlatform {
 public:
  QStringList printerNames() override { return real.printerNames(); }
  QString defaultPrinterName() override { return real.defaultPrinterName(); }
  QString currentPrinter() override { return real.currentPrinter(); }
  void setCurrentPrinter(const QString& name) override { real.setCurrentPrinter(name); }
  QString printJobFile() override { return {}; }
  zv::QtPlatform real;
};

class PrintQueueOnCups : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    zv::setPlatform(&printers);
  }
  // What the daemon said, for failure messages.
  static std::string DaemonLog(const QString& dir) {
    QFile log(dir + QStringLiteral("/log/error_log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll().right(3000).toStdString() : "(no error_log)";
  }
  // pdfinfo's answer once the file is a whole PDF, or empty after `ms`.
  static QString WaitForPdf(const QString& path, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (QFile::exists(path)) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {path});
        if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
          return QString::fromUtf8(p.readAllStandardOutput());
      }
      QThread::msleep(100);
    }
    return {};
  }
  SystemPrinters printers;
};

}  // namespace

TEST_F(PrintQueueOnCups, AGroupedScreenGoesThroughTheQueueChosenInTheDialog) {
  const QString server = qEnvironmentVariable("CUPS_SERVER");
  ASSERT_TRUE(server.endsWith(QStringLiteral("/cups.sock")))
      << "CTest runs this test with its private cupsd; CUPS_SERVER is \"" << server.toStdString() << '"';
  const QString dir = QFileInfo(server).path();
  const QString out = dir + QStringLiteral("/out/job.pdf");
  QFile::remove(out);
  ASSERT_TRUE(printers.printerNames().contains(QStringLiteral("PDF")))
      << "printers seen: " << printers.printerNames().join(QLatin1Char(',')).toStdString() << "\n"
      << DaemonLog(dir);

  zv::SetDefaultFields();
  const QStringList values = {"Cat", "Dog", "Cat", "Fish"};
  QList<QPoint> places;
  for (int i = 0; i < values.size(); ++i) places << QPoint(60 + 100 * i, 100);
  MakeCards(places);
  for (int i = 1; i <= values.size(); ++i) M.setCardData(i, 1, values[i - 1]);
  zv::GroupCards(1);
  zv::AnimateGroups(1);
  ASSERT_EQ(W().numGroups, 3);

  RunPrintCommand([](PrintDialog& d) {
    const int pdf = d.Printercombo->findText(QStringLiteral("PDF"));
    ASSERT_GE(pdf, 0);
    d.Printercombo->setCurrentIndex(pdf);
    d.YesBut->click();
  });
  ASSERT_TRUE(printers.messages.isEmpty()) << printers.messages[0].text.toStdString() << "\n" << DaemonLog(dir);
  EXPECT_EQ(printers.currentPrinter(), QStringLiteral("PDF"));

  const QString info = WaitForPdf(out, 20000);
  ASSERT_FALSE(info.isEmpty()) << "no job came out of the queue within 20 s\n" << DaemonLog(dir);
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  // Landscape, or turned onto a portrait sheet by the queue's filters (the
  // captions then run up the page).
  const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
  const auto rot = QRegularExpression(QStringLiteral("Page rot:\\s+(\\d+)")).match(info);
  ASSERT_TRUE(size.hasMatch() && rot.hasMatch()) << info.toStdString();
  const bool wide = size.captured(1).toDouble() > size.captured(2).toDouble();
  const bool turned = rot.captured(1).toInt() % 180 == 90;
  bool textRunsUp = true;
  const QList<PdfWord> words = PdfWords(out);
  for (const PdfWord& w : words) textRunsUp = textRunsUp && w.box.height() > w.box.width();
  EXPECT_TRUE(wide != turned || (!words.isEmpty() && textRunsUp)) << info.toStdString();

  QStringList texts = PdfTexts(out);
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"Cat", "Dog", "Fish"})) << "the captions, without Other";
  EXPECT_EQ(PdfImageCount(out), 4) << "one picture per card";
}
