// The text print on paper (PDF files read back): wrapping, line breaks, pages.
#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

#include "database/module1.h"
#include "output/output.h"
#include "output/printing.h"
#include "output/reportform.h"
#include "output/textprint.h"
#include "report_support.h"

using zvtest::MakeDatabase;
using zvtest::PdfPageLines;
using zvtest::PdfPages;
using zvtest::ZvTest;

namespace {

// Sets a print folder before each test, so that every job writes a PDF that can be read back.
class TextPrintTest : public ZvTest {
 protected:
  void SetUp() override {
    ZvTest::SetUp();
    sp->printFolder = tempPath();
  }
  // Prints `text` wrapped into a box `width` pixels wide; the printed lines
  // of each page, without the empty ones at the end of a page.
  std::vector<QStringList> Print(const QString& text, int width = zv::kJotterBoxWidth) {
    {
      // The job lives only inside the braces, so it has ended before printJobs is read below.
      zv::PrintJob job(zv::PageOrientation::Portrait);
      EXPECT_TRUE(job.begin());
      EXPECT_TRUE(zv::PrintWrappedText(job, text, QStringLiteral("Arial"), 14, width));
      EXPECT_TRUE(job.end());
    }
    // A job that wrote no file gives no pages.
    if (sp->printJobs.isEmpty()) return {};
    std::vector<QStringList> pages = PdfPageLines(sp->printJobs.back());
    for (QStringList& lines : pages) {
      while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
      while (!lines.isEmpty() && lines.front().isEmpty()) lines.removeFirst();
      for (QString& l : lines) l = l.trimmed();
    }
    return pages;
  }
  // The line's width in Arial 14 pt as measured on the screen, the same font the print is given,
  // to check wrapping against the box's pixel width.
  static double ScreenWidth(const QString& s) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(14);
    return QFontMetricsF(f).horizontalAdvance(s);
  }
};

}  // namespace

TEST_F(TextPrintTest, LineBreaksOfTheText) {
  struct Case {
    const char* text;
    QStringList lines;
  };
  // "\r\n" and a lone "\r" break a line; a lone "\n" is dropped and joins the words; "\r\r" leaves
  // an empty line; a trailing "\r\n" adds nothing that shows.
  const Case cases[] = {
      {"one\r\ntwo", {"one", "two"}},
      {"one\ntwo", {"onetwo"}},
      {"one\rtwo", {"one", "two"}},
      {"one\r\rtwo", {"one", "", "two"}},
      {"one\r\n\r\ntwo\r\n", {"one", "", "two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromLatin1(c.text).toHtmlEscaped().toStdString());
    const auto pages = Print(QString::fromLatin1(c.text));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], c.lines);
  }
}

TEST_F(TextPrintTest, WordsWrapToTheJotterBoxWidthOnScreen) {
  QStringList words;
  // 80 words, every seventh ending in "ly", so that the words are not all the same width.
  for (int i = 1; i <= 80; ++i) words << QStringLiteral("word%1").arg(i) + (i % 7 ? QString() : QStringLiteral("ly"));
  const QString text = words.join(QLatin1Char(' '));
  std::vector<int> lineCounts;
  // One width near the box, one narrower and one wider; the narrower must give more lines, the
  // wider fewer.
  for (int width : {505, 300, 600}) {
    SCOPED_TRACE(width);
    const auto pages = Print(text, width);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& lines = pages[0];
    // Joining the lines gives the text back, so wrapping loses no word.
    EXPECT_EQ(lines.join(QLatin1Char(' ')).simplified(), text);
    // Each line holds the words that fit into width + 8 pixels; the next word would not.
    for (int i = 0; i < lines.size(); ++i) {
      EXPECT_LE(ScreenWidth(lines[i]), width + 8) << lines[i].toStdString();
      if (i + 1 < lines.size()) {
        // With two spaces and the next line's first word, the line would pass width + 8; it could
        // not have taken one more word.
        EXPECT_GT(ScreenWidth(lines[i] + QLatin1String("  ") + lines[i + 1].section(QLatin1Char(' '), 0, 0)),
                  width + 8)
            << lines[i].toStdString();
      }
    }
    lineCounts.push_back(int(lines.size()));
  }
  EXPECT_GT(lineCounts[1], lineCounts[0]);
  EXPECT_LT(lineCounts[2], lineCounts[0]);
}

TEST_F(TextPrintTest, AWordWiderThanTheBoxIsCutWhereItReachesTheWidth) {
  // 120 W's, wider than the box, between two short words.
  const QString word(120, QLatin1Char('W'));
  const auto pages = Print(QStringLiteral("Hi ") + word + QStringLiteral(" end"));
  ASSERT_EQ(pages.size(), 1u);
  const QStringList& lines = pages[0];
  ASSERT_GE(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("Hi"));
  // The middle lines and the first word of the last line join back into the word, so cutting it
  // loses no letter.
  EXPECT_EQ(lines.mid(1, lines.size() - 2).join(QString()) + lines.back().section(QLatin1Char(' '), 0, 0), word);
  EXPECT_TRUE(lines.back().endsWith(QLatin1String(" end")));
  for (int i = 1; i + 1 < lines.size(); ++i) {
    // Each piece fits 513 pixels, and one more W would not.
    EXPECT_LE(ScreenWidth(lines[i]), 513);
    EXPECT_GT(ScreenWidth(lines[i] + QLatin1Char('W')), 513);
  }
}

