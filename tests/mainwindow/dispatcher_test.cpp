// The command dispatcher: its common steps, greyed rows, overlays, graphMode,
// the card-count guards and failures of the commands it runs.
#include <stdexcept>

#include "board/windowstate.h"
#include "controls/teacherlock.h"
#include "database/settings.h"
#include "database/teachersettings.h"
#include "mainwindow/commands.h"
#include "mainwindow/menus_fixture.h"

using zvtest::MenusTest;

namespace {

// Fixture that swaps every menu entry point for a recorder, so a test reads from `log` which entry
// points ran and in what order, and reads messages, notices and beeps from `sp`.
class DispatcherTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // Enables the labels of columns 0 to 3, so each test starts with every column of the bar
    // enabled.
    for (int t = 0; t < 4; ++t) zvtest::Child<zv::MenuLabel>(form, "MenuTop", t)->setEnabled(true);
    // For a given name, builds a callable that appends that name to `log`. The callable keeps the
    // pointer, which holds here because only string literals are passed.
    auto rec = [this](const char* name) { return [this, name] { log << QString::fromLatin1(name); }; };
    // The entry points are reached through a reference, so these assignments replace the hooks the
    // dispatcher calls. A test may overwrite one of them again after SetUp.
    zv::MenuEntryPoints& e = zv::menuEntryPoints();
    e.HidePullDown = rec("HidePullDown");
    e.DeleteAnswersFile = rec("DeleteAnswersFile");
    e.StartNewDatabase = rec("StartNewDatabase");
    e.OpenDatabase = rec("OpenDatabase");
    e.PrintCommand = rec("PrintCommand");
    e.AddCard = rec("AddCard");
    e.DesignCards = rec("DesignCards");
    e.ArrangeCards = rec("ArrangeCards");
    e.FindCards = rec("FindCards");
    e.SortCommand = rec("SortCommand");
    e.GroupCommand = rec("GroupCommand");
    e.MakeGraph = rec("MakeGraph");
    e.ShowReportForm = rec("ShowReportForm");
    e.ShowStatistics = rec("ShowStatistics");
    e.ShowHelp = rec("ShowHelp");
  }

  // Opens `column` and clicks the row's icon.
  void Choose(int column, int row) {
    // Places the panel, then shows it, as opening a column from the bar does. menuRow_Click then
    // dispatches whatever command sits at that row of `column`.
    form->PlaceMenuUnder(column);
    form->ShowMenu(column);
    form->menuRow_Click(row);
  }

  // Runs a command as the user does: its row on the bar, the caption checked.
  // A command on no row of the bar runs by its id.
  void ChooseCommand(zv::CommandId id, const QString& caption) {
    const zv::Command& c = zv::CommandOf(id);
    // A command whose column is kNoPlace has no row to click, so it runs straight by id. The table
    // test below expects no HidePullDown for these commands.
    if (c.column == zv::kNoPlace) {
      zv::RunCommand(*form, id);
      return;
    }
    form->PlaceMenuUnder(c.column);
    form->ShowMenu(c.column);
    // The caption is checked before the click, so a command that has moved to another row fails
    // here instead of running the wrong entry point.
    EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuCaption", c.row)->text(), caption);
    form->menuRow_Click(c.row);
  }

  // Shows every overlay a command may clear: numGroups set to 2, group labels 0 to 3 captioned
  // "value 0" to "value 3", both titles, and the three Venn widgets. A Venn widget the form lacks
  // is created under its name so that Venn() can find it.
  void ShowOverlays() {
    // With numGroups at 2, the tests expect labels 0 to 2 to be cleared and label 3 to be left
    // alone.
    zv::W().numGroups = 2;
    for (int i : {0, 1, 2, 3}) {
      zvtest::Child<QLabel>(form, "GroupLabel", i)->setText(QStringLiteral("value %1").arg(i));
      zvtest::Child<QLabel>(form, "GroupLabel", i)->show();
    }
    zvtest::Child<QLabel>(form, "searchTitle")->show();
    zvtest::Child<QLabel>(form, "otherTitle")->show();
    for (const char* name : {"VennBox", "VennLeftCircle", "VennRightCircle"}) {
      QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(name));
      if (!w) {
        w = new QWidget(form);
        w->setObjectName(QString::fromLatin1(name));
      }
      w->show();
    }
  }
  // Dereferences the findChild result directly, so ShowOverlays must have run first for the widget
  // to exist.
  bool Venn(const char* name) { return form->findChild<QWidget*>(QString::fromLatin1(name))->isVisible(); }

  // Counts only messages titled "Error"; notices and information boxes are not counted.
  int ErrorCount() const {
    int n = 0;
    for (const auto& m : sp->messages)
      if (m.title == "Error") ++n;
    return n;
  }

  // Names of the entry points in the order they ran. Tests clear it between cases.
  QStringList log;
};

}  // namespace

