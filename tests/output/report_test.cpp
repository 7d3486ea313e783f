// The report window: the merge, the report's copy and print, the jotter's notes
// files, the teacher's locks, OK and Cancel.
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "board/windowstate.h"
#include "controls/refusaltip.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/safefile.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "output/output.h"
#include "output/reportform.h"
#include "output/textprint.h"
#include "report_support.h"

using zv::reportForm;
using zvtest::MakeDatabase;
using zvtest::OnReportWindow;
using zvtest::ReportWindow;
using zvtest::ReadBytes;
using zvtest::WriteBytes;
using zvtest::ZvTest;

namespace {

class ReportTest : public ZvTest {
 protected:
  void SetUp() override {
    ZvTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    db = tempPath(QStringLiteral("db"));
    QDir().mkpath(db);
    zv::M.setDbPath(db);
    MakeDatabase({"Name", "Age"}, {{"Ann", "7"}, {"Bob", "8"}});
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    ZvTest::TearDown();
  }
  QString File(const char* name) const { return db + QLatin1Char('/') + QLatin1String(name); }
  // Opens the window, runs `act` on it and returns when it has closed.
  void Open(std::function<void(ReportWindow&)> act) {
    OnReportWindow(std::move(act));
    zv::ShowReportForm();
    EXPECT_EQ(reportForm::existing(), nullptr) << "unloaded when closed";
  }
  QString db;
};

}  // namespace

