// The print job every print uses: twips on the printable area, one page unless
// asked, failures reported by end().
#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

#include "output/printing.h"
#include "output/print_support.h"
#include "support/test_support.h"

using zvtest::ZvTest;

using zvtest::Poppler;

TEST_F(ZvTest, APrintJobWritesOnePageWithTextPlacedByItsTop) {
  sp->printFolder = tempPath();
  {
    zv::WaitCursor wait;
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    zv::PrintJob job(zv::PageOrientation::Landscape);
    ASSERT_TRUE(job.begin());
    EXPECT_GT(job.pageWidth(), job.pageHeight()) << "landscape";
    EXPECT_NEAR(job.pageHeight(), 11906, 10) << "A4's short side in twips";
    job.setFont(QStringLiteral("Arial"), 14);
    job.currentX = 1440;
    job.currentY = 1440;
    job.print(QStringLiteral("Hello"), true);
    EXPECT_EQ(job.currentX, 0);
    EXPECT_NEAR(job.currentY, 1440 + job.textHeight(QStringLiteral("Hello")), 1);
    job.rectangle(100, 100, 500, 500);
    ASSERT_TRUE(job.end());
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(sp->printJobs.size(), 1);
  const QString info = Poppler(QStringLiteral("pdfinfo"), {sp->printJobs[0]});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
  // The word's box starts an inch (72 pt) plus the 10 mm margin from the top.
  const QString bbox = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), sp->printJobs[0], QStringLiteral("-")});
  const QRegularExpression word(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>Hello<"));
  const auto m = word.match(bbox);
  ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
  EXPECT_NEAR(m.captured(1).toDouble(), 72 + 28.35, 4);
}

TEST_F(ZvTest, APrintJobFailsWithoutAPrinterAndAfterAFailedStep) {
  // No PDF folder and no printer: the job cannot begin.
  {
    zv::PrintJob job(zv::PageOrientation::Portrait);
    EXPECT_FALSE(job.begin());
    EXPECT_FALSE(job.end());
  }
  sp->current = QStringLiteral("No Such Printer");
  {
    zv::PrintJob job(zv::PageOrientation::Portrait);
    EXPECT_FALSE(job.begin());
  }
  // A picture that cannot be drawn fails the job; the file is left unfinished.
  sp->printFolder = tempPath();
  zv::PrintJob job(zv::PageOrientation::Portrait);
  ASSERT_TRUE(job.begin());
  job.drawImage(QRectF(0, 0, 100, 100), QImage());
  EXPECT_TRUE(job.failed());
  EXPECT_FALSE(job.end());
  zv::ShowPrinterMessage();
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, QStringLiteral("Make sure your printer is ready !"));
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Printer Problem"));
  EXPECT_EQ(sp->messages[0].icon, zv::MsgIcon::Critical);
}
