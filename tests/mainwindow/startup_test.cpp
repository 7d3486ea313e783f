// Start-up, the settings the main window mirrors, its timers, hot key, title and layout.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>

#include <functional>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTableWidget>
#include <QTest>

#include "board/windowstate.h"
#include "controls/hovertip.h"
#include "controls/picturebutton.h"
#include "controls/windowplace.h"
#include "database/teachersettings.h"
#include "mainwindow/fileform.h"
#include "mainwindow/tableview.h"
#include "mainwindow/frmstlogo.h"
#include "mainwindow/mainwindow_support.h"
#include "mainwindow/startup.h"
#include "platform/shell.h"

namespace zvtest {
namespace {

using zv::M;
using zv::W;

class StartupTest : public MainWinTest {
 protected:
  void SetUp() override {
    MainWinTest::SetUp();
    // The logo's display time is a static shared by every logo, so 1 ms lets RunStartup's logo
    // close almost at once. TearDown puts back 2500 so later tests see the usual time.
    zv::FrmStlogo::displayMilliseconds = 1;
  }
  void TearDown() override {
    zv::FrmStlogo::displayMilliseconds = 2500;
    MainWinTest::TearDown();
  }
};

// Settings, clipboard and model start with values a previous session could leave: a read-only
// status, a 40 x 30 card and leftover clipboard text. This shows that RunStartup replaces every
// one of them with its defaults.
TEST_F(StartupTest, StartsWithLogoThenDefaultsWhateverTheSettingsAndTheLastDatabaseSaid) {
  Ini("Database", "Status", QStringLiteral("RO"));
  sp->setClipboardText(QStringLiteral("left over"));
  M.setCardWidth(40);  // as a small-card database would have left them
  M.setCardHeight(30);
  M.setDbAccess(zv::DbAccess::ReadOnly);

  // Runs the whole start-up, logo included, and returns once the main window exists, so
  // Form1::existing() must then give a visible window.
  zv::RunStartup();

  zv::Form1* f = zv::Form1::existing();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), QStringLiteral("[No Database] - Zorvane Release 1.2 (Build 71)"));
  EXPECT_EQ(M.dbAccessText(), QStringLiteral("RW"));
  EXPECT_EQ(M.cardWidth(), 80);
  EXPECT_EQ(M.cardHeight(), 60);
  // The selection box is 6 pixels wider and taller than the 80 x 60 default card, which gives 86 x
  // 66. It would stay at 46 x 36 if start-up kept the 40 x 30 card set above.
  EXPECT_EQ(SelectBoxOf(f)->size(), QSize(86, 66));
  EXPECT_TRUE(sp->clipboardText.isEmpty());
  // The clipboard must be empty and cleared exactly once. A second clear would show the logo
  // clearing it again after closing.
  EXPECT_EQ(sp->clipboardClears, 1) << "the logo clears the clipboard once, as it closes";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the sand-glass pointer ends with the logo";
  EXPECT_TRUE(sp->seeded);
  EXPECT_EQ(W().sortOrder, zv::SortOrder::Abc);
  EXPECT_DOUBLE_EQ(W().twipsPerPixelX, 15.0);
  EXPECT_EQ(W().twipsPerPixelY, 15);
  EXPECT_EQ(M.numCards(), 0);
  // maxCards and maxFields are compared as plain members, while the card and field counts come
  // through accessors.
  EXPECT_EQ(M.maxCards, 99);
  EXPECT_EQ(M.numFields(), 3);
  EXPECT_EQ(M.maxFields, 12);
  EXPECT_EQ(M.fieldName(1), QStringLiteral("fieldname1"));
  EXPECT_EQ(M.mapPicturePath(), QStringLiteral("none"));
  EXPECT_EQ(W().openMenu, -1);
  EXPECT_DOUBLE_EQ(W().animationStep, 1);
  EXPECT_DOUBLE_EQ(W().marginFactor, 0.08);
  // With no database loaded, both view buttons and the refresh box start disabled.
  EXPECT_FALSE(zvtest::Child<zv::PictureButton>(f, "btnCards")->isEnabled());
  EXPECT_FALSE(zvtest::Child<zv::PictureButton>(f, "btnTable")->isEnabled());
  EXPECT_FALSE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isEnabled());
  // The window must come up at least as wide as the workable minimum that Form1 reports.
  EXPECT_GE(f->width(), zv::Form1::minimumArea().width());
}