TEST(MergeReport, ReplacesPlaceholdersOfEachCardInOnePass) {
  zv::ResetModule1();
  zv::ResetWindowState();
  struct Case {
    const char* templ;
    std::vector<std::vector<QString>> cards;  // Name, Age
    const char* report;
  };
  const Case cases[] = {
      {"Name: <<Name>>", {{"Ann", "7"}, {"Bob", "8"}}, "Name: Ann \r\nName: Bob \r\n"},
      {"<<Name>> and <<Name>> is <<Age>>", {{"Ann", "7"}}, "Ann and Ann is 7 \r\n"},
      {"[<<Age>>]", {{"Ann", ""}}, "[] \r\n"},
      {"<<name>> <<AGE>> <<Colour>> <<Age", {{"Ann", "7"}}, "<<name>> <<AGE>> <<Colour>> <<Age \r\n"},
      {"", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, " \r\n \r\n \r\n"},
      {"<<Name>>\n<<Age>>", {{"Ann", "7"}}, "Ann\n7 \r\n"},
      {"<<<Name>>>", {{"Ann", "7"}}, "<Ann> \r\n"},
      // Values go in as they are: never searched for placeholders, so a value
      // holding its own or a later field's placeholder neither loops nor grows.
      {"<<Name>>", {{"<<Age>>", "7"}}, "<<Age>> \r\n"},
      {"<<Name>>", {{"x<<Name>>", "7"}}, "x<<Name>> \r\n"},
      {"<<Name>><<Age>>", {{"<<Age>><<Age>>", "<<Name>>"}}, "<<Age>><<Age>><<Name>> \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    MakeDatabase({"Name", "Age"}, c.cards);
    const zv::MergedReport merged = zv::MergeReport(QString::fromLatin1(c.templ));
    EXPECT_EQ(merged.text, QString::fromLatin1(c.report));
    EXPECT_FALSE(merged.cut);
    EXPECT_EQ(merged.cardsWhole, int(c.cards.size()));
  }
}

// A report longer than its bound is cut after the last card that fits whole,
// or within the first card when not even that one fits, and says so.
TEST(MergeReport, ALongReportIsCutAfterTheLastWholeCardAndSaysSo) {
  zv::ResetModule1();
  zv::ResetWindowState();
  MakeDatabase({"Name", "Age"}, {{"Ann", "7"}, {"Bob", "8"}, {QStringLiteral("a\U0001F600b"), "9"}});
  struct Case {
    const char* templ;
    qsizetype bound;
    QString report;
    int cardsWhole;
    const char* sentence;  // nothing: not cut
  };
  const QString whole = QStringLiteral("<Ann> \r\n<Bob> \r\n<a\U0001F600b> \r\n");
  const Case cases[] = {
      {"<<<Name>>>", whole.size(), whole, 3, ""},
      {"<<<Name>>>", whole.size() - 1, QStringLiteral("<Ann> \r\n<Bob> \r\n"), 2,
       "This report is too long to show all of it, so only the first 2 of the 3 cards are shown."},
      {"<<<Name>>>", 15, QStringLiteral("<Ann> \r\n"), 1,
       "This report is too long to show all of it, so only the first of the 3 cards is shown."},
      {"<<<Name>>>", 7, QStringLiteral("<Ann> "), 0,
       "This report is too long to show all of it, so only the beginning of the first card is shown."},
      {"<<<Name>>>", 0, QString(), 0,
       "This report is too long to show all of it, so only the beginning of the first card is shown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    const zv::MergedReport merged = zv::MergeReport(QString::fromLatin1(c.templ), c.bound);
    EXPECT_EQ(merged.text, c.report);
    EXPECT_EQ(merged.cards, 3);
    EXPECT_EQ(merged.cardsWhole, c.cardsWhole);
    EXPECT_EQ(merged.cut, *c.sentence != 0);
    EXPECT_EQ(zv::ReportCutSentence(merged), QString::fromLatin1(c.sentence));
  }
  // A letter written as two halves is never cut in two (nor is a line end, above).
  MakeDatabase({"Name", "Age"}, {{QStringLiteral("a\U0001F600b"), "9"}});
  EXPECT_EQ(zv::MergeReport(QStringLiteral("<<Name>>"), 2).text, QStringLiteral("a"));
  EXPECT_EQ(zv::MergeReport(QStringLiteral("<<Name>>"), 3).text, QStringLiteral("a\U0001F600"));
}

// A planted card value of 200,000 letters named 24 times on 100 cards would
// make a report of 480 million letters: no more than the bound is built.
TEST(MergeReport, APlantedValueNamedManyTimesBuildsNoMoreThanTheBound) {
  zv::ResetModule1();
  zv::ResetWindowState();
  QString templ;
  for (int k = 0; k < 24; ++k) templ += QStringLiteral("<<Name>> ");
  for (const int letters : {200000, 2000}) {
    SCOPED_TRACE(letters);
    MakeDatabase({"Name", "Age"}, std::vector<std::vector<QString>>(100, {QString(letters, QLatin1Char('x')), "7"}));
    const zv::MergedReport merged = zv::MergeReport(templ);
    const qsizetype block = 24 * (letters + 1) + 3;
    const int fit = int(zv::kMaxReportLetters / block);
    EXPECT_TRUE(merged.cut);
    EXPECT_EQ(merged.cardsWhole, fit);
    EXPECT_EQ(merged.text.size(), fit ? fit * block : zv::kMaxReportLetters);
    EXPECT_LE(merged.text.capacity(), 2 * zv::kMaxReportLetters);
  }
}

TEST_F(ReportTest, InsertPutsThePlaceholderAtTheCaretAndKeepsASelection) {
  Open([](ReportWindow& w) {
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("Reports"));
    EXPECT_EQ(w.repTab->currentIndex(), 0);
    QStringList tabs;
    for (int i = 0; i < w.repTab->count(); ++i) tabs << w.repTab->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Design Report", "View Report", "Jotter"}));
    EXPECT_EQ(w.fieldCombo->currentText(), QStringLiteral("Name"));
    EXPECT_EQ(w.design->toPlainText(), QString());
    EXPECT_EQ(w.RepBox->toPlainText(), QString());

    w.design->setPlainText(QStringLiteral("is old"));
    w.design->moveCursor(QTextCursor::Start);
    QTest::mouseClick(w.insertBut, Qt::LeftButton);
    EXPECT_EQ(w.design->toPlainText(), QStringLiteral("<<Name>>is old"));
    EXPECT_EQ(w.design->textCursor().position(), 8);
    EXPECT_EQ(w.form.focusWidget(), w.design);
    // With "old" selected from its end backwards, the placeholder goes in front of it.
    QTextCursor c = w.design->textCursor();
    c.setPosition(14);
    c.setPosition(11, QTextCursor::KeepAnchor);
    w.design->setTextCursor(c);
    w.fieldCombo->setCurrentIndex(1);
    QTest::mouseClick(w.insertBut, Qt::LeftButton);
    EXPECT_EQ(w.design->toPlainText(), QStringLiteral("<<Name>>is <<Age>>old"));
    EXPECT_EQ(w.design->textCursor().position(), 18);
  });
}

TEST_F(ReportTest, ViewReportBuildsWheneverItIsSelected) {
  Open([](ReportWindow& w) {
    w.design->setPlainText(QStringLiteral("<<Name>> is <<Age>>"));
    // By keyboard from the tab row ...
    w.repTab->tabBar()->setFocus();
    QTest::keyClick(w.repTab->tabBar(), Qt::Key_Right);
    ASSERT_EQ(w.repTab->currentIndex(), 1);
    EXPECT_EQ(w.RepBox->toPlainText(), QStringLiteral("Ann is 7 \nBob is 8 \n"));
    EXPECT_TRUE(w.copyBut->isEnabled());
    // ... and by mouse: edits last only until the page is selected again.
    w.RepBox->setPlainText(QStringLiteral("edited"));
    QTabBar* bar = w.repTab->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(w.RepBox->toPlainText(), QStringLiteral("Ann is 7 \nBob is 8 \n"));
  });
}

// The report box shows a cut report at once, says under it that it was cut,
// and Copy takes the report as shown; a report not cut says nothing.
TEST_F(ReportTest, ViewReportShowsACutReportAndSaysItWasCut) {
  MakeDatabase({"Name", "Age"}, std::vector<std::vector<QString>>(100, {QString(200000, QLatin1Char('x')), "7"}));
  Open([this](ReportWindow& w) {
    QString templ;
    for (int k = 0; k < 24; ++k) templ += QStringLiteral("<<Name>>\n");
    w.design->setPlainText(templ);
    w.repTab->setCurrentIndex(1);
    const QString shown = w.RepBox->toPlainText();
    EXPECT_EQ(shown, QString(zv::kMaxReportLetters, QLatin1Char('x')));
    EXPECT_TRUE(w.cutNote->isVisible());
    EXPECT_EQ(w.cutNote->text(), QStringLiteral("This report is too long to show all of it, so only the "
                                                 "beginning of the first card is shown."));
    QTest::mouseClick(w.copyBut, Qt::LeftButton);
    EXPECT_EQ(sp->clipboardText, zv::WithCrLf(shown));

    w.repTab->setCurrentIndex(0);
    w.design->setPlainText(QStringLiteral("<<Age>>"));
    w.repTab->setCurrentIndex(1);
    EXPECT_EQ(w.RepBox->toPlainText().size(), 100 * 3);
    EXPECT_FALSE(w.cutNote->isVisible());
  });
}

TEST_F(ReportTest, CopyGivesTheReportWithCrLfAndRefusesABlank) {
  Open([this](ReportWindow& w) {
    w.design->setPlainText(QStringLiteral("<<Name>>"));
    w.repTab->setCurrentIndex(1);
    QTest::mouseClick(w.copyBut, Qt::LeftButton);
    EXPECT_EQ(sp->clipboardText, QStringLiteral("Ann \r\nBob \r\n"));
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text, QStringLiteral("Information has been copied into Clipboard."));
    EXPECT_EQ(sp->messages[0].icon, zv::MsgIcon::Information);
    EXPECT_EQ(sp->beeps, 1);

    w.RepBox->setPlainText(QStringLiteral(" "));
    QTest::mouseClick(w.copyBut, Qt::LeftButton);
    ASSERT_EQ(sp->messages.size(), 2);
    EXPECT_EQ(sp->messages[1].text, QStringLiteral("You have nothing to copy"));
    EXPECT_EQ(sp->messages[1].title, QStringLiteral("Error"));
    EXPECT_EQ(sp->messages[1].icon, zv::MsgIcon::Critical);
    EXPECT_EQ(sp->beeps, 2);
    EXPECT_EQ(sp->clipboardText, QStringLiteral("Ann \r\nBob \r\n"));

    w.RepBox->clear();
    EXPECT_FALSE(w.copyBut->isEnabled());
  });
}

