// The help window and the one routine that starts the tutorials.
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "database/module1.h"
#include "database/teachersettings.h"
#include "mainwindow/form1.h"
#include "mainwindow/frmnewdoc.h"
#include "mainwindow/newform.h"
#include "mainwindow/startup.h"
#include "platform/qt_platform.h"
#include "teacher/frmhelp.h"
#include "teacher/teacher.h"
#include "teacher/teacher_support.h"

using namespace zv;

namespace zvtest {
namespace {

// The question asked before installing a missing tutorial; several tests compare the message with
// it.
const QString kInstallQuestion = QStringLiteral(
    "It appears you have not installed the Video Tutorials.\nWould you like to install them now?");

// Pairs an option number on the help window with the tutorial program that option starts.
struct OptionProgram {
  int option;
  const char* program;
};
// Ten tutorials, numbered 2 to 4 and 6 to 12. Option 1 is the user guide, and there is no option
// 5, which WindowFollowsItsDesign checks.
const OptionProgram kTutorials[] = {
    {2, "Oview.exe"},          {3, "Using Databases.exe"},       {4, "Newdb.exe"},
    {6, "Finding Cards.exe"},  {7, "Grouping Cards.exe"},        {8, "Looking at Statistics.exe"},
    {9, "Entering Data.exe"},  {10, "Making a report.exe"},      {11, "Making Graphs.exe"},
    {12, "Sorting Data.exe"},
};

// The help window's widgets, found by their names (`w` a window or a pointer that owns one).
template <class P>
HelpButtonStrip* TB1(const P& w) { return Child<HelpButtonStrip>(&*w, "TB1"); }
template <class P>
QFrame* F1(const P& w) { return Child<QFrame>(&*w, "F1"); }
template <class P>
QPlainTextEdit* RTFNew(const P& w) { return Child<QPlainTextEdit>(&*w, "RTFNew"); }
template <class P>
QLabel* Label1(const P& w) { return Child<QLabel>(&*w, "Label1"); }
template <class P>
QRadioButton* Option(const P& w, int i) { return Child<QRadioButton>(&*w, "Option", i); }
template <class P>
QPushButton* YesBut(const P& w) { return Child<QPushButton>(&*w, "YesBut"); }
template <class P>
QPushButton* NoBut(const P& w) { return Child<QPushButton>(&*w, "NoBut"); }

// Fixture for the help window. The platform seam (sp) records beeps, messages, opened documents
// and started programs instead of acting on them.
class HelpTest : public TeacherTest {
 protected:
  // The window as ShowHelp makes it, shown without waiting.
  std::unique_ptr<FrmHelp> open() {
    // Unlike ShowHelp, which waits until the window closes, this only shows the window, so tests
    // can click it while it is open. The unique_ptr destroys it when each case or test ends.
    auto w = std::make_unique<FrmHelp>();
    w->show();
    return w;
  }
  // On the button's left part: an option reacts only to clicks on its circle and caption.
  static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
  // The notes lie over the choices, where both are shown.
  static bool NotesInFront(FrmHelp* w) {
    // The widget found at F1's centre must be the notes box or one of its children, such as its
    // viewport. Both boxes share one geometry, so this tells which of them is on top.
    return RTFNew(w)->isVisible() && w->childAt(F1(w)->geometry().center()) != nullptr &&
           (w->childAt(F1(w)->geometry().center()) == RTFNew(w) ||
            RTFNew(w)->isAncestorOf(w->childAt(F1(w)->geometry().center())));
  }
  // Path of a tutorial shipped in the videos folder, with native separators, which is the form in
  // which started programs are recorded.
  QString program(const char* name) const { return QDir::toNativeSeparators(videos() + QLatin1Char('/') + QLatin1String(name)); }
};

TEST_F(HelpTest, OpensOnTheReleaseNotesWithTheGuideChosen) {
  const struct {
    const char* what;
    bool present;
    QByteArray bytes;
    const char* shown;
  } cases[] = {
      {"notes", true, "Zorvane 9.9\r\nCaf\xE9 \x93new\x94\r\n", "Zorvane 9.9\nCaf\u00e9 \u201cnew\u201d\n"},
      {"empty", true, "", ""},
      {"missing", false, {}, "Version Info NOT Found!"},
      {"unreadable", false, "folder", "Version Info NOT Found!"},
  };
  // Both a file and a directory named Version.txt are removed, so each case starts with neither.
  for (const auto& c : cases) {
    QFile::remove(ProgramFolder() + QStringLiteral("/Version.txt"));
    QDir(ProgramFolder()).rmdir(QStringLiteral("Version.txt"));
    if (c.present) WriteBytes(ProgramFolder() + QStringLiteral("/Version.txt"), c.bytes);
    // The "folder" marker makes Version.txt a directory; `present` is false for that case, so no
    // file is written first.
    if (c.bytes == "folder") QDir(ProgramFolder()).mkdir(QStringLiteral("Version.txt"));
    auto w = open();
    // The expected text shows carriage returns dropped and the bytes above 0x7F read as
    // single-byte characters, including the curly quotes.
    EXPECT_EQ(RTFNew(w)->toPlainText(), QString::fromUtf8(c.shown)) << c.what;
    EXPECT_TRUE(RTFNew(w)->isReadOnly());
    EXPECT_TRUE(F1(w)->isVisible()) << c.what;
    EXPECT_TRUE(NotesInFront(w.get())) << c.what;
    EXPECT_TRUE(Option(w, 1)->isChecked()) << c.what;
  }
}

TEST_F(HelpTest, WindowFollowsItsDesign) {
  auto w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Help"));
  EXPECT_EQ(w->size(), QSize(539, 438));
  EXPECT_EQ(TB1(w)->geometry(), QRect(8, 8, 105, 337));
  EXPECT_EQ(F1(w)->geometry(), QRect(120, 8, 409, 337));
  EXPECT_EQ(RTFNew(w)->geometry(), F1(w)->geometry());
  EXPECT_EQ(RTFNew(w)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(YesBut(w)->isDefault());
  EXPECT_EQ(YesBut(w)->text(), QStringLiteral("OK"));
  EXPECT_EQ(NoBut(w)->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(YesBut(w)->y(), NoBut(w)->y());
  EXPECT_GT(YesBut(w)->y(), F1(w)->geometry().bottom());
  EXPECT_LE(NoBut(w)->geometry().bottom(), w->height());
  EXPECT_TRUE(w->animation()->running());
  EXPECT_EQ(Option(w, 1)->text(), QString::fromUtf8("View User Guide (Acrobat\u00ae Acrobat\u00ae Format)..."));
  EXPECT_EQ(w->findChild<QRadioButton*>(QStringLiteral("Option5")), nullptr);
  EXPECT_EQ(Label1(w)->text(), QStringLiteral("Videos:"));
  EXPECT_TRUE(Label1(w)->font().bold() && Label1(w)->font().underline());
  // From the top: the guide, the heading, then the ten tutorials 24 pixels apart.
  EXPECT_LT(Option(w, 1)->y(), Label1(w)->y());
  EXPECT_LT(Label1(w)->y(), Option(w, 2)->y());
  // Starting 24 above option 2 makes the first pass check option 2 itself; each later option must
  // then sit exactly 24 below the one before it.
  int last = Option(w, 2)->y() - 24;
  for (const auto& t : kTutorials) {
    EXPECT_EQ(Option(w, t.option)->y(), last + 24) << t.option;
    last = Option(w, t.option)->y();
    // Option geometry is relative to F1, so its bottom must not pass F1's height, or the option
    // would be cut off.
    EXPECT_LE(Option(w, t.option)->geometry().bottom(), F1(w)->height()) << t.option;
  }
  // One group: choosing a tutorial clears the guide.
  Click(TB1(w)->button(1));
  Click(Option(w, 7));
  EXPECT_FALSE(Option(w, 1)->isChecked());
  ASSERT_EQ(TB1(w)->count(), 2);
  EXPECT_EQ(TB1(w)->button(1)->toolTip(), QStringLiteral("Help/Video Tutorials"));
  EXPECT_EQ(TB1(w)->button(2)->toolTip(), QStringLiteral("What's New?"));
}

TEST_F(HelpTest, StripButtonsSwitchPages) {
  auto w = open();
  Click(TB1(w)->button(1));
  EXPECT_TRUE(F1(w)->isVisible());
  EXPECT_FALSE(RTFNew(w)->isVisible());
  // The strip has only two buttons, so the handler is called directly with 3: it must change
  // nothing.
  w->TB1_ButtonClick(3);  // no such button: nothing
  EXPECT_TRUE(F1(w)->isVisible());
  EXPECT_FALSE(RTFNew(w)->isVisible());
  Click(TB1(w)->button(2));
  EXPECT_FALSE(F1(w)->isVisible());
  EXPECT_TRUE(RTFNew(w)->isVisible());
  Click(TB1(w)->button(1));
  EXPECT_TRUE(F1(w)->isVisible());
}

TEST_F(HelpTest, OkAtOnceOpensTheUserGuide) {
  auto w = open();
  // The guide is chosen on opening, so Enter alone tries to open it; no guide file exists yet, so
  // this gives the error.
  QTest::keyClick(w.get(), Qt::Key_Return);  // Enter presses OK
  EXPECT_EQ(sp->beeps, 1);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, QStringLiteral("User Guide not found! Please Re-install this software."));
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(sp->opened.isEmpty());
  // After the error the window stays open, so another choice can still be made.
  EXPECT_TRUE(w->isVisible());

  // A bare PDF header is enough, because the scripted platform records the open instead of reading
  // the file.
  WriteBytes(ProgramFolder() + QStringLiteral("/Uguide/Usersguide.pdf"), "%PDF-1.4");
  Click(YesBut(w));
  EXPECT_EQ(sp->opened, QStringList{JoinPath(JoinPath(ProgramFolder(), "Uguide"), "Usersguide.pdf")});
  EXPECT_FALSE(w->isVisible());
  // Once the guide opens, the window closes with the OK result and starts no tutorial.
  EXPECT_EQ(w->result(), DialogResult::OK);
  EXPECT_TRUE(sp->started.isEmpty());
}

// With no program to open the User Guide, OK says so and the window stays:
// through the scripted seam, and through the real one, which asks the desktop
// (the offscreen test platform opens no documents).
TEST_F(HelpTest, OkWithNoProgramToOpenTheGuideSaysSoAndTheWindowStays) {
  // Records the path, then hands it to the real platform. Under the offscreen test platform that
  // open fails, so the program's failure path runs.
  class RealShell : public ScriptedPlatform {
   public:
    bool shellOpen(const QString& path) override {
      opened.append(path);
      return real.shellOpen(path);
    }
    QtPlatform real;
  };
  WriteBytes(ProgramFolder() + QStringLiteral("/Uguide/Usersguide.pdf"), "%PDF-1.4");
  RealShell realShell;
  ScriptedPlatform* scripted = sp;
  // The scripted platform is told to refuse too, so both loop passes meet the same refusal.
  scripted->shellOpenRefuses = true;
  for (ScriptedPlatform* p : {scripted, static_cast<ScriptedPlatform*>(&realShell)}) {
    SCOPED_TRACE(p == scripted ? "scripted" : "real");
    setPlatform(p);
    auto w = open();
    Click(YesBut(w));
    // The fixture's platform is restored right after the click, before any ASSERT can leave the
    // loop, so it does not keep pointing at the local realShell.
    setPlatform(scripted);
    EXPECT_EQ(p->opened, QStringList{JoinPath(JoinPath(ProgramFolder(), "Uguide"), "Usersguide.pdf")});
    EXPECT_EQ(p->beeps, 1);
    ASSERT_EQ(p->messages.size(), 1);
    EXPECT_EQ(p->messages[0].text, QStringLiteral("No program that can show the User Guide was found, so it cannot be "
                                                  "opened. It is a PDF file: a PDF reader needs to be installed."));
    EXPECT_EQ(p->messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(p->messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Option(w, 1)->isChecked());
  }
}

TEST_F(HelpTest, OkStartsTheChosenTutorialWhicheverPageIsInFront) {
  // All ten programs are written first, so each pass finds its tutorial already installed.
  for (const auto& t : kTutorials) WriteBytes(program(t.program), "program");
  for (const auto& t : kTutorials) {
    sp->started.clear();
    auto w = open();
    Option(w, t.option)->setChecked(true);
    // setChecked does not change the page: the notes are still in front, so OK must act on the
    // checked option and not on the visible page.
    ASSERT_TRUE(NotesInFront(w.get()));
    Click(YesBut(w));
    ASSERT_EQ(sp->started.size(), 1) << t.program;
    // Each start is recorded as the program path followed by its "/shc" argument.
    EXPECT_EQ(sp->started[0], (QStringList{program(t.program), QStringLiteral("/shc")})) << t.program;
    EXPECT_FALSE(w->isVisible()) << t.program;
  }
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_TRUE(sp->opened.isEmpty());
}

TEST_F(HelpTest, AMissingTutorialAnsweredNoLeavesEverythingAsItWas) {
  auto w = open();
  Click(TB1(w)->button(1));
  Click(Option(w, 6));
  // The queued answer No is given to the install question.
  sp->answers = {MsgAnswer::No};
  Click(YesBut(w));
  EXPECT_EQ(sp->beeps, 1);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, kInstallQuestion);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Confirm"));
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Question);
  EXPECT_EQ(sp->messages[0].buttons, MsgButtons::YesNo);
  EXPECT_TRUE(w->isVisible());
  // Answering No changes nothing: the same option stays checked and the choices page stays in
  // front.
  EXPECT_TRUE(Option(w, 6)->isChecked());
  EXPECT_TRUE(F1(w)->isVisible());
  EXPECT_TRUE(sp->started.isEmpty());
}

TEST_F(HelpTest, AMissingTutorialAnsweredYesIsInstalledAndOkThenStartsIt) {
  // A one-entry archive in the videos folder; installing unpacks it into TutorialInstallFolder,
  // where the later start expects to find it.
  WriteBytes(videos() + QStringLiteral("/Videos.rar"), Rar4({{"Finding Cards.exe", "#!/bin/sh\n"}}));
  auto w = open();
  Option(w, 6)->setChecked(true);
  // Yes answers the install question, and Ok the notice that follows.
  sp->answers = {MsgAnswer::Yes, MsgAnswer::Ok};
  Click(YesBut(w));
  ASSERT_EQ(sp->messages.size(), 2);
  EXPECT_EQ(sp->messages[1].text, QStringLiteral("Videos have now been installed. Please try playing the videos again."));
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(Option(w, 6)->isChecked());
  // No override cursor is left set once the install has finished.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Click(YesBut(w));
  ASSERT_EQ(sp->started.size(), 1);
  EXPECT_EQ(sp->started[0], (QStringList{QDir::toNativeSeparators(TutorialInstallFolder() + "/Finding Cards.exe"),
                                         QStringLiteral("/shc")}));
  EXPECT_FALSE(w->isVisible());
  // Without the archive the installer says so, and the next attempt asks again.
  ClearInstalls();
  QFile::remove(videos() + QStringLiteral("/Videos.rar"));
  sp->messages.clear();
  auto again = open();
  Option(again, 6)->setChecked(true);
  // Yes to the install question and Ok to the installer's error; on the second click No answers
  // the question, which is asked again.
  sp->answers = {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::No};
  Click(YesBut(again));
  Click(YesBut(again));
  // Three messages in total: the question, the error, and the question again.
  ASSERT_EQ(sp->messages.size(), 3);
  EXPECT_EQ(sp->messages[1].title, QStringLiteral("Error"));
  EXPECT_EQ(sp->messages[2].text, kInstallQuestion);
  EXPECT_TRUE(again->isVisible());
}

// ZORVANE_HOME may name a folder that holds only the settings (the fixture's
// is empty): the files the program ships are then found beside the executable.
TEST_F(HelpTest, NotesAndGuideBesideTheProgramAreFoundWhenTheHomeHoldsOnlySettings) {
  const QString built = QStringLiteral(ZV_BUILT_PROGRAM_DIR);
  // Pointing the executable at the build folder lets the shipped notes and guide be found beside
  // it while the home folder stays empty.
  sp->executable = built;
  ASSERT_TRUE(QDir(ProgramFolder()).isEmpty());
  auto w = open();
  EXPECT_TRUE(RTFNew(w)->toPlainText().startsWith(QStringLiteral("Zorvane " ZV_RELEASE)))
      << RTFNew(w)->toPlainText().left(60).toStdString();
  Click(YesBut(w));
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(sp->opened, QStringList{built + QStringLiteral("/Uguide/Usersguide.pdf")});
  // The settings stay where ZORVANE_HOME says.
  EXPECT_EQ(QFileInfo(IniFilePath()).path(), tempPath(QStringLiteral("home")));
  // A home of its own that holds the files still comes first.
  WriteBytes(ProgramFolder() + QStringLiteral("/Version.txt"), "Zorvane at home\r\n");
  // Once the home folder holds its own Version.txt, that copy is shown in place of the one beside
  // the program.
  EXPECT_EQ(RTFNew(open())->toPlainText(), QStringLiteral("Zorvane at home\n"));
}

TEST_F(HelpTest, TutorialsBesideTheProgramAreFoundAndInstalledWhenTheHomeHoldsOnlySettings) {
  sp->executable = tempPath(QStringLiteral("installed program"));
  const QString shipped = sp->executable + QStringLiteral("/Videos");
  WriteBytes(shipped + QStringLiteral("/Videos.rar"), Rar4({{"Grouping Cards.exe", "#!/bin/sh\n"}}));
  // One tutorial ships unpacked beside the program; another exists only inside the archive.
  WriteBytes(shipped + QStringLiteral("/Sorting Data.exe"), "program");
  ASSERT_TRUE(QDir(ProgramFolder()).isEmpty());

  // A tutorial the program shipped unpacked starts from there.
  auto w = open();
  Option(w, 12)->setChecked(true);
  Click(YesBut(w));
  ASSERT_EQ(sp->started.size(), 1);
  EXPECT_EQ(sp->started[0][0], QDir::toNativeSeparators(shipped + QStringLiteral("/Sorting Data.exe")));

  // A missing one is installed from the archive beside the program.
  sp->started.clear();
  w = open();
  Option(w, 7)->setChecked(true);
  sp->answers = {MsgAnswer::Yes, MsgAnswer::Ok};
  Click(YesBut(w));
  ASSERT_EQ(sp->messages.size(), 2);
  EXPECT_EQ(sp->messages[1].text, QStringLiteral("Videos have now been installed. Please try playing the videos again."));
  Click(YesBut(w));
  ASSERT_EQ(sp->started.size(), 1);
  EXPECT_EQ(sp->started[0][0],
            QDir::toNativeSeparators(TutorialInstallFolder() + QStringLiteral("/Grouping Cards.exe")));
  // Installing put nothing in the home folder: the tutorial went to TutorialInstallFolder.
  EXPECT_TRUE(QDir(ProgramFolder()).isEmpty());
}

TEST_F(HelpTest, ATutorialThatCannotStartIsReportedAndTheWindowStays) {
  WriteBytes(program("Using Databases.exe"), "program");
  // The scripted platform is told it cannot start this program, so the start-failure path runs.
  sp->unstartable = QStringList{program("Using Databases.exe")};
  auto w = open();
  Option(w, 3)->setChecked(true);
  Click(YesBut(w));
  EXPECT_EQ(sp->beeps, 1);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(sp->messages[0].text.contains(program("Using Databases.exe")));
  EXPECT_TRUE(w->isVisible());
  // A failed start leaves the window open and its result not OK.
  EXPECT_NE(w->result(), DialogResult::OK);
}

TEST_F(HelpTest, TheUsersInstalledCopyComesFirst) {
  const QString mine = QDir::toNativeSeparators(TutorialInstallFolder() + "/Newdb.exe");
  const struct {
    bool user, program;
    QString expected;
  } cases[] = {
      {true, false, mine},
      {false, true, program("Newdb.exe")},
      {true, true, mine},
      {false, false, QString()},
  };
  for (const auto& c : cases) {
    ClearInstalls();
    QFile::remove(program("Newdb.exe"));
    if (c.user) WriteBytes(TutorialInstallFolder() + "/Newdb.exe", "mine");
    if (c.program) WriteBytes(program("Newdb.exe"), "shipped");
    EXPECT_EQ(FindTutorial(QStringLiteral("Newdb.exe")), c.expected) << c.user << c.program;
  }
  // A folder of the tutorial's name is no program.
  QFile::remove(program("Newdb.exe"));
  ClearInstalls();
  // Only a directory carries the tutorial's name here, and it must not be found as a program.
  QDir().mkpath(TutorialInstallFolder() + "/Newdb.exe");
  EXPECT_EQ(FindTutorial(QStringLiteral("Newdb.exe")), QString());
}

TEST_F(HelpTest, ChooserAndWizardStartThroughTheSameRoutine) {
  WriteBytes(TutorialInstallFolder() + "/Oview.exe", "mine");
  WriteBytes(TutorialInstallFolder() + "/Newdb.exe", "mine");
  WhenShown<frmNewDoc>([](frmNewDoc* c) {
    // Double-clicking the chooser's third option is expected to start Oview.exe, the first
    // recorded start.
    QTest::mouseDClick(zvtest::Child<QRadioButton>(c, "Option3"), Qt::LeftButton);
    c->close();
  });
  ShowStartChooser();
  WhenShown<NewForm>([](NewForm* w) {
    // The wizard's video button is expected to start Newdb.exe, the second recorded start.
    QTest::mouseClick(zvtest::Child<QPushButton>(w, "BtnVid"), Qt::LeftButton);
    QTest::mouseClick(zvtest::Child<QPushButton>(w, "Btncancel"), Qt::LeftButton);
  });
  NewForm::showWizard();
  ASSERT_EQ(sp->started.size(), 2);
  EXPECT_EQ(sp->started[0][0], QDir::toNativeSeparators(TutorialInstallFolder() + "/Oview.exe"));
  EXPECT_EQ(sp->started[1][0], QDir::toNativeSeparators(TutorialInstallFolder() + "/Newdb.exe"));
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(HelpTest, CancelAndEscClose) {
  for (bool esc : {false, true}) {
    auto w = open();
    if (esc)
      QTest::keyClick(w.get(), Qt::Key_Escape);
    else
      Click(NoBut(w));
    EXPECT_FALSE(w->isVisible()) << esc;
    // Cancel and Esc both close the window without the OK result.
    EXPECT_NE(w->result(), DialogResult::OK);
  }
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_TRUE(sp->started.isEmpty());
}

TEST_F(HelpTest, ShowHelpRepaintsTheBackgroundAndWaitsForTheWindow) {
  Form1* f = Form1::instance();
  zv::teacherSettings().setBCol(QStringLiteral("255"));  // red
  bool shown = false;
  WhenShown<FrmHelp>([&](FrmHelp* w) {
    shown = true;
    EXPECT_TRUE(w->isModal());
    // The main window has already been repainted with the teacher's colour by the time the help
    // window appears.
    EXPECT_EQ(f->palette().color(QPalette::Window), QColor(255, 0, 0));
    Click(NoBut(w));
  });
  ShowHelp();
  EXPECT_TRUE(shown);
  // ShowHelp returns only after the window has closed, so no modal window remains.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace zvtest