TEST_F(StartupTest, LogoShowsTheReleaseAndTheSandGlassUntilItsTimer) {
  // A 60 s display keeps the timer from firing during the test, so the sand-glass cursor is still
  // up when first checked.
  zv::FrmStlogo::displayMilliseconds = 60000;
  zv::FrmStlogo logo;
  EXPECT_EQ(zvtest::Child<QLabel>(&logo, "lblVer")->text(), QStringLiteral("Release 1.2.71"));
  EXPECT_EQ(zvtest::Child<QTimer>(&logo, "Timer1")->timerType(), Qt::PreciseTimer)
      << "held for its time, not up to 5 % off";
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  // Calling the timeout handler directly ends the logo without waiting. It must drop the override
  // cursor and accept the dialog.
  logo.Timer1_Timer();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(logo.result(), QDialog::Accepted);
}

// ---- the settings side of loading the main window ----

TEST_F(MainWinTest, LoadWithoutSettingsFileTakesTheDefaults) {
  // No settings file exists here, so every value below is the built-in default.
  zv::Form1* f = form();
  EXPECT_FALSE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isHidden());
  EXPECT_FALSE(zvtest::Child<QLabel>(f, "PicRef")->isHidden());
  EXPECT_EQ(zv::teacherSettings().ColText(), QStringLiteral("0"));
  // The background setting stays as its text default. The window resolves it to the platform
  // palette's button colour, as the next check shows.
  EXPECT_EQ(zv::teacherSettings().BCol(), QStringLiteral("&H8000000F"));
  EXPECT_EQ(f->backgroundColour(), QGuiApplication::palette().color(QPalette::Button));
  EXPECT_EQ(f->borderColour(), QColor(0, 0, 0));
  EXPECT_EQ(zv::teacherSettings().teacherKey(), QString::fromLatin1(zv::ini::kBuiltInTeacherKey));
  EXPECT_FALSE(zv::teacherSettings().caseSensitive());
  EXPECT_TRUE(zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->isHidden());
  EXPECT_TRUE(zvtest::Child<QPushButton>(f, "cmdCopyGraph")->isHidden());
  // This value is written by tmrDelCard, which runs once after the window is created, so
  // QTRY_COMPARE polls until it lands.
  QTRY_COMPARE(zv::teacherSettings().txtDelRandomCard(), QStringLiteral("1"));
}

// Colours are decimal or &H numbers with red in the low byte. 65280 is 0x00FF00, so green, and
// &HFF0000 puts 0xFF in the blue byte, which gives (0, 0, 255). "1" under Refresh hides both the
// refresh box and its picture.
TEST_F(MainWinTest, LoadAppliesEachSetting) {
  Ini("Refresh", "Visible", QStringLiteral("1"));
  Ini("Cards", "Colour", QStringLiteral("255"));
  Ini("Border", "Colour", QStringLiteral("65280"));
  Ini("Database", "Status", QStringLiteral("RO"));
  Ini("Background", "Colour", QStringLiteral("&HFF0000"));
  Ini("Keys", "Value", QStringLiteral("Q"));
  Ini("CaseSens", "Status", QStringLiteral("True"));
  Ini("Clue", "Status", QStringLiteral("1"));
  zv::Form1* f = form();
  EXPECT_TRUE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isHidden());
  EXPECT_TRUE(zvtest::Child<QLabel>(f, "PicRef")->isHidden());
  EXPECT_EQ(zv::teacherSettings().ColText(), QStringLiteral("255"));
  EXPECT_EQ(f->borderColour(), QColor(0, 255, 0));
  // The load itself applies "RO"; the existing note says start-up resets it afterwards.
  EXPECT_EQ(M.dbAccessText(), QStringLiteral("RO")) << "start-up resets it afterwards";
  EXPECT_EQ(f->backgroundColour(), QColor(0, 0, 255));
  EXPECT_EQ(zv::teacherSettings().teacherKey(), QStringLiteral("Q"));
  EXPECT_TRUE(zv::teacherSettings().caseSensitive());
  EXPECT_FALSE(zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->isHidden());
}