TEST_F(ReportTest, JotterSavesBothNotesFilesAndReadsThemBack) {
  EXPECT_FALSE(QFile::exists(File("Questions.txt")));
  Open([this](ReportWindow& w) {
    // Opening made an empty "Questions.txt"; View Questions warns until a save.
    EXPECT_EQ(ReadBytes(File("Questions.txt")), QByteArray());
    EXPECT_TRUE(QFile::exists(File("Questions.txt")));
    QTest::mouseClick(w.BtnPrt, Qt::LeftButton);
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text, QStringLiteral("Please re-save your work first and then try again."));
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(sp->messages[0].icon, zv::MsgIcon::Exclamation);
    EXPECT_EQ(sp->beeps, 1);
    EXPECT_TRUE(sp->opened.isEmpty());

    // An empty jotter cannot be saved: no beep, no file changes.
    sp->beeps = 0;
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    ASSERT_EQ(sp->messages.size(), 2);
    EXPECT_EQ(sp->messages[1].text, QStringLiteral("You have nothing to save"));
    EXPECT_EQ(sp->messages[1].title, QStringLiteral("Error"));
    EXPECT_EQ(sp->messages[1].icon, zv::MsgIcon::Critical);
    EXPECT_EQ(sp->beeps, 0);
    EXPECT_FALSE(QFile::exists(File("Qa.txt")));

    w.repTab->setCurrentIndex(2);
    w.RTF1->setFocus();
    QTest::keyClicks(w.RTF1, QStringLiteral("Why?"));
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    ASSERT_EQ(sp->messages.size(), 3);
    EXPECT_EQ(sp->messages[2].text, QStringLiteral("Your notes have been saved in your Database."));
    EXPECT_EQ(sp->messages[2].icon, zv::MsgIcon::Information);
    EXPECT_EQ(sp->beeps, 1);
    QTest::mouseClick(w.BtnPrt, Qt::LeftButton);
    EXPECT_EQ(sp->opened, QStringList({File("Qa.txt")}));
    // No program to show it: said, not passed over.
    sp->shellOpenRefuses = true;
    QTest::mouseClick(w.BtnPrt, Qt::LeftButton);
    ASSERT_EQ(sp->messages.size(), 4);
    EXPECT_EQ(sp->messages[3].text, QStringLiteral("No program that can show your notes file was found, so it cannot be "
                                                   "opened. It is a text file: a program that shows text needs to be "
                                                   "installed."));
    EXPECT_EQ(sp->messages[3].title, QStringLiteral("Error"));
  });
  const QByteArray questions = "Why?\r\n";
  const QByteArray qa = "====================\r\nZorvane Jotter\r\n====================\r\n\r\nWhy?\r\n";
  EXPECT_EQ(ReadBytes(File("Questions.txt")), questions);
  EXPECT_EQ(ReadBytes(File("Qa.txt")), qa);

  // Opened again: Why? without its line end; saved again, both files unchanged.
  Open([](ReportWindow& w) {
    EXPECT_EQ(w.RTF1->toPlainText(), QStringLiteral("Why?"));
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
  });
  EXPECT_EQ(ReadBytes(File("Questions.txt")), questions);
  EXPECT_EQ(ReadBytes(File("Qa.txt")), qa);
}

TEST_F(ReportTest, JotterLinesLeaveAsCrLfAndItRefusesCharactersTheFilesCannotHold) {
  WriteBytes(File("Questions.txt"), "Caf\xe9?\r\nWho?\r\n\r\n");
  Open([this](ReportWindow& w) {
    EXPECT_EQ(w.RTF1->toPlainText(), QStringLiteral("Caf\u00e9?\nWho?\n"));
    w.RTF1->moveCursor(QTextCursor::End);
    w.RTF1->setFocus();
    sp->beeps = 0;
    w.RTF1->insertPlainText(QStringLiteral("A\u263aB"));  // pasted
    EXPECT_EQ(sp->beeps, 1);
    EXPECT_EQ(w.RTF1->toPlainText(), QStringLiteral("Caf\u00e9?\nWho?\nAB"));
    QTest::keyClick(w.RTF1, Qt::Key_Return);
    QTest::keyClicks(w.RTF1, QStringLiteral("C"));
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
  });
  EXPECT_EQ(ReadBytes(File("Questions.txt")), QByteArray("Caf\xe9?\r\nWho?\r\nAB\r\nC\r\n"));
}

TEST_F(ReportTest, EachLockDisablesItsButtonOnlyForOne) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    bool view, save, print;
  };
  const Case cases[] = {
      {"NotePad", "Opt1", "1", false, true, true},   {"NotePad", "Opt2", "1", true, false, true},
      {"NotePad", "Opt3", "1", true, true, true},    {"Report", "Opt", "1", true, true, false},
      {"NotePad", "Opt2", "True", true, true, true}, {"Report", "Opt", "True", true, true, true},
      {"NotePad", "Opt1", "0", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + c.key + "=" + c.value);
    QFile::remove(zv::IniFilePath());
    EXPECT_TRUE(zv::WriteIni(zv::IniFilePath(), QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.value)));
    Open([&c](ReportWindow& w) {
      EXPECT_EQ(w.BtnPrt->isEnabled(), c.view);
      EXPECT_EQ(w.BtnSave->isEnabled(), c.save);
      EXPECT_EQ(w.RTF1->isReadOnly(), !c.save);
      EXPECT_EQ(w.PrintCommand->isEnabled(), c.print);
    });
  }
  // The teacher's change reaches an open window when it re-reads its locks.
  QFile::remove(zv::IniFilePath());
  Open([](ReportWindow& w) {
    EXPECT_TRUE(w.BtnSave->isEnabled());
    EXPECT_TRUE(zv::WriteIni(zv::IniFilePath(), QStringLiteral("NotePad"), QStringLiteral("Opt2"), QStringLiteral("1")));
    w.form.readLocks();
    EXPECT_FALSE(w.BtnSave->isEnabled());
    EXPECT_TRUE(w.RTF1->isReadOnly());
    EXPECT_EQ(w.form.NP2, QStringLiteral("1"));
  });
}