TEST_F(TextPrintTest, SeveralSpacesStayInThePrintedLine) {
  // Compares character counts after trimming: six spaces kept in the line make it longer than one
  // space.
  const auto wide = Print(QStringLiteral("a      b"));
  const auto narrow = Print(QStringLiteral("a b"));
  ASSERT_EQ(wide.size(), 1u);
  ASSERT_EQ(narrow.size(), 1u);
  ASSERT_EQ(wide[0].size(), 1);
  EXPECT_GT(wide[0][0].size(), narrow[0][0].size()) << wide[0][0].toStdString();
}

TEST_F(TextPrintTest, AnEmptyTextPrintsOneEmptyPage) {
  // Printing an empty text still makes one job with one page and shows no message.
  zv::PrintNotes(QString());
  ASSERT_EQ(sp->printJobs.size(), 1);
  EXPECT_EQ(PdfPages(sp->printJobs[0]), 1);
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(TextPrintTest, AFailingJobShowsThePrinterMessageAndRestoresThePointer) {
  // With no print folder there is no printer, and the job fails.
  sp->printFolder.clear();  // and no printer installed
  zv::PrintNotes(QStringLiteral("Hello"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, QStringLiteral("Make sure your printer is ready !"));
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Printer Problem"));
  EXPECT_EQ(sp->messages[0].icon, zv::MsgIcon::Critical);
  // A printer that cannot take the file: aborted the same way.
  sp->printFolder = tempPath(QStringLiteral("no/such/folder"));
  zv::PrintNotes(QStringLiteral("Hello"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Counts every copy of the message, one for each failure.
  EXPECT_EQ(sp->countMessages(QStringLiteral("Make sure your printer is ready !")), 2);
}

TEST_F(TextPrintTest, ALongReportGoesOnOverSeveralPagesWithItsHeaders) {
  // Set directly rather than with a guard, and reset to the C locale after the report window
  // closes.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  std::vector<std::vector<QString>> cards;
  // Names padded to two digits, Pupil01..Pupil60, so that they sort and compare evenly.
  for (int c = 1; c <= 60; ++c) cards.push_back({QStringLiteral("Pupil%1").arg(c, 2, 10, QLatin1Char('0'))});
  MakeDatabase({"Name"}, cards);
  zv::M.setDbPath(tempPath());
  zvtest::OnReportWindow([](zvtest::ReportWindow& w) {
    w.design->setPlainText(QStringLiteral("Card of <<Name>>"));
    // Tab 1 is shown, then Print is pressed twice, giving two jobs.
    w.repTab->setCurrentIndex(1);
    QTest::mouseClick(w.PrintCommand, Qt::LeftButton);
    QTest::mouseClick(w.PrintCommand, Qt::LeftButton);
    const QString header = QStringLiteral("[Report generated by Zorvane on 05/01/2026]");
    const QString rule(45, QLatin1Char('='));
    // After two prints the report box holds the header and rule twice before the first card.
    EXPECT_TRUE(w.RepBox->toPlainText().startsWith(QLatin1Char('\n') + header + QLatin1Char('\n') + rule +
                                                   QLatin1Char('\n') + QLatin1Char('\n') + header +
                                                   QLatin1Char('\n') + rule + QStringLiteral("\nCard of Pupil01 \n")));
    // The text sent to print starts with "\r\n", and every "\n" in it follows a "\r".
    EXPECT_EQ(w.form.printText().left(2), QStringLiteral("\r\n"));
    EXPECT_FALSE(w.form.printText().contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
  });
  zv::ShowReportForm();
  QLocale::setDefault(QLocale::c());
  // The second job is the one read back; its text holds both headers.
  ASSERT_EQ(sp->printJobs.size(), 2);
  EXPECT_TRUE(sp->messages.isEmpty());
  const QString pdf = sp->printJobs[1];
  const auto pages = PdfPageLines(pdf);
  EXPECT_GE(pages.size(), 2u);
  // The PDF's page count equals the number of pages that hold lines, so no page is left blank at
  // the end.
  EXPECT_EQ(PdfPages(pdf), int(pages.size())) << "no blank last page";
  QStringList printed;
  // Non-empty lines from all pages, in order, compared with both headers and then all 60 cards.
  for (const QStringList& page : pages)
    for (const QString& line : page)
      if (!line.trimmed().isEmpty()) printed << line.trimmed();
  QStringList expected;
  for (int k = 0; k < 2; ++k)
    expected << QStringLiteral("[Report generated by Zorvane on 05/01/2026]") << QString(45, QLatin1Char('='));
  for (int c = 1; c <= 60; ++c) expected << QStringLiteral("Card of Pupil%1").arg(c, 2, 10, QLatin1Char('0'));
  EXPECT_EQ(printed, expected);
}