TEST_F(MainWinTest, LoadLeavesThingsAsTheyWereForValuesThatAreNotTheFlags) {
  // Each value below is close to a recognised flag but not one. Every check expects the state from
  // before the load to stay.
  Ini("Refresh", "Visible", QString());
  Ini("Database", "Status", QStringLiteral("rw?"));
  Ini("CaseSens", "Status", QStringLiteral("yes"));
  Ini("Clue", "Status", QStringLiteral("True"));
  Ini("Border", "Colour", QStringLiteral("green"));
  Ini("Background", "Colour", QStringLiteral("sky blue"));
  // ReadWrite is set before the window loads, so the check can show "rw?" left it alone rather
  // than happening to match.
  M.setDbAccess(zv::DbAccess::ReadWrite);
  // The button-face colour is read before the form exists; an unparsed background must leave this
  // default in place.
  const QColor buttonFace = QGuiApplication::palette().color(QPalette::Button);
  zv::Form1* f = form();
  EXPECT_FALSE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isHidden());
  EXPECT_EQ(M.dbAccessText(), QStringLiteral("RW"));
  EXPECT_FALSE(zv::teacherSettings().caseSensitive());
  EXPECT_TRUE(zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->isHidden());
  EXPECT_EQ(f->borderColour(), QColor(0, 0, 0)) << "a colour that is not a number keeps the one in force";
  EXPECT_EQ(f->backgroundColour(), buttonFace);
}

// A settings file planted in the program folder, larger than the program ever
// writes: the window starts with every default and says so once, not at each
// of its reads (the timers read again right after).
TEST_F(MainWinTest, AnOversizedSettingsFileGivesTheDefaultsAndOneMessageAtLoad) {
  // The planted file holds non-default values. The checks below prove that none of them is
  // applied.
  QByteArray planted = zvtest::CrLf({"[Cards]", "Colour=255", "[Keys]", "Value=Q", "[Clue]", "Status=1",
                                     "[DeleteCard]", "Random=0"});
  // Newlines pad the file to one byte past the limit. With N bytes so far, kMaxSettingsFileBytes +
  // 1 - N are added, so the total is exactly kMaxSettingsFileBytes + 1.
  planted.append(qsizetype(zv::kMaxSettingsFileBytes + 1 - planted.size()), '\n');
  zvtest::WriteBytes(zv::IniFilePath(), planted);
  zv::Form1* f = form();
  EXPECT_EQ(zv::teacherSettings().ColText(), QStringLiteral("0"));
  EXPECT_EQ(zv::teacherSettings().teacherKey(), QString::fromLatin1(zv::ini::kBuiltInTeacherKey));
  EXPECT_TRUE(zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->isHidden());
  // The test waits for tmrDelCard's re-read to finish so the single-message check also covers the
  // timers' reads.
  QTRY_VERIFY(!zvtest::Child<QTimer>(f, "tmrDelCard")->isActive());
  // Random=0 in the planted file is ignored, so the default "1" holds.
  EXPECT_EQ(zv::teacherSettings().txtDelRandomCard(), QStringLiteral("1"));
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  EXPECT_TRUE(sp->messages[0].text.contains(QDir::toNativeSeparators(zv::IniFilePath())));
  EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("too large"))) << sp->messages[0].text.toStdString();
  EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("built-in settings")));
  // The oversized file must be left byte for byte as planted, neither truncated nor rewritten.
  EXPECT_TRUE(zvtest::ReadBytes(zv::IniFilePath()) == planted);
}