TEST_F(ReportTest, OkWritesAnswersAndCancelWritesNothing) {
  WriteBytes(File("Questions.txt"), "Old\r\n");
  Open([](ReportWindow& w) {
    w.RTF1->setFocus();
    QTest::keyClicks(w.RTF1, QStringLiteral(" lost"));
    QTest::mouseClick(w.NoBut, Qt::LeftButton);
    EXPECT_EQ(w.form.result(), zv::DialogResult::Cancel);
  });
  // Esc from the jotter cancels the same way.
  Open([](ReportWindow& w) {
    w.RTF1->setFocus();
    QTest::keyClicks(w.RTF1, QStringLiteral(" lost"));
    QTest::keyClick(w.RTF1, Qt::Key_Escape);
    EXPECT_FALSE(w.form.isVisible());
    EXPECT_EQ(w.form.result(), zv::DialogResult::Cancel);
  });
  EXPECT_EQ(QDir(db).entryList(QDir::Files), QStringList({"Questions.txt"}));
  EXPECT_EQ(ReadBytes(File("Questions.txt")), QByteArray("Old\r\n"));

  Open([](ReportWindow& w) {
    QTest::mouseClick(w.YesBut, Qt::LeftButton);
    EXPECT_EQ(w.form.result(), zv::DialogResult::OK);
  });
  EXPECT_EQ(ReadBytes(File("Answers.txt")), QByteArray("\r\n"));
  EXPECT_EQ(ReadBytes(File("Questions.txt")), QByteArray("Old\r\n")) << "OK does not save the jotter";
}

TEST_F(ReportTest, InAFolderThatCannotBeWrittenOkClosesWithoutWriting) {
  zv::M.setFolderWritable(false);
  Open([](ReportWindow& w) {
    QTest::mouseClick(w.YesBut, Qt::LeftButton);
    EXPECT_FALSE(w.form.isVisible());
    EXPECT_EQ(w.form.result(), zv::DialogResult::OK);
  });
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_FALSE(QFile::exists(File("Answers.txt")));
}

TEST_F(ReportTest, FailedWritesAreReportedAndLeaveTheWindowAsItWas) {
  // A folder in the way of "Qa.txt": the save stops there, without the success message.
  QDir().mkpath(File("Qa.txt"));
  QDir().mkpath(File("Answers.txt"));
  Open([this](ReportWindow& w) {
    w.RTF1->setPlainText(QStringLiteral("Why?"));
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(sp->messages[0].icon, zv::MsgIcon::Critical);
    // OK cannot write "Answers.txt": the window stays open.
    QTest::mouseClick(w.YesBut, Qt::LeftButton);
    EXPECT_TRUE(w.form.isVisible());
    EXPECT_EQ(w.form.result(), zv::DialogResult::OK);
    EXPECT_FALSE(w.form.animation()->running());
    ASSERT_EQ(sp->messages.size(), 2);
    EXPECT_EQ(sp->messages[1].title, QStringLiteral("Error"));
    EXPECT_EQ(sp->countMessages(QStringLiteral("Your notes have been saved in your Database.")), 0);
  });
  // A "Questions.txt" that cannot be read leaves the jotter empty.
  QFile::remove(File("Questions.txt"));
  QDir().mkpath(File("Questions.txt"));
  Open([](ReportWindow& w) { EXPECT_EQ(w.RTF1->toPlainText(), QString()); });
}

TEST_F(ReportTest, TipsOfThePictureButtons) {
  Open([](ReportWindow& w) {
    const std::pair<zv::PictureButton*, const char*> tips[] = {
        {w.PrintCommand, "Print Report"}, {w.copyBut, "Copy Report"},
        {w.BtnSave, "Save Questions"},    {w.BtnPrt, "View Questions"}};
    for (const auto& [button, tip] : tips) {
      w.repTab->setCurrentWidget(button->parentWidget());
      QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(button, &move);
      EXPECT_TRUE(w.TTP1->isShown()) << tip;
      EXPECT_EQ(w.TTP1->text(), QLatin1String(tip));
      QMouseEvent away(QEvent::MouseMove, QPointF(2, 2), w.form.mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(w.repTab->tabBar(), &away);
      EXPECT_FALSE(w.TTP1->isShown()) << tip;
    }
  });
}

// Notes files that another program left as links, to a file outside the
// folder or to nothing: the outside file is neither shown, changed nor
// deleted, none is made, and the pupil is told with the usual sentences.
TEST_F(ReportTest, NotesFilesThatAreLinksAreNeitherReadNorWrittenThrough) {
  enum class Act { Open, Save, ViewQuestions, Ok, Exit };
  enum class Told { Read, Write, Nothing };
  const struct {
    const char* file;
    Act act;
    const char* what;
    Told told;
  } cases[] = {
      {"Questions.txt", Act::Open, "opening", Told::Read},
      {"Questions.txt", Act::Save, "Save", Told::Write},
      {"Qa.txt", Act::Save, "Save", Told::Write},
      {"Qa.txt", Act::ViewQuestions, "View Questions", Told::Read},
      {"Answers.txt", Act::Ok, "OK", Told::Write},
      {"Answers.txt", Act::Exit, "leaving the database", Told::Nothing},
  };
  const QString outside = tempPath(QStringLiteral("outside.txt"));
  for (const auto& c : cases) {
    for (const bool toAFile : {true, false}) {
      SCOPED_TRACE(std::string(c.file) + " at " + c.what + (toAFile ? ", a link to a file" : ", a link to nothing"));
      for (const QString& f : QDir(db).entryList(QDir::Files | QDir::System)) QFile::remove(db + QLatin1Char('/') + f);
      QFile::remove(outside);
      if (toAFile) WriteBytes(outside, "Outside notes\r\n");
      const QString at = File(c.file);
      ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(at).constData()), 0);
      sp->messages.clear();
      sp->opened.clear();
      switch (c.act) {
        case Act::Open:
          Open([](ReportWindow& w) { EXPECT_EQ(w.RTF1->toPlainText(), QString()); });
          break;
        case Act::Save:
          Open([](ReportWindow& w) {
            w.RTF1->setPlainText(QStringLiteral("Why?"));
            QTest::mouseClick(w.BtnSave, Qt::LeftButton);
          });
          break;
        case Act::ViewQuestions:
          Open([](ReportWindow& w) { QTest::mouseClick(w.BtnPrt, Qt::LeftButton); });
          break;
        case Act::Ok:
          Open([](ReportWindow& w) {
            QTest::mouseClick(w.YesBut, Qt::LeftButton);
            EXPECT_TRUE(w.form.isVisible()) << "OK could not write, so the window stays";
          });
          break;
        case Act::Exit:
          zv::DeleteAnswersFile();
          break;
      }
      if (c.told == Told::Read) { EXPECT_EQ(sp->countMessages(zv::FileReadMessage(zv::FileRead::Link, at)), 1); }
      if (c.told == Told::Write) { EXPECT_EQ(sp->countMessages(zv::LinkRefusedMessage(at)), 1); }
      EXPECT_EQ(sp->countMessages(QStringLiteral("Your notes have been saved in your Database.")), 0);
      EXPECT_TRUE(sp->opened.isEmpty());
      EXPECT_EQ(QFile::exists(outside), toAFile);
      if (toAFile) { EXPECT_EQ(ReadBytes(outside), QByteArray("Outside notes\r\n")); }
      // Leaving the database removes no link either: the answers file goes
      // only as every removal in the folder goes, which refuses a link.
      EXPECT_TRUE(zv::IsSymbolicLink(at));
    }
  }
}