// Pins the order of the common steps. When HidePullDown runs, the refresh timer is already stopped
// while the panel and overlays are still shown. By the time the command runs, the panel is closed,
// openMenu is -1, the overlays are hidden and graphMode has gone from 1 to 0.
TEST_F(DispatcherTest, CommonStepsComeFirstInTheirOrder) {
  ShowOverlays();
  zvtest::Child<QTimer>(form, "refreshTimer")->start();
  zv::W().graphMode = 1;
  bool refreshWasOff = false, overlaysStillShown = false, panelStillOpen = false;
  // Replaces the recorder so the state is captured at the moment HidePullDown runs, not only at
  // the end.
  zv::menuEntryPoints().HidePullDown = [&] {
    log << "HidePullDown";
    refreshWasOff = !zvtest::Child<QTimer>(form, "refreshTimer")->isActive();
    overlaysStillShown = zvtest::Child<QLabel>(form, "searchTitle")->isVisible();
    panelStillOpen = zvtest::Child<QFrame>(form, "MenuHolder")->isVisible();
  };
  bool closedBeforeCommand = false, overlaysGone = false;
  int graphModeSeen = -1;
  zv::menuEntryPoints().AddCard = [&] {
    log << "AddCard";
    closedBeforeCommand = !zvtest::Child<QFrame>(form, "MenuHolder")->isVisible() && zv::W().openMenu == -1;
    overlaysGone = !zvtest::Child<QLabel>(form, "searchTitle")->isVisible() && !zvtest::Child<QLabel>(form, "GroupLabel", 1)->isVisible();
    graphModeSeen = zv::W().graphMode;
  };
  Choose(1, 0);
  EXPECT_EQ(log, QStringList({"HidePullDown", "AddCard"}));
  EXPECT_TRUE(refreshWasOff);
  EXPECT_TRUE(overlaysStillShown);
  EXPECT_TRUE(panelStillOpen);
  EXPECT_TRUE(closedBeforeCommand);
  EXPECT_TRUE(overlaysGone);
  EXPECT_EQ(graphModeSeen, 0);
}

// A greyed row runs the common first steps (HidePullDown, timer stopped) but no command. The panel
// stays open, openMenu stays 0 and graphMode keeps its value of 1.
TEST_F(DispatcherTest, GreyedRowsAreRefusedAndThePanelStaysOpen) {
  // Before a database is open: "Print..." greyed, clicked on its icon.
  ShowOverlays();
  // Marks Print with MenuState::IfSelect, which this case treats as greyed.
  zv::W().menuState.set(zv::CommandId::Print, zv::MenuState::IfSelect);
  zv::W().graphMode = 1;
  zvtest::Child<QTimer>(form, "refreshTimer")->start();
  form->PlaceMenuUnder(0);
  form->ShowMenu(0);
  // Clicks the icon's centre, mapped into form coordinates, with a real mouse event instead of
  // menuRow_Click, so the refusal is seen on the path a user's click takes.
  const QPoint icon = zvtest::Child<zv::MenuLabel>(form, "menuPic", 2)->mapTo(form, zvtest::Child<zv::MenuLabel>(form, "menuPic", 2)->rect().center());
  QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, icon);
  EXPECT_EQ(log, QStringList({"HidePullDown"}));
  EXPECT_FALSE(zvtest::Child<QTimer>(form, "refreshTimer")->isActive());
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "searchTitle")->isVisible());  // "Print..." keeps the overlays
  EXPECT_TRUE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  EXPECT_EQ(zv::W().openMenu, 0);
  EXPECT_EQ(zv::W().graphMode, 1);

  // A read-only database: "Delete Card" greyed; the overlays go, nothing runs.
  log.clear();
  // With DontShow on Delete Card the overlays are cleared even though nothing runs, unlike the
  // greyed Print case, and BigBin stays hidden.
  zv::W().menuState.set(zv::CommandId::DeleteCard, zv::MenuState::DontShow);
  Choose(1, 1);
  EXPECT_EQ(log, QStringList({"HidePullDown"}));
  EXPECT_FALSE(zvtest::Child<QLabel>(form, "searchTitle")->isVisible());
  EXPECT_TRUE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  EXPECT_FALSE(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible());
}