// Whoever asks the settings to be read again (the teacher options after OK),
// the main window follows: the colours at once, the rest through its
// one-shot timers; the file dialog's folder buttons follow too.
TEST_F(MainWinTest, SettingsReadAgainReachTheMainWindowAndTheFileDialog) {
  zv::Form1* f = form();
  zv::FileForm* ff = zv::FileForm::instance();
  // The start-up run of tmrDelCard must finish first, so the later "active" checks can only come
  // from readAgain.
  QTRY_VERIFY(!zvtest::Child<QTimer>(f, "tmrDelCard")->isActive());
  Ini("Border", "Colour", QStringLiteral("255"));
  Ini("Background", "Colour", QStringLiteral("65280"));
  Ini("Refresh", "Visible", QStringLiteral("1"));
  Ini("Clue", "Status", QStringLiteral("1"));
  Ini("DeleteCard", "Random", QStringLiteral("0"));
  Ini("LockDB", "Status", QStringLiteral("1"));
  Ini("UpLevel", "Status", QStringLiteral("True"));
  // The up-folder button starts enabled, so its disabled state after readAgain comes from the
  // re-read.
  EXPECT_TRUE(zvtest::Child<QToolButton>(ff, "upFoldBut")->isEnabled());
  // readAgain applies the colours and the dialog's buttons synchronously. It only starts the
  // one-shot timers, whose effects are then polled for with QTRY.
  zv::teacherSettings().readAgain();
  EXPECT_EQ(f->borderColour(), QColor(255, 0, 0));
  EXPECT_EQ(f->backgroundColour(), QColor(0, 255, 0));
  EXPECT_FALSE(zvtest::Child<QToolButton>(ff, "upFoldBut")->isEnabled());
  EXPECT_FALSE(zvtest::Child<QToolButton>(ff, "StdDiBoxBut")->isEnabled());
  for (const char* timer : {"tmrDelCard", "TMF", "tmrClue", "tmrDBLock"})
    EXPECT_TRUE(zvtest::Child<QTimer>(f, timer)->isActive()) << timer;
  QTRY_VERIFY(zvtest::Child<QCheckBox>(f, "refreshCheck")->isHidden());
  QTRY_VERIFY(!zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->isHidden());
  QTRY_COMPARE(zv::teacherSettings().txtDelRandomCard(), QStringLiteral("0"));
  QTRY_COMPARE(zv::teacherSettings().txtDBLock(), QStringLiteral("1"));
  // The file dialog is a shared instance; destroying it keeps the next test from finding this
  // one's state.
  zv::FileForm::destroyInstance();
}

TEST_F(MainWinTest, ReReadTimersFollowTheSettingsFileOncePerStart) {
  // tmrDelCard runs once right after the window is created.
  Ini("DeleteCard", "Random", QStringLiteral("0"));
  zv::Form1* f = form();
  // Random=0 reaches the settings only after tmrDelCard fires. Afterwards all three timers are
  // idle, which shows they are one-shot.
  QTRY_COMPARE(zv::teacherSettings().txtDelRandomCard(), QStringLiteral("0"));
  EXPECT_FALSE(zvtest::Child<QTimer>(f, "tmrDelCard")->isActive());
  EXPECT_FALSE(zvtest::Child<QTimer>(f, "TMF")->isActive());
  EXPECT_FALSE(zvtest::Child<QTimer>(f, "tmrClue")->isActive());

  // The teacher confirms new choices: each timer runs once and stops.
  Ini("DeleteCard", "Random", QStringLiteral("1"));
  Ini("Refresh", "Visible", QStringLiteral("1"));
  Ini("Clue", "Status", QStringLiteral("1"));
  // Starting the timers by hand matches what confirming the teacher options does. Each must apply
  // its setting and then stop.
  zvtest::Child<QTimer>(f, "tmrDelCard")->start();
  zvtest::Child<QTimer>(f, "TMF")->start();
  zvtest::Child<QTimer>(f, "tmrClue")->start();
  QTRY_COMPARE(zv::teacherSettings().txtDelRandomCard(), QStringLiteral("1"));
  QTRY_VERIFY(zvtest::Child<QCheckBox>(f, "refreshCheck")->isHidden());
  QTRY_VERIFY(!zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->isHidden());
  // The refresh picture label hides along with the refresh box.
  EXPECT_TRUE(zvtest::Child<QLabel>(f, "PicRef")->isHidden());
  QTRY_VERIFY(!zvtest::Child<QTimer>(f, "TMF")->isActive() && !zvtest::Child<QTimer>(f, "tmrClue")->isActive() && !zvtest::Child<QTimer>(f, "tmrDelCard")->isActive());

  // "0" or empty shows the box again; the clue needs exactly "0" to hide,
  // anything else leaves it.
  Ini("Refresh", "Visible", QStringLiteral("0"));
  Ini("Clue", "Status", QStringLiteral("maybe"));
  // The handlers are called directly so the new values apply without waiting for the timers.
  f->TMF_Timer();
  f->tmrClue_Timer();
  EXPECT_FALSE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isHidden());
  EXPECT_FALSE(zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->isHidden());
  Ini("Clue", "Status", QStringLiteral("0"));
  f->tmrClue_Timer();
  EXPECT_TRUE(zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->isHidden());
}

