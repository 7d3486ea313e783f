// The new-database wizard: pages, names, where the folder is made, help.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "board/windowstate.h"
#include "mainwindow/newform.h"
#include "mainwindow/opening_support.h"
#include "mainwindow/puctexttip.h"

using namespace zv;

namespace zvtest {
namespace {

// The wizard's parts, by their names.
QPushButton* Button(NewForm* w, const char* name) { return Child<QPushButton>(w, name); }
// Page i is the i-th child named "F": 1 is the welcome page, 2 the name page, 3 the location page.
QWidget* Page(NewForm* w, int i) { return Child<QWidget>(w, "F", i); }
QLineEdit* NameBox(NewForm* w) { return Child<QLineEdit>(w, "DBName"); }

class WizardTest : public OpeningTest {
 protected:
  static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // Shows the wizard; `fn` drives it on screen. True when it made a database.
  bool Wizard(std::function<void(NewForm*)> fn) {
    // Queued before showWizard because that call shows the wizard modally and does not return
    // until it closes; fn runs from the polling timer in the meantime.
    WhenShown<NewForm>(fn);
    return NewForm::showWizard();
  }
  // Welcome page to the location page with a name.
  static void ToLocation(NewForm* w, const QString& name) {
    Click(Button(w, "N1"));
    QTest::keyClicks(NameBox(w), name);
    Click(Button(w, "N2"));
  }
  // The name page's exact state: page 2 shown, page 3 hidden, Next shown, and neither Finish nor
  // Back shown; a refused name must leave all five as they are.
  static bool OnNamePage(NewForm* w) {
    return Page(w, 2)->isVisibleTo(w) && !Page(w, 3)->isVisibleTo(w) && Button(w, "N2")->isVisibleTo(w) &&
           !Button(w, "BtnOK")->isVisibleTo(w) && !Button(w, "B2")->isVisibleTo(w);
  }
  // Queues a cancel of the design dialog; its timer keeps polling while the wizard is the modal
  // window and acts only once a DesignForm is, giving up after 1000 ticks of 5 ms. Call it before
  // any Finish that is expected to succeed.
  static void CancelDesign() {
    WhenShown<DesignForm>([](DesignForm* d) { Click(Child<QPushButton>(d, "cancel_but")); });
  }
};

TEST_F(WizardTest, PagesBackAndNextKeepTheName) {
  Wizard([this](NewForm* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Database Wizard"));
    EXPECT_TRUE(Page(w, 1)->isVisibleTo(w));
    EXPECT_TRUE(Button(w, "N1")->isVisibleTo(w));
    EXPECT_TRUE(Button(w, "BtnVid")->isVisibleTo(w));
    EXPECT_TRUE(Button(w, "Btncancel")->isVisibleTo(w));
    EXPECT_FALSE(Button(w, "B2")->isVisibleTo(w));
    EXPECT_TRUE(Child<QRadioButton>(w, "Option1")->isChecked());
    // The location options stand where the page's design puts them (twips / 15).
    EXPECT_EQ(Child<QRadioButton>(w, "Option1")->geometry(), QRect(48, 32, 433, 19));
    EXPECT_EQ(Child<QRadioButton>(w, "Option2")->geometry(), QRect(48, 200, 433, 19));
    EXPECT_DOUBLE_EQ(Child<QLabel>(w, "LblCustDir")->font().pointSizeF(), 8.25);
    // Only the first 38 characters are compared, so the rest of the tip's wording is not checked.
    EXPECT_EQ(Child<PucTextTip>(w, "Tip2")->text().left(38), QStringLiteral("If your custom directory is My Documen"));
    Click(Button(w, "N1"));
    EXPECT_TRUE(OnNamePage(w));
    EXPECT_FALSE(Page(w, 1)->isVisibleTo(w));
    EXPECT_FALSE(Button(w, "N1")->isVisibleTo(w));
    // An empty name.
    Click(Button(w, "N2"));
    // An empty name gives one critical message and one beep, and the pupil stays on the name page.
    EXPECT_EQ(sp->countMessages(QStringLiteral("You must enter a name for your database.")), 1);
    EXPECT_EQ(sp->messages.last().icon, MsgIcon::Critical);
    EXPECT_EQ(sp->beeps, 1);
    EXPECT_TRUE(OnNamePage(w));
    QTest::keyClicks(NameBox(w), QStringLiteral("Minibeasts"));
    Click(Button(w, "N2"));
    EXPECT_TRUE(Page(w, 3)->isVisibleTo(w));
    EXPECT_TRUE(Button(w, "BtnOK")->isVisibleTo(w));
    EXPECT_TRUE(Button(w, "B2")->isVisibleTo(w));
    EXPECT_FALSE(Button(w, "N2")->isVisibleTo(w));
    // A location other than the default is picked so that the trip Back and Next again shows
    // whether the choice is kept.
    Child<QRadioButton>(w, "Option2")->setChecked(true);
    Click(Button(w, "B2"));
    EXPECT_TRUE(OnNamePage(w));
    EXPECT_EQ(NameBox(w)->text(), QStringLiteral("Minibeasts"));
    Click(Button(w, "N2"));
    EXPECT_TRUE(Child<QRadioButton>(w, "Option2")->isChecked());
    Click(Button(w, "Btncancel"));
  });
  // Cancelling leaves no wizard instance behind.
  EXPECT_EQ(NewForm::existing(), nullptr);
}

TEST_F(WizardTest, NamesThatCannotBeAFolderNameAreRefused) {
  const QString kHolds = QStringLiteral("A database name cannot hold");
  const QString kEdge = QStringLiteral("A database name cannot begin or end with a space or a full stop.");
  const QString kLong = QStringLiteral("This database name is too long");
  const struct {
    QString name;
    QString message;
  } cases[] = {
      {"a/b", kHolds}, {"a\\b", kHolds}, {"..", kHolds}, {"up..down", kHolds}, {"a:b", kHolds},
      {"a*", kHolds},  {"a?", kHolds},     {"a\"b", kHolds}, {"a<b", kHolds},     {"a>b", kHolds},
      {"a|b", kHolds}, {"   ", kEdge},     {" Pets", kEdge}, {"Pets ", kEdge},   {".Pets", kEdge},
      {"Pets.", kEdge}, {QString(256, QLatin1Char('a')), kLong},
      {QString::fromUtf8("\u0414\u043e\u043c"), QStringLiteral("A database name cannot hold letters")},
      {QString::fromUtf8("\u6570\u636e"), QStringLiteral("A database name cannot hold letters")},
  };
  // Each name is set and Next pressed; a refused name leaves the name page as it was and adds
  // exactly one error message and one beep.
  Wizard([&](NewForm* w) {
    Click(Button(w, "N1"));
    for (const auto& c : cases) {
      // setText replaces the whole box, where keyClicks would add to the previous case's name.
      NameBox(w)->setText(c.name);
      Click(Button(w, "N2"));
      EXPECT_TRUE(OnNamePage(w)) << c.name.toStdString();
    }
    Click(Button(w, "Btncancel"));
  });
  // One message per case, in case order, so message i is checked against the text that case i
  // expects to begin with.
  ASSERT_EQ(sp->messages.size(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sp->messages[i].title, QStringLiteral("Error"));
    EXPECT_TRUE(sp->messages[i].text.startsWith(cases[i].message)) << sp->messages[i].text.toStdString();
  }
  EXPECT_EQ(sp->beeps, int(std::size(cases)));
  // Spaces inside a name, digits, an inner full stop and accented Latin letters are accepted,
  // whereas the two escaped names above are refused as letters.
  for (const char* ok : {"My cards", "Pets 2026", "a.b", "Élan"})
    EXPECT_TRUE(NewForm::NameIsUsable(QString::fromUtf8(ok)));
  // A name that fits alone but makes too long a path inside its folder.
  const QString deep = QStringLiteral("/") + QString(4000, QLatin1Char('d'));
  // The optional second argument is the folder the name goes into: 150 characters pass alone and
  // under /tmp, but fail under the 4001-character folder path.
  EXPECT_TRUE(NewForm::NameIsUsable(QString(150, QLatin1Char('n'))));
  EXPECT_FALSE(NewForm::NameIsUsable(QString(150, QLatin1Char('n')), deep));
  EXPECT_TRUE(NewForm::NameIsUsable(QString(150, QLatin1Char('n')), QStringLiteral("/tmp")));
}

// With no Working Dir key the database goes into Documents, which is made although it did not
// exist; with the key present but empty it goes to the drive top and the label shows ''.
TEST_F(WizardTest, WithoutAWorkingFolderTheDatabaseGoesToDocumentsAndAnEmptyOneToTheDriveTop) {
  sp->driveRoot = tempPath(QStringLiteral("root"));
  QDir().mkpath(sp->driveRoot);
  // The account has no Documents folder yet: it is made.
  const QString docs = tempPath(QStringLiteral("home/Documents"));
  sp->documents = docs + QLatin1Char('/');
  const struct {
    bool keyPresent;
    const char* name;
    QString folder;
    const char* explanation;
  } cases[] = {
      {false, "Pets", docs,
       "The Database will be created in 'My Documents' folder of this computer.\nYou can change the path in "
       "'Teacher Options'"},
      {true, "Birds", sp->driveRoot,
       "The Database will be created in: ''\nYou can change the path in 'Teacher Options'"},
  };
  for (const auto& c : cases) {
    // Only the second case writes the key, so the first runs with no key at all and the second
    // finds it empty.
    if (c.keyPresent) SetIni(QStringLiteral("Working Dir"), QStringLiteral("Path"), QString());
    // Queued afresh on each pass, since each Finish opens a new design dialog; cancelling the
    // design still leaves the folder and its information file made.
    CancelDesign();
    const bool made = Wizard([&c](NewForm* w) {
      EXPECT_EQ(Child<QLabel>(w, "LblCustDir")->text(), QString::fromUtf8(c.explanation));
      ToLocation(w, QString::fromLatin1(c.name));
      Click(Button(w, "BtnOK"));
    });
    // For example home/Documents/Pets in the first case and root/Birds in the second.
    const QString db = c.folder + QLatin1Char('/') + QString::fromLatin1(c.name);
    EXPECT_TRUE(made) << c.name;
    EXPECT_EQ(QDir(M.dbPath()), QDir(db)) << c.name;
    EXPECT_TRUE(QFileInfo(db + QStringLiteral("/db-info.zdb")).isFile()) << c.name;
    EXPECT_EQ(QDir(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path"))), QDir(db));
    Form1* f = Form1::instance();
    // The full title: the database path in brackets, the product name and the release suffix.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("[") + M.dbPath() + QStringLiteral("] - Zorvane") + ReleaseSuffix());
    EXPECT_TRUE(f->menuTitleEnabled(1));
    EXPECT_TRUE(f->viewButtonsEnabled());
    EXPECT_TRUE(W().menuState.shown(CommandId::Print));
  }
  EXPECT_TRUE(sp->messages.isEmpty());
}

// The token is matched exactly: lower-case "mydocs" is taken as a folder name that does not exist
// and is refused, while "MyDocs" means Documents.
TEST_F(WizardTest, MyDocsMakesTheDatabaseInTheDocumentsFolder) {
  const QString docs = tempPath(QStringLiteral("Documents"));
  QDir().mkpath(docs);
  sp->documents = docs + QLatin1Char('/');
  // The token in other letters is a folder name (here one that does not exist).
  SetIni(QStringLiteral("Working Dir"), QStringLiteral("Path"), QStringLiteral("mydocs"));
  Wizard([this](NewForm* w) {
    EXPECT_EQ(Child<QLabel>(w, "LblCustDir")->text(),
              QStringLiteral("The Database will be created in: 'mydocs'\nYou can change the path in 'Teacher Options'"));
    ToLocation(w, QStringLiteral("Pets"));
    Click(Button(w, "BtnOK"));
    // The wrong folder is reported once and the wizard stays on the location page, so another
    // choice can be made.
    EXPECT_EQ(sp->countMessages(QStringLiteral("You have chosen an incorrect folder in the teachers options.\n"
                                               "Please change your folder settings and try again.")),
              1);
    EXPECT_TRUE(Page(w, 3)->isVisibleTo(w));
    Click(Button(w, "Btncancel"));
  });
  EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("/Pets")));
  // "<missing>" is GetIni's fallback, so no last database was written.
  EXPECT_EQ(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path")), QStringLiteral("<missing>"));

  // Spelled exactly, the token puts the database in Documents.
  SetIni(QStringLiteral("Working Dir"), QStringLiteral("Path"), QStringLiteral("MyDocs"));
  CancelDesign();
  Wizard([](NewForm* w) {
    EXPECT_EQ(Child<QLabel>(w, "LblCustDir")->text(),
              QStringLiteral("The Database will be created in 'My Documents' folder of this "
                             "computer.\nYou can change the path in 'Teacher Options'"));
    ToLocation(w, QStringLiteral("Pets"));
    Click(Button(w, "BtnOK"));
  });
  EXPECT_TRUE(QFileInfo(docs + QStringLiteral("/Pets/db-info.zdb")).isFile());
}

// Enter goes forward as in every other dialog: Next on the first two pages,
// Finish on the last; on a button that has the keyboard it presses that one.
TEST_F(WizardTest, EnterGoesToTheNextPageAndFinishesOnTheLast) {
  const QString docs = tempPath(QStringLiteral("Documents"));
  QDir().mkpath(docs);
  sp->documents = docs + QLatin1Char('/');
  SetIni(QStringLiteral("Working Dir"), QStringLiteral("Path"), QStringLiteral("MyDocs"));
  CancelDesign();
  Wizard([](NewForm* w) {
    // Return on the welcome page acts as Next.
    QTest::keyClick(w, Qt::Key_Return);
    ASSERT_TRUE(OnNamePage(w));
    QTest::keyClicks(NameBox(w), QStringLiteral("Pets"));
    // Return in the name box also acts as Next, here with a name that is accepted.
    QTest::keyClick(NameBox(w), Qt::Key_Return);
    ASSERT_TRUE(Page(w, 3)->isVisibleTo(w));
    Button(w, "B2")->setFocus();
    // With Back holding the keyboard, Return presses Back instead of going forward.
    QTest::keyClick(Button(w, "B2"), Qt::Key_Return);  // "<< Back" has the keyboard
    ASSERT_TRUE(OnNamePage(w));
    QTest::keyClick(NameBox(w), Qt::Key_Return);
    ASSERT_TRUE(Page(w, 3)->isVisibleTo(w));
    // The keypad Enter key finishes just as Return does; the queued CancelDesign then closes the
    // design dialog.
    QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Enter);
  });
  EXPECT_TRUE(QFileInfo(docs + QStringLiteral("/Pets/db-info.zdb")).isFile());
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(WizardTest, AnExistingNameIsTestedExactlyAndSendsThePupilBackToTheName) {
  const QString work = tempPath(QStringLiteral("work"));
  QDir().mkpath(work + QStringLiteral("/Pets"));
  SetIni(QStringLiteral("Working Dir"), QStringLiteral("Path"), work);
  // Only one cancel is queued: the first Finish is refused before any design dialog opens, so the
  // handler is still waiting when Pets2 is finished.
  CancelDesign();
  Wizard([&](NewForm* w) {
    ToLocation(w, QStringLiteral("Pets"));
    Click(Button(w, "BtnOK"));
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(sp->messages[0].icon, MsgIcon::Exclamation);
    // The warning names the full path of the clashing folder, built with JoinPath.
    EXPECT_EQ(sp->messages[0].text, QStringLiteral("The folder '") + JoinPath(work, QStringLiteral("Pets")) +
                                        QStringLiteral("' already exist. You have the following choices:\n\n"
                                                       "I. Rename the folder to another name.\n"
                                                       "II. Remove the folder to another location.\n"
                                                       "III. Use another name for your database."));
    // After the warning the pupil is back on the name page, with the name kept for editing.
    EXPECT_TRUE(OnNamePage(w));
    EXPECT_EQ(NameBox(w)->text(), QStringLiteral("Pets"));
    // A name that only resembles an existing one is made.
    NameBox(w)->setText(QStringLiteral("Pets2"));
    Click(Button(w, "N2"));
    Click(Button(w, "BtnOK"));
  });
  EXPECT_TRUE(QFileInfo(work + QStringLiteral("/Pets2/db-info.zdb")).isFile());
  // The existing Pets folder is left alone: no information file is written into it.
  EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/Pets/db-info.zdb")));
}

TEST_F(WizardTest, OnTheNetworkAsksForAFolder) {
  const QString share = tempPath(QStringLiteral("share"));
  QDir().mkpath(share);
  // The first browse answer is empty and the second is the share, so the first Finish is refused
  // and the second makes the database.
  sp->folderAnswers = {QString(), share};
  CancelDesign();
  Wizard([this](NewForm* w) {
    ToLocation(w, QStringLiteral("Class4"));
    Child<QRadioButton>(w, "Option2")->setChecked(true);
    Click(Button(w, "BtnOK"));
    EXPECT_EQ(sp->countMessages(
                  QStringLiteral("You have not selected a directory. Click on Finish or select another option.")),
              1);
    // This refusal is reported without a beep.
    EXPECT_EQ(sp->beeps, 0);
    EXPECT_TRUE(Page(w, 3)->isVisibleTo(w));
    Click(Button(w, "BtnOK"));
  });
  // The first recorded folder prompt is compared in full.
  EXPECT_EQ(sp->folderPrompts.first(), QStringLiteral("Open Database|Browse to Set Working Directory"));
  EXPECT_TRUE(QFileInfo(share + QStringLiteral("/Class4/db-info.zdb")).isFile());
}

TEST_F(WizardTest, AFolderThatCannotBeMadeStopsBeforeTheDesign) {
  // The chosen network folder is gone, so the database folder cannot be made in it.
  const QString gone = tempPath(QStringLiteral("gone"));
  sp->folderAnswers = {gone};
  // A failed folder is reported as a critical message, the wizard stays on the location page, and
  // no design dialog opens, so no CancelDesign is queued.
  const bool made = Wizard([this, gone](NewForm* w) {
    ToLocation(w, QStringLiteral("Class4"));
    Child<QRadioButton>(w, "Option2")->setChecked(true);
    Click(Button(w, "BtnOK"));
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text, QStringLiteral("The folder '") + JoinPath(gone, QStringLiteral("Class4")) +
                                        QStringLiteral("' could not be made.\nPlease choose another folder or another name."));
    EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(Page(w, 3)->isVisibleTo(w));
    EXPECT_EQ(DesignForm::existing(), nullptr);
    Click(Button(w, "Btncancel"));
  });
  // Nothing was made, and no last database was written.
  EXPECT_FALSE(made);
  EXPECT_EQ(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path")), QStringLiteral("<missing>"));
}

// The pupil reaches the location page and cancels: the work folder stays empty and no last
// database is written.
TEST_F(WizardTest, CancelCreatesNothing) {
  const QString work = tempPath(QStringLiteral("work"));
  QDir().mkpath(work);
  SetIni(QStringLiteral("Working Dir"), QStringLiteral("Path"), work);
  Wizard([](NewForm* w) {
    ToLocation(w, QStringLiteral("Pets"));
    Click(Button(w, "Btncancel"));
  });
  EXPECT_TRUE(QDir(work).isEmpty());
  EXPECT_EQ(GetIni(QStringLiteral("Last DB"), QStringLiteral("Path")), QStringLiteral("<missing>"));
}

// Each help route is tried first with its file absent and then with it written into the program
// folder.
TEST_F(WizardTest, HelpButtonAndMenus) {
  Wizard([this](NewForm* w) {
    Click(Button(w, "BtnVid"));
    EXPECT_EQ(sp->countMessages(QStringLiteral("It appears you have not installed the Video Tutorials.\n"
                                               "Would you like to install them now?")),
              1);
    // Nothing is started while the video program is absent.
    EXPECT_TRUE(sp->started.isEmpty());
    WriteBytes(ProgramFolder() + QStringLiteral("/Videos/Newdb.exe"), "program");
    Child<QAction>(w, "mnuFVid")->trigger();
    ASSERT_EQ(sp->started.size(), 1);
    // The video program is started with "/shc" as its first argument.
    EXPECT_EQ(QFileInfo(sp->started[0][0]).fileName(), QStringLiteral("Newdb.exe"));
    EXPECT_EQ(sp->started[0][1], QStringLiteral("/shc"));
    Child<QAction>(w, "mnuFHelp")->trigger();
    // Without the PDF the guide is reported missing and nothing is opened.
    EXPECT_EQ(sp->countMessages(QStringLiteral("User Guide not found! Please Re-install Zorvane.")), 1);
    EXPECT_TRUE(sp->opened.isEmpty());
    WriteBytes(ProgramFolder() + QStringLiteral("/Help/Newdb.pdf"), "%PDF");
    Child<QAction>(w, "mnuFHelp")->trigger();
    ASSERT_EQ(sp->opened.size(), 1);
    EXPECT_EQ(QFileInfo(sp->opened[0]).fileName(), QStringLiteral("Newdb.pdf"));
    // Opening the guide leaves the wizard on screen.
    EXPECT_TRUE(w->isVisible());
    // No program to show it: said, not passed over.
    sp->shellOpenRefuses = true;
    Child<QAction>(w, "mnuFHelp")->trigger();
    EXPECT_EQ(sp->countMessages(QStringLiteral("No program that can show the help was found, so it cannot be opened. "
                                               "It is a PDF file: a PDF reader needs to be installed.")),
              1);
    EXPECT_TRUE(w->isVisible());
    Click(Button(w, "Btncancel"));
  });
}

// With ZORVANE_HOME holding only settings, the help file the program shipped
// is found beside the executable.
TEST_F(WizardTest, HelpFileBesideTheProgramIsFoundWhenTheHomeHoldsOnlySettings) {
  // The help file is written only under the executable's folder.
  sp->executable = tempPath(QStringLiteral("installed program"));
  const QString shipped = sp->executable + QStringLiteral("/Help/Newdb.pdf");
  WriteBytes(shipped, "%PDF");
  Wizard([&](NewForm* w) {
    Child<QAction>(w, "mnuFHelp")->trigger();
    // Exactly that shipped file is opened, and no message is shown.
    EXPECT_EQ(sp->opened, QStringList{shipped});
    EXPECT_TRUE(sp->messages.isEmpty());
    Click(Button(w, "Btncancel"));
  });
}

}  // namespace
}  // namespace zvtest