// Print leaves every overlay in place. The later choice of column 3, row 0 shows what another
// command clears.
TEST_F(DispatcherTest, OverlaysAreKeptForPrintOnly) {
  ShowOverlays();
  Choose(0, 2);
  EXPECT_EQ(log, QStringList({"HidePullDown", "PrintCommand"}));
  for (int i : {0, 1, 2, 3}) EXPECT_TRUE(zvtest::Child<QLabel>(form, "GroupLabel", i)->isVisible()) << i;
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "searchTitle")->isVisible());
  EXPECT_TRUE(Venn("VennBox"));

  Choose(3, 0);
  for (int i : {0, 1, 2}) EXPECT_FALSE(zvtest::Child<QLabel>(form, "GroupLabel", i)->isVisible()) << i;
  // Labels 1 and 2 get their caption reset to "Group Label", while label 0 keeps its text. Label
  // 3, beyond numGroups, is neither hidden nor reset, and numGroups itself stays 2.
  EXPECT_EQ(zvtest::Child<QLabel>(form, "GroupLabel", 1)->text(), "Group Label");
  EXPECT_EQ(zvtest::Child<QLabel>(form, "GroupLabel", 2)->text(), "Group Label");
  EXPECT_EQ(zvtest::Child<QLabel>(form, "GroupLabel", 0)->text(), "value 0");   // label 0 keeps its caption
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "GroupLabel", 3)->isVisible());        // above numGroups: untouched
  EXPECT_EQ(zv::W().numGroups, 2);
  EXPECT_FALSE(zvtest::Child<QLabel>(form, "searchTitle")->isVisible());
  EXPECT_FALSE(zvtest::Child<QLabel>(form, "otherTitle")->isVisible());
  for (const char* v : {"VennBox", "VennLeftCircle", "VennRightCircle"}) EXPECT_FALSE(Venn(v)) << v;
}

// Table-driven check of each command's caption, the entry points it calls after HidePullDown, and
// the graphMode it leaves behind. graphMode is preset to 7 so the -1 cases can show it was left
// alone.
TEST_F(DispatcherTest, EachCommandRunsItsEntryPointWithItsGraphMode) {
  using Id = zv::CommandId;
  struct Case {
    Id id;
    const char* caption;
    int graphMode;  // -1: unchanged
    QStringList run;
  };
  // Open calls DeleteAnswersFile before OpenDatabase. Make Graph leaves graphMode at 1, the other
  // bar commands leave it at 0, and the cases with an empty run list call no entry point.
  const QList<Case> cases{
      {Id::Open, "Open...", 0, {"DeleteAnswersFile", "OpenDatabase"}},
      {Id::Print, "Print...", -1, {"PrintCommand"}},
      {Id::AddCard, "Add Card...", 0, {"AddCard"}},
      {Id::DesignCards, "Design Cards...", 0, {"DesignCards"}},
      {Id::ArrangeCards, "Arrange Cards...", 0, {"ArrangeCards"}},
      {Id::Find, "Find...", 0, {"FindCards"}},
      {Id::Sort, "Sort...", 0, {"SortCommand"}},
      {Id::Group, "Group...", 0, {"GroupCommand"}},
      {Id::MakeGraph, "Make Graph...", 1, {"MakeGraph"}},
      {Id::Report, "Report...", 0, {"ShowReportForm"}},
      {Id::Statistics, "Statistics...", 0, {"ShowStatistics"}},
      {Id::Help, "Help", 0, {"ShowHelp"}},
      {Id::DeleteCard, "Delete Card", 0, {}},
      // On no row of the bar: run by id, without the menu's common steps.
      {Id::DataMap, "Data Map...", 0, {}},
      {Id::Save, "Save", -1, {}},
      {Id::SaveAs, "Save As...", -1, {}},
      {Id::Undo, "Undo", -1, {}},
      {Id::Cut, "Cut", -1, {}},
      {Id::Copy, "Copy", -1, {}},
      {Id::Paste, "Paste", -1, {}},
      {Id::SelectAll, "Select All", -1, {}},
  };
  // Three cards pass every count guard: Report and Statistics refuse below one card, and Make
  // Graph refuses above 40.
  M().setNumCards(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(zv::CommandOf(c.id).caption, std::string(c.caption));
    const bool onBar = zv::CommandOf(c.id).column != zv::kNoPlace;
    log.clear();
    zv::W().graphMode = 7;
    ChooseCommand(c.id, QString::fromLatin1(c.caption));
    // For example, Open on the bar must log HidePullDown, DeleteAnswersFile, OpenDatabase, while
    // Save, which is on no row, must log nothing.
    EXPECT_EQ(log, (onBar ? QStringList{"HidePullDown"} : QStringList{}) + c.run);
    EXPECT_EQ(zv::W().graphMode, c.graphMode < 0 ? 7 : c.graphMode);
    // Every case leaves the panel closed, including the commands run by id.
    EXPECT_FALSE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  }
  // Delete Card calls no entry point; its effect, BigBin shown, is checked once after the loop.
  EXPECT_TRUE(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible());  // "Delete Card"
  // Exactly one command in the table shows the "not available" text, and it must come as an
  // Information message with that icon.
  ASSERT_EQ(sp->countMessages("This feature is currently not available. It will be in the final release."), 1);
  for (const auto& m : sp->messages)
    if (m.text.startsWith("This feature")) {
      EXPECT_TRUE(m.title == "Information" && m.icon == zv::MsgIcon::Information);
    }
  EXPECT_TRUE(form->isVisible());
}