TEST_F(MainWinTest, TeacherHotKeyIsCtrlShiftAndTheCapitalLetterOnly) {
  struct Case {
    const char* setting;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool opens;
  };
  // Only Ctrl+Shift with exactly the configured capital opens the options; an extra Alt or a
  // missing modifier does not. A lowercase or empty setting is not one capital, so the Key_T cases
  // show the built-in letter taking over and the "q" setting not matching Q.
  const Case cases[] = {
      {"Q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, true},
      {"Q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, false},
      {"Q", Qt::Key_Q, Qt::ShiftModifier, false},
      {"Q", Qt::Key_Q, Qt::ControlModifier, false},
      {"Q", Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false},
      {"q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false},
      // Not one capital letter: the built-in letter opens them, so no teacher is locked out.
      {"", Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, true},
      {"q", Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, true},
  };
  // The teacher options open modally: close them as soon as they show.
  QTimer closer;
  // Every 5 ms any modal window is closed, so the options opened by a matching key cannot block
  // the loop.
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  closer.start();
  for (const Case& c : cases) {
    Ini("Keys", "Value", QString::fromLatin1(c.setting));
    zv::Form1* f = form();
    f->show();
    // The spy counts teacherHotKey emissions for exactly this window and key press.
    QSignalSpy spy(f, &zv::Form1::teacherHotKey);
    QTest::keyClick(f, c.key, c.mods);
    EXPECT_EQ(spy.count(), c.opens ? 1 : 0) << c.setting << " key " << c.key << " mods " << int(c.mods);
    // Each case destroys the window so the next form() reads the next Keys setting afresh.
    zv::Form1::destroyInstance();
  }
  // With no [Keys] setting the built-in letter applies.
  QFile::remove(zv::IniFilePath());
  // With the settings file removed, the new window has no Keys entry at all.
  zv::Form1* f = form();
  QSignalSpy spy(f, &zv::Form1::teacherHotKey);
  // Form_KeyDown returns true when it handles the key. The first character of the built-in key,
  // with Ctrl+Shift, must emit the signal once.
  EXPECT_TRUE(f->Form_KeyDown(zv::ini::kBuiltInTeacherKey[0], Qt::ControlModifier | Qt::ShiftModifier));
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(MainWinTest, ClueButtonAndViewButtonsShowTheirTipsAndTheBackgroundTakesThemDown) {
  Ini("Clue", "Status", QStringLiteral("1"));
  zv::Form1* f = form();
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  // The refresh box and view buttons are enabled by hand because they start disabled with no
  // database.
  f->setRefreshBoxEnabled(true);
  f->setViewButtonsEnabled(true);
  QTest::mouseMove(zvtest::Child<zv::PictureButton>(f, "btnCards"), QPoint(10, 10));
  EXPECT_EQ(zvtest::Child<zv::HoverTip>(f, "TTP2")->text(), QStringLiteral("Card Mode"));
  QTest::mouseMove(zvtest::Child<zv::PictureButton>(f, "btnTable"), QPoint(10, 10));
  EXPECT_EQ(zvtest::Child<zv::HoverTip>(f, "TTP2")->text(), QStringLiteral("Table Mode"));
  QTest::mouseMove(zvtest::Child<zv::PictureButton>(f, "cmdQuestion"), QPoint(10, 10));
  EXPECT_EQ(zvtest::Child<zv::HoverTip>(f, "TTP2")->text(), QStringLiteral("Show Clues"));
  // Moving onto the empty background takes the tip down.
  QTest::mouseMove(f, QPoint(400, 400));
  EXPECT_FALSE(zvtest::Child<zv::HoverTip>(f, "TTP2")->isShown());
  // Leaving the control, a menu opening, the control hiding: the tip goes.
  const std::function<void()> ways[] = {
      [f] {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(zvtest::Child<zv::PictureButton>(f, "btnCards"), &leave);
      },
      [f] {
        // The menu is placed before it is shown, then closed at once; the opening alone must hide
        // the tip.
        f->PlaceMenuUnder(0);
        f->ShowMenu(0);
        f->CloseMenu();
      },
      [f] { zvtest::Child<zv::PictureButton>(f, "btnCards")->hide(); },
  };
  // x grows each round so each move lands on a different point than the last.
  int x = 12;
  for (const auto& way : ways) {
    // The button is shown again each round because the third way hides it.
    zvtest::Child<zv::PictureButton>(f, "btnCards")->show();
    QTest::mouseMove(zvtest::Child<zv::PictureButton>(f, "btnCards"), QPoint(x++, 12));
    ASSERT_TRUE(zvtest::Child<zv::HoverTip>(f, "TTP2")->isShown());
    way();
    EXPECT_FALSE(zvtest::Child<zv::HoverTip>(f, "TTP2")->isShown());
  }
}

// ---- title and layout ----

TEST_F(MainWinTest, TitleForms) {
  zv::Form1* f = form();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("[No Database] - Zorvane Release 1.2 (Build 71)"));
  M.setDbPath(QStringLiteral("C:\\Class\\Pets"));
  // 12, 0 and 1 all use the same "Card(s)" wording, with no singular or zero form.
  for (int n : {12, 0, 1}) {
    M.setNumCards(n);
    f->UpdateTitle();
    EXPECT_EQ(f->windowTitle(),
              QStringLiteral("[C:\\Class\\Pets - %1 Card(s)] - Zorvane Release 1.2 (Build 71)").arg(n));
  }
  f->SetNoDatabaseTitle();
  EXPECT_EQ(f->windowTitle(), QStringLiteral("[No Database] - Zorvane Release 1.2 (Build 71)"));
}

TEST_F(MainWinTest, LayoutOfAn800By600Area) {
  zv::Form1* f = form();
  f->resize(800, 600);
  // The layout is applied directly because the window is not yet shown.
  f->LayoutMainWindow();
  // The menu lines and toolbar block run to the screen's width plus the window's width, past any
  // screen edge.
  const int s = f->screen()->geometry().width();
  EXPECT_EQ(zv::Form1::lineRight(zvtest::Child<QWidget>(f, "menuGreyLine")), s + 800);
  EXPECT_EQ(zv::Form1::lineRight(zvtest::Child<QWidget>(f, "menuWhiteLine")), s + 800);
  EXPECT_EQ(zvtest::Child<QWidget>(f, "menuGreyLine")->y(), 32);
  EXPECT_EQ(zvtest::Child<QWidget>(f, "menuWhiteLine")->y(), 33);
  EXPECT_EQ(zvtest::Child<QWidget>(f, "toolbarBlock")->geometry(), QRect(0, 0, s + 800, 33));
  // The table panel begins below the toolbar: 600 - 35 = 565 high. The chart is inset 8 pixels, so
  // 800 - 8 = 792 wide.
  EXPECT_EQ(zvtest::Child<QWidget>(f, "tablePanel")->geometry(), QRect(16, 35, 800, 565));
  EXPECT_EQ(zvtest::Child<zv::Chart>(f, "MSChart")->geometry(), QRect(8, 35, 792, 565));
  // The grid ends at 8 + 759 = 767, and its scroll bar takes 768 to 788 inside the panel.
  EXPECT_EQ(zvtest::Child<QTableWidget>(f, "Grid")->geometry(), QRect(8, 8, 759, 545));
  EXPECT_EQ(zvtest::Child<QScrollBar>(f, "gridScroll")->geometry(), QRect(768, 8, 21, 545));
  // btnCards at 376 follows cmdQuestion's 335 + 41. btnTable at 416 shares btnCards' last pixel,
  // 416 = 376 + 41 - 1.
  EXPECT_EQ(zvtest::Child<zv::PictureButton>(f, "btnCards")->geometry(), QRect(376, 0, 41, 33));
  EXPECT_EQ(zvtest::Child<zv::PictureButton>(f, "btnTable")->geometry(), QRect(416, 0, 41, 33));
  EXPECT_EQ(zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->geometry(), QRect(335, 0, 41, 33));
  // "Copy Graph" keeps inside the window; the refresh box gives up empty width for it.
  EXPECT_EQ(zvtest::Child<QCheckBox>(f, "refreshCheck")->geometry(), QRect(512, 4, 159, 22));
  EXPECT_EQ(zvtest::Child<QLabel>(f, "PicRef")->geometry(), QRect(475, 0, 32, 32));
  // Copy Graph ends at 675 + 121 - 1 = 795, inside 800 pixels.
  EXPECT_EQ(zvtest::Child<QPushButton>(f, "cmdCopyGraph")->geometry(), QRect(675, 0, 121, 33));
  EXPECT_EQ(zvtest::Child<zv::PictureButton>(f, "btnCards")->tag(), QStringLiteral("card"));
  EXPECT_EQ(zvtest::Child<zv::PictureButton>(f, "btnTable")->tag(), QStringLiteral("table"));

  // Growing leaves the band alone: it already reaches past the screen.
  f->show();
  // Once shown, resizing relayouts by itself. The grid grows by the same 200 x 100, from 759 x 545
  // to 959 x 645.
  f->resize(1000, 700);
  EXPECT_EQ(zv::Form1::lineRight(zvtest::Child<QWidget>(f, "menuGreyLine")), s + 800);
  EXPECT_EQ(zvtest::Child<QTableWidget>(f, "Grid")->size(), QSize(959, 645));
}

TEST_F(MainWinTest, CopyGraphStaysWholeInsideTheWindowAtEveryWidth) {
  zv::Form1* f = form();
  f->show();
  auto* copy = zvtest::Child<QPushButton>(f, "cmdCopyGraph");
  auto* refresh = zvtest::Child<QCheckBox>(f, "refreshCheck");
  copy->show();
  const QWidget* band[] = {zvtest::Child<QWidget>(f, "cmdQuestion"), zvtest::Child<QWidget>(f, "btnCards"),
                           zvtest::Child<QWidget>(f, "btnTable"), zvtest::Child<QWidget>(f, "PicRef"), refresh, copy};
  const int narrowest = zv::Form1::minimumArea().width();
  // The widths run from the minimum across 821, the narrowest listed width at which every band
  // control keeps its natural place. Below it the refresh box shrinks: at 800 it is 159 wide
  // instead of 177, and Copy Graph moves from 696 to 675.
  const int widths[] = {narrowest, narrowest + 1, 740, 760, 780, 800, 816, 820, 821, 900, 1280};
  for (int width : widths) {
    SCOPED_TRACE(width);
    f->resize(width, 600);
    // Every listed width is at least the minimum, so the resize must be honoured exactly.
    ASSERT_EQ(f->width(), width);
    // Whole inside the window, at its full height, and wide enough for its caption.
    EXPECT_GE(copy->x(), 0);
    EXPECT_LE(copy->geometry().right(), width - 1);
    EXPECT_EQ(copy->y(), 0);
    EXPECT_EQ(copy->height(), 33);
    EXPECT_GE(copy->width(), copy->sizeHint().width());
    // Its neighbours whole too: after the menu titles, none over another (the
    // two view buttons share their edge pixel, as designed), the refresh box's
    // text not cut.
    EXPECT_GT(band[0]->x(), zvtest::Child<QWidget>(f, "MenuTop3")->geometry().right());
    for (size_t i = 1; i < std::size(band); ++i) {
      // GE rather than GT allows the shared edge pixel between the two view buttons.
      EXPECT_GE(band[i]->x(), band[i - 1]->geometry().right()) << band[i]->objectName().toStdString();
      EXPECT_LE(band[i]->geometry().right(), width - 1) << band[i]->objectName().toStdString();
    }
    EXPECT_GE(refresh->width(), refresh->sizeHint().width());
    // A window wide enough for the band keeps every control in its place.
    if (width >= 821) {
      EXPECT_EQ(copy->geometry(), QRect(696, 0, 121, 33));
      EXPECT_EQ(refresh->geometry(), QRect(512, 4, 177, 22));
      EXPECT_EQ(band[0]->geometry(), QRect(335, 0, 41, 33));
    }
  }
}

TEST_F(MainWinTest, ShrinkingBelowTheWorkableSizeStopsAtTheMinimumWithoutAWarning) {
  zv::Form1* f = form();
  f->show();
  // 300 x 40 is below the minimum; the window must clamp quietly, with no message and no beep.
  f->resize(300, 40);
  EXPECT_GE(f->height(), zv::Form1::minimumArea().height());
  EXPECT_GE(f->width(), zv::Form1::minimumArea().width());
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(sp->beeps, 0);
  EXPECT_GT(zvtest::Child<QTableWidget>(f, "Grid")->height(), 0);
  // At the clamped size the grid must still hold at least three rows.
  EXPECT_GE(zv::TableView::TableRowCount(zvtest::Child<QTableWidget>(f, "Grid")->height(), zv::TableView::kGridHeaderHeight), 3) << "two card rows and a spare";
}

TEST_F(MainWinTest, ClosingTheMainWindowClosesTheOthersAndDeletesTheAnswers) {
  const QString db = tempPath(QStringLiteral("db"));
  QDir().mkpath(db);
  // The answers file holds only a line break, the way the report window's OK leaves it.
  WriteBytes(db + QStringLiteral("/Answers.txt"), "\r\n");  // as the report window's OK leaves it
  M.setDbPath(db);
  zv::Form1* f = form();
  f->show();
  QWidget other;
  other.show();
  // Closing the main window must also close the unrelated top-level widget and delete the answers
  // file from the database folder.
  f->close();
  EXPECT_FALSE(other.isVisible());
  EXPECT_FALSE(QFile::exists(db + QStringLiteral("/Answers.txt")));
}

TEST_F(MainWinTest, SharedRoutinesOfStartUp) {
  zv::ShellOpen(QStringLiteral("/some/guide.pdf"));
  EXPECT_EQ(sp->opened, QStringList{QStringLiteral("/some/guide.pdf")});
  sp->documents = QStringLiteral("/home/pupil/Documents/");
  // Folder id 5 gives the documents path set on sp; an unknown id gives an empty string.
  EXPECT_EQ(zv::GetSpecialFolderPath(5), QStringLiteral("/home/pupil/Documents/"));
  EXPECT_TRUE(zv::GetSpecialFolderPath(9999).isEmpty());
  QWidget w;
  w.show();
  // In Qt, changing window flags can hide a widget, so the visibility checks show that SetTopMost
  // leaves it shown both ways.
  zv::SetTopMost(&w, true);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.isVisible());
  zv::SetTopMost(&w, false);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace zvtest