// The jotter saves no more than a notes file may hold, so what a pupil saves
// always shows again; a larger "Questions.txt" is not read at all.
TEST_F(ReportTest, NotesFilesKeepToTheSizeLimit) {
  const qint64 limit = zv::kMaxTextFileBytes;
  // Lines of 98 letters (100 bytes with their line end), the last one longer,
  // so that "Questions.txt" comes to the limit exactly.
  const QString atLimit = (QString(98, QLatin1Char('x')) + QLatin1Char('\n')).repeated(int(limit / 100 - 1)) +
                          QString(int(limit % 100 + 98), QLatin1Char('y'));
  const QString tooLong = atLimit + QLatin1Char('z');
  Open([&](ReportWindow& w) {
    w.RTF1->setPlainText(tooLong);
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    EXPECT_EQ(sp->countMessages(QStringLiteral("Your notes are too long to be saved. Please make them shorter.")), 1);
    EXPECT_EQ(ReadBytes(File("Questions.txt")), QByteArray()) << "left as it was";
    EXPECT_FALSE(QFile::exists(File("Qa.txt")));
    w.RTF1->setPlainText(atLimit);
    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    EXPECT_EQ(sp->countMessages(QStringLiteral("Your notes have been saved in your Database.")), 1);
  });
  EXPECT_EQ(QFileInfo(File("Questions.txt")).size(), limit);
  sp->messages.clear();
  Open([&](ReportWindow& w) { EXPECT_EQ(w.RTF1->toPlainText(), atLimit); });
  EXPECT_TRUE(sp->messages.isEmpty());

  // 50 MB written by another program: refused unread, with a message; the
  // jotter starts empty and the file stays as it was.
  {
    QFile big(File("Questions.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(50) << 20));
  }
  Open([&](ReportWindow& w) {
    EXPECT_EQ(w.RTF1->toPlainText(), QString());
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text, zv::TooLargeToShowMessage(File("Questions.txt")));
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  });
  EXPECT_EQ(QFileInfo(File("Questions.txt")).size(), qint64(50) << 20);
}

// Some 600,000 letters pasted into the jotter, every third one a sign no notes
// file can hold: the jotter takes what its file can still be read back with
// (the arrows left out first, a line end counted as the CR LF it is saved as),
// says that it cut the text, and never has more than that put into it.
TEST_F(ReportTest, APasteIntoTheJotterIsCutToWhatItsFileCanBeReadBackWith) {
  const qint64 limit = zv::kMaxTextFileBytes;
  const QString arrow = QStringLiteral("\u2192");
  const QString line = (QStringLiteral("ab") + arrow).repeated(10);
  for (const char* lineEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(QByteArray(lineEnd).toHex().toStdString());
    const QString pasted = (line + QLatin1String(lineEnd)).repeated(19'355);
    const QString storable = (QStringLiteral("ab").repeated(10) + QLatin1Char('\n')).repeated(19'355);
    // Notes already there, the caret after them.
    WriteBytes(File("Questions.txt"), "Why?\r\n\r\n");
    QString kept;
    Open([&](ReportWindow& w) {
      w.repTab->setCurrentIndex(2);
      w.RTF1->setFocus();
      w.RTF1->moveCursor(QTextCursor::End);
      qsizetype mostAdded = 0;
      QObject::connect(w.RTF1->document(), &QTextDocument::contentsChange, &w.form,
                       [&](int, int, int added) { mostAdded = std::max<qsizetype>(mostAdded, added); });
      sp->beeps = 0;
      QGuiApplication::clipboard()->setText(pasted);
      w.RTF1->paste();
      kept = w.RTF1->toPlainText();
      EXPECT_LE(mostAdded, limit) << "more than the jotter keeps was put into it";
      EXPECT_EQ(sp->beeps, 1);
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_TRUE(QToolTip::text().contains(zv::CutText(int(limit - 2)))) << QToolTip::text().toStdString();
      // A letter typed at the limit is refused.
      QTest::keyClicks(w.RTF1, QStringLiteral("x"));
      EXPECT_EQ(w.RTF1->toPlainText(), kept);
      QTest::mouseClick(w.BtnSave, Qt::LeftButton);
      EXPECT_EQ(sp->countMessages(QStringLiteral("Your notes have been saved in your Database.")), 1);
    });
    ASSERT_TRUE(kept.startsWith(QStringLiteral("Why?\n")));
    const QString taken = kept.mid(5);
    ASSERT_TRUE(storable.startsWith(taken)) << "what was kept is not the paste without its arrows";
    ASSERT_LT(taken.size(), storable.size());
    // What fits is kept: the next letter (a line end is two bytes) would not have.
    const qint64 saved = QFileInfo(File("Questions.txt")).size();
    EXPECT_LE(saved, limit);
    EXPECT_GT(saved + (storable[taken.size()] == QLatin1Char('\n') ? 2 : 1), limit);
    sp->messages.clear();
    Open([&](ReportWindow& w) { EXPECT_EQ(w.RTF1->toPlainText(), kept); });
    EXPECT_TRUE(sp->messages.isEmpty()) << "the notes were not read back";
  }
}

// Another pupil saves notes while this pupil's window is open: this pupil's
// Save asks before their lines are replaced. No keeps their files and leaves
// this pupil's notes in the jotter; Yes saves over them.
TEST_F(ReportTest, NotesAnotherPupilSavedMeanwhileAreReplacedOnlyWhenThePupilSaysYes) {
  const QByteArray header = "====================\r\nZorvane Jotter\r\n====================\r\n\r\n";
  const struct {
    const char* what;
    bool notesBefore;           // the database held notes when the window opened
    const char* theirQuestions;  // what the other program left (nullptr: nothing)
    const char* theirQa;
    zv::MsgAnswer answer;
  } cases[] = {
      {"nobody else saved", true, nullptr, nullptr, zv::MsgAnswer::No},
      {"another pupil saved, keep theirs", true, "Old\r\nTheirs?\r\n", "Theirs", zv::MsgAnswer::No},
      {"another pupil saved, keep mine", true, "Old\r\nTheirs?\r\n", "Theirs", zv::MsgAnswer::Yes},
      {"another pupil saved the first questions", false, "Theirs?\r\n", nullptr, zv::MsgAnswer::No},
      {"Qa.txt changed in a text editor", true, nullptr, "Edited", zv::MsgAnswer::No},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db = tempPath(QString::fromLatin1(c.what));  // a database of its own
    QDir().mkpath(db);
    zv::M.setDbPath(db);
    if (c.notesBefore) {
      WriteBytes(File("Questions.txt"), "Old\r\n");
      WriteBytes(File("Qa.txt"), header + "Old\r\n");
    }
    const QByteArray questionsBefore = ReadBytes(File("Questions.txt"));
    const QByteArray qaBefore = ReadBytes(File("Qa.txt"));
    const QByteArray theirQuestions = c.theirQuestions ? QByteArray(c.theirQuestions) : questionsBefore;
    const QByteArray theirQa = c.theirQa ? header + c.theirQa + "\r\n" : qaBefore;
    const bool asked = c.theirQuestions || c.theirQa;
    const bool mineSaved = !asked || c.answer == zv::MsgAnswer::Yes;
    sp->messages.clear();
    sp->answers = {c.answer};
    Open([&](ReportWindow& w) {
      w.RTF1->setPlainText(QStringLiteral("Mine"));
      if (c.theirQuestions) WriteBytes(File("Questions.txt"), theirQuestions);
      if (c.theirQa) WriteBytes(File("Qa.txt"), theirQa);
      QTest::mouseClick(w.BtnSave, Qt::LeftButton);
      ASSERT_EQ(sp->messages.size(), 1 + (asked && mineSaved ? 1 : 0));
      if (asked) {
        EXPECT_EQ(sp->messages[0].title, QStringLiteral("Confirm"));
        EXPECT_EQ(sp->messages[0].buttons, zv::MsgButtons::YesNoKeepTheirs);
        EXPECT_EQ(sp->messages[0].icon, zv::MsgIcon::Question);
        EXPECT_TRUE(sp->messages[0].text.startsWith(QStringLiteral("Someone else has saved notes")));
      }
      EXPECT_EQ(sp->countMessages(QStringLiteral("Your notes have been saved in your Database.")), mineSaved ? 1 : 0);
      EXPECT_EQ(w.RTF1->toPlainText(), QStringLiteral("Mine"));
      if (!mineSaved) return;
      // Once saved, the files are this pupil's: saving again asks nothing.
      QTest::mouseClick(w.BtnSave, Qt::LeftButton);
      EXPECT_EQ(sp->countMessages(QStringLiteral("Your notes have been saved in your Database.")), 2);
      EXPECT_EQ(sp->messages.size(), asked ? 3 : 2);
    });
    EXPECT_EQ(ReadBytes(File("Questions.txt")), mineSaved ? QByteArray("Mine\r\n") : theirQuestions);
    EXPECT_EQ(ReadBytes(File("Qa.txt")), mineSaved ? header + "Mine\r\n" : theirQa);
  }
}

// Notes that are there but cannot be read (beyond the size limit, or without
// permission to read them, though not to write them) are said to be unread
// when the window opens, and a Save asks before it replaces them.
TEST_F(ReportTest, NotesThatCouldNotBeReadAreReplacedOnlyWhenThePupilSaysYes) {
  const QString questions = File("Questions.txt");
  const struct {
    const char* what;
    QByteArray earlier;
    mode_t mode;
    QString told;
  } cases[] = {
      {"beyond the size limit", QByteArray(zv::kMaxTextFileBytes + 1, 'q'), 0644,
       zv::TooLargeToShowMessage(questions)},
      {"without permission to read", "Earlier\r\n", 0200, zv::FileReadMessage(zv::FileRead::Failed, questions)},
  };
  for (const auto& c : cases) {
    for (const zv::MsgAnswer answer : {zv::MsgAnswer::No, zv::MsgAnswer::Yes}) {
      SCOPED_TRACE(std::string(c.what) + (answer == zv::MsgAnswer::Yes ? ", Yes" : ", No"));
      WriteBytes(questions, c.earlier);
      ASSERT_EQ(::chmod(QFile::encodeName(questions).constData(), c.mode), 0);
      sp->messages.clear();
      {
        const zvtest::AsAnOrdinaryUser asAPupil;
        ASSERT_TRUE(asAPupil.ok()) << std::strerror(errno);
        Open([&](ReportWindow& w) {
          ASSERT_EQ(sp->messages.size(), 1);
          EXPECT_EQ(sp->messages[0].text, c.told);
          EXPECT_EQ(w.RTF1->toPlainText(), QString());
          w.RTF1->setPlainText(QStringLiteral("Why?"));
          sp->answers = {answer};
          QTest::mouseClick(w.BtnSave, Qt::LeftButton);
          ASSERT_GE(sp->messages.size(), 2);
          EXPECT_EQ(sp->messages[1].title, QStringLiteral("Confirm"));
          EXPECT_EQ(sp->messages[1].buttons, zv::MsgButtons::YesNoKeepTheirs);
          EXPECT_TRUE(sp->messages[1].text.contains(QStringLiteral("could not be read")));
          EXPECT_EQ(w.RTF1->toPlainText(), QStringLiteral("Why?"));
        });
      }
      EXPECT_EQ(ReadBytes(questions), answer == zv::MsgAnswer::Yes ? QByteArray("Why?\r\n") : c.earlier);
      EXPECT_EQ(sp->countMessages(QStringLiteral("Your notes have been saved in your Database.")),
                answer == zv::MsgAnswer::Yes ? 1 : 0);
    }
  }
}

// In a folder that can only be looked at from here, the jotter cannot be
// saved, as the card editor's OK cannot: its Save is greyed, also after the
// teacher's locks are read again.
TEST_F(ReportTest, InAFolderThatCannotBeWrittenTheJotterSaveIsGreyed) {
  zv::M.setFolderWritable(false);
  Open([](ReportWindow& w) {
    EXPECT_FALSE(w.BtnSave->isEnabled());
    w.form.readLocks();
    EXPECT_FALSE(w.BtnSave->isEnabled());
    EXPECT_TRUE(w.BtnPrt->isEnabled());
  });
}

// This window offers no answers box, so answers in "Answers.txt" are another
// program's: OK leaves them in place and leaving the database keeps them. A
// file of line ends only (what OK writes) is replaced and deleted as before.
TEST_F(ReportTest, AnswersAnotherProgramLeftAreNeitherWrittenOverNorDeleted) {
  const struct {
    const char* what;
    QByteArray before;
    bool kept;
  } cases[] = {
      {"answers", "42\r\nRed\r\n", true},
      {"too large to read", QByteArray(zv::kMaxTextFileBytes + 1, 'a'), true},
      {"line ends only", "\r\n\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(File("Answers.txt"), c.before);
    Open([](ReportWindow& w) { QTest::mouseClick(w.YesBut, Qt::LeftButton); });
    EXPECT_EQ(ReadBytes(File("Answers.txt")), c.kept ? c.before : QByteArray("\r\n"));
    zv::DeleteAnswersFile();
    EXPECT_EQ(QFile::exists(File("Answers.txt")), c.kept);
  }
  EXPECT_TRUE(sp->messages.isEmpty());
}

namespace {

// Another program writing `bytes` into the file at `path`, once: the first
// time this program reaches, for that file, the moment a subclass hooks.
class Meanwhile {
 public:
  Meanwhile(const Meanwhile&) = delete;
  Meanwhile& operator=(const Meanwhile&) = delete;
  static bool written() { return written_; }

 protected:
  Meanwhile(const QString& path, const QByteArray& bytes) {
    path_ = path;
    bytes_ = bytes;
    written_ = false;
  }
  ~Meanwhile() { written_ = false; }
  static void Reached(const QString& path) {
    if (!written_ && path == path_) {
      written_ = true;
      WriteBytes(path_, bytes_);
    }
  }

 private:
  static inline QString path_;
  static inline QByteArray bytes_;
  static inline bool written_ = false;
};

// While it lives, another program writes the file the first time this
// program asks whether it may change it: after this program read the file,
// before its change.
class WrittenMeanwhile : public Meanwhile {
 public:
  WrittenMeanwhile(const QString& path, const QByteArray& bytes) : Meanwhile(path, bytes), was_(zv::FileWriteAccess) {
    asked_ = was_;
    zv::FileWriteAccess = [](const QByteArray& native) {
      Reached(QFile::decodeName(native));
      return asked_(native);
    };
  }
  ~WrittenMeanwhile() { zv::FileWriteAccess = was_; }

 private:
  static inline int (*asked_)(const QByteArray&) = nullptr;
  int (*was_)(const QByteArray&);
};

// While it lives, another program makes the file the moment before this
// program first writes it: after this program looked and found none there.
class MadeMeanwhile : public Meanwhile {
 public:
  MadeMeanwhile(const QString& path, const QByteArray& bytes) : Meanwhile(path, bytes), was_(zv::AboutToWriteDbFile) {
    zv::AboutToWriteDbFile = [](const QString& at) { Reached(at); };
  }
  ~MadeMeanwhile() { zv::AboutToWriteDbFile = was_; }

 private:
  void (*was_)(const QString&);
};

}  // namespace

// An answers file that holds none is replaced by OK, and removed on leaving
// the database, only as it was read and only as every change in the folder
// is made: answers another program wrote between the read and the change
// stay, and so does a read-only file.
TEST_F(ReportTest, AnAnswersFileHoldingNoneIsReplacedOrRemovedOnlyAsItWasReadAndMayBeChanged) {
  enum class Act { Ok, Leave };
  const struct {
    const char* what;
    Act act;
    bool readOnly;     // 0444, and this pupil is an ordinary user
    bool meanwhile;    // answers written between the read and the change
    QByteArray after;  // empty: gone
  } cases[] = {
      {"OK", Act::Ok, false, false, "\r\n"},
      {"OK, answers written meanwhile", Act::Ok, false, true, "42\r\n"},
      {"leaving", Act::Leave, false, false, {}},
      {"leaving, answers written meanwhile", Act::Leave, false, true, "42\r\n"},
      {"leaving, read-only", Act::Leave, true, false, "\r\n\r\n"},
  };
  const QString answers = File("Answers.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(answers);
    WriteBytes(answers, "\r\n\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(answers).constData(), c.readOnly ? 0444 : 0644), 0);
    sp->messages.clear();
    {
      std::optional<WrittenMeanwhile> theirs;
      if (c.meanwhile) theirs.emplace(answers, "42\r\n");
      std::optional<zvtest::AsAnOrdinaryUser> asAPupil;
      if (c.readOnly) {
        asAPupil.emplace();
        ASSERT_TRUE(asAPupil->ok()) << std::strerror(errno);
      }
      if (c.act == Act::Ok)
        Open([](ReportWindow& w) {
          QTest::mouseClick(w.YesBut, Qt::LeftButton);
          EXPECT_FALSE(w.form.isVisible()) << "nothing of this window's was lost: it closes";
        });
      else
        zv::DeleteAnswersFile();
      EXPECT_EQ(WrittenMeanwhile::written(), c.meanwhile);
    }
    EXPECT_EQ(QFile::exists(answers), !c.after.isEmpty());
    EXPECT_EQ(ReadBytes(answers), c.after);
    EXPECT_TRUE(sp->messages.isEmpty());
  }
  ::chmod(QFile::encodeName(answers).constData(), 0644);
}

// A notes file made only when it is missing (an empty "Questions.txt" when
// the window opens, "Answers.txt" at OK) is never made over one another
// program made in the moment after this program found none and before it
// wrote: theirs stays as they wrote it, and the jotter shows it.
TEST_F(ReportTest, ANotesFileAnotherProgramMadeJustBeforeOursStays) {
  const struct {
    const char* file;
    QByteArray theirs;
    const char* jotter;
  } cases[] = {
      {"Questions.txt", "Theirs?\r\n", "Theirs?"},  // made when the window opens
      {"Answers.txt", "42\r\n", ""},                // made at OK
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    QFile::remove(File("Questions.txt"));
    QFile::remove(File("Answers.txt"));
    {
      const MadeMeanwhile theirs(File(c.file), c.theirs);
      Open([&](ReportWindow& w) {
        EXPECT_EQ(w.RTF1->toPlainText(), QString::fromLatin1(c.jotter));
        QTest::mouseClick(w.YesBut, Qt::LeftButton);
        EXPECT_FALSE(w.form.isVisible());
      });
      EXPECT_TRUE(MadeMeanwhile::written());
    }
    EXPECT_EQ(ReadBytes(File(c.file)), c.theirs);
  }
  EXPECT_TRUE(sp->messages.isEmpty());
}

// Save writes both notes files or neither. When one of them may not be
// replaced (read-only here), nothing is written and nothing asked, and one
// message names each such file.
TEST_F(ReportTest, WhenOneNotesFileIsReadOnlySaveWritesNeither) {
  const QByteArray header = "====================\r\nZorvane Jotter\r\n====================\r\n\r\n";
  const struct {
    const char* what;
    bool questionsReadOnly, qaReadOnly;
  } cases[] = {
      {"Qa.txt read-only", false, true},
      {"Questions.txt read-only", true, false},
      {"both read-only", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(File("Questions.txt"), "Old\r\n");
    WriteBytes(File("Qa.txt"), header + "Old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(File("Questions.txt")).constData(), c.questionsReadOnly ? 0444 : 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(File("Qa.txt")).constData(), c.qaReadOnly ? 0444 : 0644), 0);
    QStringList told;
    if (c.questionsReadOnly) told << zv::ReadOnlyRefusedMessage(File("Questions.txt"));
    if (c.qaReadOnly) told << zv::ReadOnlyRefusedMessage(File("Qa.txt"));
    sp->messages.clear();
    {
      const zvtest::AsAnOrdinaryUser asAPupil;
      ASSERT_TRUE(asAPupil.ok()) << std::strerror(errno);
      Open([&](ReportWindow& w) {
        w.RTF1->setPlainText(QStringLiteral("Mine"));
        QTest::mouseClick(w.BtnSave, Qt::LeftButton);
        ASSERT_EQ(sp->messages.size(), 1);
        EXPECT_EQ(sp->messages[0].text, told.join(QStringLiteral("\n\n")));
        EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(w.RTF1->toPlainText(), QStringLiteral("Mine"));
      });
    }
    EXPECT_EQ(ReadBytes(File("Questions.txt")), QByteArray("Old\r\n"));
    EXPECT_EQ(ReadBytes(File("Qa.txt")), header + "Old\r\n");
  }
}

// When the second notes file cannot be written after all (here the disc fills
// up between the two), the pupil is told which file holds the notes and which
// does not; once there is room, Save writes the other without a question.
TEST_F(ReportTest, WhenOnlyTheFirstNotesFileIsWrittenTheMessageSaysWhichWasSaved) {
  const QByteArray header = "====================\r\nZorvane Jotter\r\n====================\r\n\r\n";
  WriteBytes(File("Questions.txt"), "Old\r\n");
  WriteBytes(File("Qa.txt"), header + "Old\r\n");
  Open([&](ReportWindow& w) {
    w.RTF1->setPlainText(QStringLiteral("Mine"));
    // Room for "Questions.txt" ("Mine" and its line end), not for "Qa.txt".
    {
      const zvtest::FileSizeLimit small(16);
      ASSERT_TRUE(small.ok());
      QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    }
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text.toStdString(),
              QStringLiteral("Your notes were saved in \"%1\", but not in \"%2\".\n\n"
                             "Cannot write \"%2\": there is no room left for it on the disc")
                  .arg(File("Questions.txt"), File("Qa.txt"))
                  .toStdString());
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(ReadBytes(File("Questions.txt")), QByteArray("Mine\r\n"));
    EXPECT_EQ(ReadBytes(File("Qa.txt")), header + "Old\r\n");

    QTest::mouseClick(w.BtnSave, Qt::LeftButton);
    ASSERT_EQ(sp->messages.size(), 2) << "nobody else saved: nothing to ask";
    EXPECT_EQ(sp->messages[1].text, QStringLiteral("Your notes have been saved in your Database."));
  });
  EXPECT_EQ(ReadBytes(File("Questions.txt")), QByteArray("Mine\r\n"));
  EXPECT_EQ(ReadBytes(File("Qa.txt")), header + "Mine\r\n");
}