// Each case sets a card count and expects the command either to run or to be refused. A refusal
// logs only HidePullDown, shows one notice with the command's title and beeps at least once.
TEST_F(DispatcherTest, CardCountGuardsShowTheirNotices) {
  struct Case {
    zv::CommandId id;
    const char* caption;
    int cards;
    const char* command;  // nullptr: refused with a notice
    const char* title;
    int graphMode;
  };
  // Report refuses at -1 as well as at 0, so its guard covers any count below 1. Make Graph
  // refuses at 41 but runs at 40 and at 0, where the graph command itself decides.
  const Case cases[] = {
      {zv::CommandId::Report, "Report...", 0, nullptr, "Making Reports", 0},
      {zv::CommandId::Report, "Report...", -1, nullptr, "Making Reports", 0},
      {zv::CommandId::Report, "Report...", 1, "ShowReportForm", nullptr, 0},
      {zv::CommandId::Statistics, "Statistics...", 0, nullptr, "Making Statistics", 0},
      {zv::CommandId::Statistics, "Statistics...", 1, "ShowStatistics", nullptr, 0},
      {zv::CommandId::MakeGraph, "Make Graph...", 41, nullptr, "Making Graphs", 1},
      {zv::CommandId::MakeGraph, "Make Graph...", 40, "MakeGraph", nullptr, 1},
      {zv::CommandId::MakeGraph, "Make Graph...", 0, "MakeGraph", nullptr, 1},  // refused by the graph command itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.cards));
    log.clear();
    sp->notices.clear();
    sp->beeps = 0;
    M().setNumCards(c.cards);
    zv::W().graphMode = 0;
    ChooseCommand(c.id, QString::fromLatin1(c.caption));
    if (c.command) {
      EXPECT_EQ(log, QStringList({"HidePullDown", QString::fromLatin1(c.command)}));
      EXPECT_TRUE(sp->notices.isEmpty());
    } else {
      EXPECT_EQ(log, QStringList({"HidePullDown"}));
      ASSERT_EQ(sp->notices.size(), 1);
      EXPECT_EQ(sp->notices[0].title, QString::fromLatin1(c.title));
      EXPECT_GE(sp->beeps, 1);
    }
    // Make Graph leaves graphMode at 1 even when refused at 41, so the mode is set whether or not
    // the guard lets it run.
    EXPECT_EQ(zv::W().graphMode, c.graphMode);
  }
}

// The teacher's lock ([LockDB] Status exactly "1") refuses adding, deleting
// and designing cards with one notice; every other command runs as ever.
TEST_F(DispatcherTest, TheTeachersLockRefusesAddingDeletingAndDesigningCards) {
  using Id = zv::CommandId;
  // Find is included as a command the lock must leave alone.
  struct Case {
    Id id;
    const char* caption;
    const char* entry;  // nullptr: the bin
  };
  const Case cases[] = {
      {Id::AddCard, "Add Card...", "AddCard"},
      {Id::DeleteCard, "Delete Card", nullptr},
      {Id::DesignCards, "Design Cards...", "DesignCards"},
      {Id::Find, "Find...", "FindCards"},
  };
  M().setNumCards(3);
  // Only the exact text "1" locks. With "0" or "True" every case runs as usual.
  for (const char* status : {"0", "True", "1"}) {
    ASSERT_TRUE(zv::ini::Write(zv::ini::LockDBStatus, QString::fromLatin1(status)));
    const bool locked = QByteArray(status) == "1";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.caption) + " with the lock " + status);
      // Under the lock every case except Find is refused.
      const bool refused = locked && c.id != Id::Find;
      log.clear();
      sp->messages.clear();
      sp->beeps = 0;
      zv::W().graphMode = 7;
      // The bin is put away before each case, so BigBin's visibility shows only what this case's
      // Delete Card did.
      form->PutAwayBin();
      ChooseCommand(c.id, QString::fromLatin1(c.caption));
      QStringList run{"HidePullDown"};
      if (c.entry && !refused) run << QString::fromLatin1(c.entry);
      EXPECT_EQ(log, run);
      if (!c.entry) { EXPECT_EQ(zvtest::Child<zv::PictureArea>(form, "BigBin")->isVisible(), !refused); }
      // graphMode is reset to 0 in every case here, refused or not.
      EXPECT_EQ(zv::W().graphMode, 0);
      if (refused) {
        EXPECT_EQ(sp->messages.size(), 1);
        EXPECT_EQ(sp->countMessages(zv::TeacherLockText()), 1);
        for (const auto& m : sp->messages) EXPECT_EQ(m.title, "Information");
        EXPECT_GE(sp->beeps, 1);
      } else {
        EXPECT_TRUE(sp->messages.isEmpty());
      }
    }
  }
}

// New logs HidePullDown, DeleteAnswersFile, StartNewDatabase in that order. The window title
// already shows the database before starting afresh, and graphMode is reset only after the answers
// file is deleted.
TEST_F(DispatcherTest, NewPutsTheTitleFirstThenClearsAndStartsAfresh) {
  M().setDbPath("/school/pets");
  M().setNumCards(12);
  zv::W().graphMode = 1;
  QString titleAtStart;
  int graphModeAtDelete = -1;
  zv::menuEntryPoints().DeleteAnswersFile = [&] {
    log << "DeleteAnswersFile";
    graphModeAtDelete = zv::W().graphMode;
  };
  zv::menuEntryPoints().StartNewDatabase = [&] {
    log << "StartNewDatabase";
    titleAtStart = form->windowTitle();
  };
  Choose(0, 0);
  EXPECT_EQ(log, QStringList({"HidePullDown", "DeleteAnswersFile", "StartNewDatabase"}));
  // With the path "/school/pets" and 12 cards, the title must begin with both inside brackets, as
  // "[/school/pets - 12 Card(s)]".
  EXPECT_TRUE(titleAtStart.startsWith("[/school/pets - 12 Card(s)] - Zorvane Release ")) << titleAtStart.toStdString();
  EXPECT_EQ(graphModeAtDelete, 1);  // the flag follows the answers file
  EXPECT_EQ(zv::W().graphMode, 0);
  // Field 1 is named fieldname1 once New has cleared the data.
  EXPECT_EQ(M().fieldName(1), "fieldname1");
}

TEST_F(DispatcherTest, ExitDeletesTheAnswersFileThenClosesTheWindow) {
  bool openWhileDeleting = false;
  // Records whether the window was still visible while the answers file was deleted, to prove the
  // deletion comes before closing.
  zv::menuEntryPoints().DeleteAnswersFile = [&] { openWhileDeleting = form->isVisible(); };
  Choose(0, 3);
  EXPECT_TRUE(openWhileDeleting);
  EXPECT_FALSE(form->isVisible());
}

// An exception from a command is shown as an "Error" message with the Critical icon, with a beep
// and the panel closed. The next command then runs normally, and an exception with empty text is
// reported with a generic sentence.
TEST_F(DispatcherTest, AFailureInACommandIsReportedAndTheProgramGoesOn) {
  zv::menuEntryPoints().FindCards = [] { throw std::runtime_error("The find went wrong."); };
  const int beepsBefore = sp->beeps;
  Choose(1, 4);
  EXPECT_EQ(sp->countMessages("The find went wrong."), 1);
  EXPECT_EQ(sp->messages.last().title, "Error");
  EXPECT_EQ(sp->messages.last().icon, zv::MsgIcon::Critical);
  EXPECT_GT(sp->beeps, beepsBefore);
  EXPECT_FALSE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  // The next command runs as usual.
  Choose(1, 0);
  EXPECT_EQ(log.last(), "AddCard");
  // A failure without a description is told of all the same.
  zv::menuEntryPoints().FindCards = [] { throw std::runtime_error(""); };
  Choose(1, 4);
  EXPECT_EQ(sp->countMessages("An unexpected error stopped this command."), 1);
}

// While arrangementRunning is set, even the common steps are skipped. Nothing is logged, the panel
// stays open, the refresh timer keeps running and the overlays stay shown.
TEST_F(DispatcherTest, NothingRunsWhileAnArrangementGlides) {
  zv::W().arrangementRunning = true;
  zvtest::Child<QTimer>(form, "refreshTimer")->start();
  ShowOverlays();
  Choose(1, 0);
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  EXPECT_TRUE(zvtest::Child<QTimer>(form, "refreshTimer")->isActive());
  EXPECT_TRUE(zvtest::Child<QLabel>(form, "searchTitle")->isVisible());
}

// A background setting that cannot be read as a colour falls back to the colour parsed from
// "&H8000000F", with no message and no beep. The stored setting keeps its text.
TEST_F(DispatcherTest, ABackgroundSettingThatIsNoColourNumberGivesTheDefaultColourWithoutAWord) {
  // Settings written by hand; the default is the system's button face.
  const QColor fallback = zv::ColourFromText(QStringLiteral("&H8000000F"), Qt::black);
  for (const char* setting : {"blue", "", "&HXYZ", "12 34"}) {
    SCOPED_TRACE(setting);
    // Each case first sets "255" and clears the overlays, so the colour checked later comes from
    // this case's unreadable setting and not the previous one.
    zv::teacherSettings().setBCol("255");
    form->ClearOverlays();
    ShowOverlays();
    zv::teacherSettings().setBCol(setting);
    // "Sort..." clears the overlays, switches to card view and sets the
    // colour afterwards: each step meets the setting.
    zv::menuEntryPoints().SortCommand = [&] {
      form->ShowCardView();
      form->ClearOverlays();
    };
    Choose(2, 0);
    EXPECT_EQ(form->backgroundColour(), fallback);
    EXPECT_FALSE(zvtest::Child<QLabel>(form, "GroupLabel", 1)->isVisible());
    EXPECT_FALSE(zvtest::Child<QLabel>(form, "searchTitle")->isVisible());
    for (const char* v : {"VennBox", "VennLeftCircle", "VennRightCircle"}) EXPECT_FALSE(Venn(v)) << v;
    EXPECT_FALSE(zvtest::Child<QLabel>(form, "GroupLabel", 0)->isVisible());
    // The setting itself stays as it was written.
    EXPECT_EQ(zv::teacherSettings().BCol(), QString::fromLatin1(setting));
  }
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(sp->beeps, 0);
}

// In the stored encoding "&HFF0000" gives blue (0, 0, 255) and "255" gives red (255, 0, 0), so the
// low byte holds red.
TEST_F(DispatcherTest, TheBackgroundColourFollowsTheSetting) {
  zv::teacherSettings().setBCol("&HFF0000");  // blue in the stored encoding
  form->ClearOverlays();
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(ErrorCount(), 0);
  // "Sort..." sets it again once the command has finished.
  zv::menuEntryPoints().SortCommand = [&] { zv::teacherSettings().setBCol("255"); };
  Choose(2, 0);
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(ErrorCount(), 0);
}
