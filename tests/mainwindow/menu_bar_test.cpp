// The drawn menu bar: the menu table, opening and closing the panel, the
// frame around the titles, the highlighted row and the greyed rows.
#include <QApplication>
#include <QDialog>
#include <QSet>

#include <functional>

#include "board/windowstate.h"
#include "mainwindow/commands.h"
#include "mainwindow/menus_fixture.h"
#include "mainwindow/startup.h"

using zvtest::MenusTest;
using zvtest::SelectBoxOf;

namespace {

// Whether a grabbed caption holds text drawn in pure black (an enabled caption).
bool HasBlackText(QWidget* w) {
  const QImage img = w->grab().toImage();
  // A single pure-black pixel counts as enabled text. The exact comparison means anti-aliased text
  // with no pure-black pixel reads as greyed.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(Qt::black)) return true;
  return false;
}

// Whether a grabbed caption holds text drawn in a colour (navy, say) rather
// than in the greyed look; `drawn` tells whether it holds any text at all.
bool HasColouredText(QWidget* w, bool* drawn) {
  const QImage img = w->grab().toImage();
  // The top-left pixel is taken as the background. Any pixel that differs from it means some text
  // was drawn.
  const QColor ground = img.pixelColor(0, 0);
  bool coloured = false;
  *drawn = false;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c != ground) *drawn = true;
      // A pixel is "coloured" when its blue exceeds both red and green by more than 40. For navy
      // (0,0,128) that gives 128 − 0 = 128 > 40, so it counts, while a grey such as (128,128,128)
      // gives 0 and does not.
      if (c.blue() - std::max(c.red(), c.green()) > 40) coloured = true;
    }
  return coloured;
}

// mapTo expects `in` to be an ancestor of w. The result is w's centre in `in`'s coordinates, ready
// for clicks and moves sent to the window.
QPoint CentreOf(QWidget* w, QWidget* in) { return w->mapTo(in, w->rect().center()); }

// A click delivered through the window, so it reaches whatever lies at that point.
void ClickAt(QWidget* window, QPoint p) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, p); }

}  // namespace

TEST_F(MenusTest, InitMenusFillsTheTableAndShowMenuShowsEachColumn) {
  const QStringList file{"New", "Open...", "Print...", "Exit"};
  const QStringList card{"Add Card...", "Delete Card", "Design Cards...", "Arrange Cards...", "Find..."};
  const QStringList data{"Sort...", "Group...", "Make Graph...", "Report...", "Statistics..."};
  const QStringList help{"Help"};
  const QList<QStringList> columns{file, card, data, help};
  // Panel heights for File, Card, Data and Help, with four, five, five and one rows.
  const int heights[] = {217, 275, 275, 53};
  const int panelLeft[] = {3, 67, 139, 207};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    // menuLast is the index of the last filled row, so it equals the row count minus one.
    EXPECT_EQ(zv::menuLast(c), columns[c].size() - 1);
    for (int r = 0; r < columns[c].size(); ++r) {
      EXPECT_EQ(zv::menuText(c, r), columns[c][r]);
      EXPECT_TRUE(zv::W().menuState.shown(zv::CommandAt(c, r)->id));
    }
    // PlaceMenuUnder moves the panel under column c's title, so its left edge is the matching
    // panelLeft value at y 30.
    form->PlaceMenuUnder(c);
    form->ShowMenu(c);
    EXPECT_EQ(zv::W().openMenu, c);
    EXPECT_TRUE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
    EXPECT_EQ(zvtest::Child<QFrame>(form, "MenuHolder")->geometry(), QRect(panelLeft[c], 30, 209, heights[c]));
    for (int r = 0; r < columns[c].size(); ++r) {
      EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuCaption", r)->text(), columns[c][r]);
      EXPECT_TRUE(zvtest::Child<zv::MenuLabel>(form, "menuCaption", r)->isEnabled());
      EXPECT_FALSE(zvtest::Child<zv::MenuLabel>(form, "menuPic", r)->pixmap().isNull()) << "icon of row " << r;
    }
  }
  // The table has more rows and columns than are filled; File's rows 4..8 and all of column 4 hold
  // empty text.
  for (int r = 4; r < 9; ++r) EXPECT_TRUE(zv::menuText(0, r).isEmpty());
  EXPECT_TRUE(zv::menuText(4, 0).isEmpty());
  // Every command on the bar has a picture; each caption names one command.
  QSet<QString> captions;
  for (const zv::Command& c : zv::Commands()) {
    // Only commands placed on the bar must have an icon; those at kNoPlace may have none.
    EXPECT_TRUE(c.column == zv::kNoPlace || c.icon >= 0) << c.caption;
    EXPECT_FALSE(captions.contains(QString::fromLatin1(c.caption))) << c.caption;
    captions << QString::fromLatin1(c.caption);
  }
}

TEST_F(MenusTest, OnlyTheStateShowEnablesARowAndOthersAreGreyed) {
  using zv::CommandId;
  using zv::MenuState;
  // Only Show leaves a caption enabled. Print at IfSelect and Open and Exit at DontShow are all
  // greyed, while New keeps its default and stays enabled.
  zv::W().menuState.set(CommandId::Print, MenuState::IfSelect);
  zv::W().menuState.set(CommandId::Open, MenuState::DontShow);
  zv::W().menuState.set(CommandId::Exit, MenuState::DontShow);
  form->PlaceMenuUnder(0);
  form->ShowMenu(0);
  EXPECT_TRUE(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 0)->isEnabled());
  EXPECT_FALSE(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 1)->isEnabled());
  EXPECT_FALSE(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 2)->isEnabled());
  EXPECT_FALSE(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 3)->isEnabled());
  // Still listed, but drawn greyed; the icon and strip stay enabled.
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 2)->text(), "Print...");
  EXPECT_TRUE(HasBlackText(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 0)));
  EXPECT_FALSE(HasBlackText(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 2)));
  // Greyed, whatever colour the panel gives its text.
  bool drawn = false;
  EXPECT_FALSE(HasColouredText(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 2), &drawn));
  // `drawn` proves the caption holds text, so the false colour result does not come from a blank
  // image.
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(zvtest::Child<zv::MenuLabel>(form, "menuPic", 2)->isEnabled());
  EXPECT_TRUE(zvtest::Child<zv::MenuLabel>(form, "menuHighlight", 2)->isEnabled());
  // Reopening with the state back to "Show" enables it again.
  zv::W().menuState.set(CommandId::Print, MenuState::Show);
  form->ShowMenu(0);
  EXPECT_TRUE(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 2)->isEnabled());
}

TEST_F(MenusTest, TitleClicksOpenSwitchAndCloseThePanel) {
  // Card's title is disabled before a database opens, so it is enabled by hand here.
  // ShowSelectBox(0) shows the outline that the checks further down expect to survive the close.
  zvtest::Child<zv::MenuLabel>(form, "MenuTop", 1)->setEnabled(true);
  form->ShowSelectBox(0);
  form->MenuTop_Click(0);
  EXPECT_EQ(zv::W().openMenu, 0);
  EXPECT_EQ(zvtest::Child<QFrame>(form, "MenuHolder")->pos(), QPoint(3, 30));
  form->MenuTop_Click(1);
  EXPECT_EQ(zv::W().openMenu, 1);
  EXPECT_EQ(zvtest::Child<QFrame>(form, "MenuHolder")->pos(), QPoint(67, 30));
  // The table's spare column has no title on the bar: the panel is not moved.
  form->PlaceMenuUnder(4);
  EXPECT_EQ(zvtest::Child<QFrame>(form, "MenuHolder")->pos(), QPoint(67, 30));
  // The open title again: closed, the selection outline stays.
  form->MenuTop_Click(1);
  EXPECT_EQ(zv::W().openMenu, -1);
  EXPECT_FALSE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  EXPECT_TRUE(SelectBoxOf(form)->isVisible());

  // With the mouse: a closed bar opens on the clicked title.
  ClickAt(form, CentreOf(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 3), form));
  EXPECT_EQ(zv::W().openMenu, 3);
  // Moving onto another title already opens that column, so a click on it closes it.
  ClickAt(form, CentreOf(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 1), form));
  EXPECT_EQ(zv::W().openMenu, -1);
  EXPECT_FALSE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  // The background: closed and the outline hidden.
  ClickAt(form, CentreOf(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 0), form));
  EXPECT_EQ(zv::W().openMenu, 0);
  // (600, 500) lies on the window's background, away from the titles and the panel.
  ClickAt(form, QPoint(600, 500));
  EXPECT_EQ(zv::W().openMenu, -1);
  EXPECT_FALSE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  EXPECT_FALSE(SelectBoxOf(form)->isVisible());
}

TEST_F(MenusTest, ADisabledTitleActsAsTheBackground) {
  // Before a database is open "Card" and "Data" cannot be opened.
  EXPECT_FALSE(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 1)->isEnabled());
  EXPECT_FALSE(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 2)->isEnabled());
  ClickAt(form, CentreOf(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 0), form));
  ASSERT_EQ(zv::W().openMenu, 0);
  form->ShowSelectBox(0);
  // A disabled title is treated like the background: the panel closes and the outline is hidden.
  ClickAt(form, CentreOf(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 2), form));
  EXPECT_EQ(zv::W().openMenu, -1);
  EXPECT_FALSE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  EXPECT_FALSE(SelectBoxOf(form)->isVisible());
}

TEST_F(MenusTest, HoverFramesTheTitleAndMovesAnOpenPanel) {
  zvtest::Child<zv::MenuLabel>(form, "MenuTop", 2)->setEnabled(true);
  // Closed: only the frame moves.
  QTest::mouseMove(form, CentreOf(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 3), form));
  // Title 3's frame starts at x 207 and is 68 wide. The right line sits at 207 + 68 − 1 = 274, and
  // the bottom line at 3 + 28 − 1 = 30.
  EXPECT_EQ(zvtest::Child<QWidget>(form, "ShadowTop")->geometry(), QRect(207, 3, 68, 1));
  EXPECT_EQ(zvtest::Child<QWidget>(form, "ShadowLeft")->geometry(), QRect(207, 3, 1, 28));
  EXPECT_EQ(zvtest::Child<QWidget>(form, "ShadowBot")->geometry(), QRect(207, 30, 68, 1));
  EXPECT_EQ(zvtest::Child<QWidget>(form, "ShadowRight")->geometry(), QRect(274, 3, 1, 28));
  EXPECT_TRUE(zvtest::Child<QWidget>(form, "ShadowTop")->isVisible());
  EXPECT_EQ(zv::W().openMenu, -1);
  EXPECT_FALSE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());

  form->MenuTop_Click(0);
  // Row 1 is highlighted first, so the switch back to File can be seen to clear it.
  form->menuRow_MouseMove(1);
  QTest::mouseMove(form, CentreOf(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 2), form));
  EXPECT_EQ(zv::W().openMenu, 2);
  EXPECT_EQ(zvtest::Child<QFrame>(form, "MenuHolder")->pos(), QPoint(139, 30));
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 0)->text(), "Sort...");
  // Back onto "File": re-filled, the highlight cleared, row 4 left below the edge.
  form->MenuTop_MouseMove(0);
  EXPECT_EQ(zv::W().openMenu, 0);
  // File's four rows give a height of 217. The fifth caption keeps Data's text but lies at or
  // below that height, so it is clipped out of view.
  EXPECT_EQ(zvtest::Child<QFrame>(form, "MenuHolder")->height(), 217);
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 4)->text(), "Statistics...");
  EXPECT_GE(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 4)->y(), zvtest::Child<QFrame>(form, "MenuHolder")->height());
  const QColor back = zvtest::Child<QFrame>(form, "MenuHolder")->palette().color(QPalette::Window);
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuHighlight", 1)->palette().color(QPalette::Window), back);
}

TEST_F(MenusTest, RowHoverHighlightsOneRow) {
  form->MenuTop_Click(0);
  form->menuRow_MouseMove(2);
  const QColor navy(0, 0, 128);
  const QColor back = zvtest::Child<QFrame>(form, "MenuHolder")->palette().color(QPalette::Window);
  // The hovered row gets a navy strip and a white caption. Moving onto row 1's icon moves the
  // highlight there and gives row 2 back its background and black text.
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuHighlight", 2)->palette().color(QPalette::Window), navy);
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 2)->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
  QTest::mouseMove(form, CentreOf(zvtest::Child<zv::MenuLabel>(form, "menuPic", 1), form));
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuHighlight", 1)->palette().color(QPalette::Window), navy);
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuHighlight", 2)->palette().color(QPalette::Window), back);
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 2)->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
}

TEST_F(MenusTest, OpeningADatabaseEnablesTheTitles) {
  // All four titles are enabled, and Print becomes shown; setMenuTitleEnabled can then grey one
  // title again.
  form->EnableDatabaseCommands();
  for (int t = 0; t < 4; ++t) EXPECT_TRUE(zvtest::Child<zv::MenuLabel>(form, "MenuTop", t)->isEnabled()) << t;
  EXPECT_TRUE(zv::W().menuState.shown(zv::CommandId::Print));
  form->setMenuTitleEnabled(2, false);
  EXPECT_FALSE(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 2)->isEnabled());
}

TEST_F(MenusTest, StartUpFramesFileAndGreysPrint) {
  zv::InitScreenMetrics();
  EXPECT_EQ(zvtest::Child<QWidget>(form, "ShadowTop")->geometry(), QRect(3, 3, 60, 1)) << "framed as the window is created";
  // ShadowTop is moved away on purpose, so that the later check can show InitDefaults does not
  // reposition the frame.
  zvtest::Child<QWidget>(form, "ShadowTop")->setGeometry(0, 0, 1, 1);
  zv::InitDefaults();
  // InitDefaults sets Print to IfSelect, so Print is listed but greyed, while Open stays enabled.
  EXPECT_EQ(zv::W().menuState.state(zv::CommandId::Print), zv::MenuState::IfSelect);
  EXPECT_TRUE(zv::W().menuState.shown(zv::CommandId::Open));
  form->PlaceMenuUnder(0);
  form->ShowMenu(0);
  EXPECT_EQ(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 2)->text(), "Print...");
  EXPECT_FALSE(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 2)->isEnabled());
  EXPECT_TRUE(zvtest::Child<zv::MenuLabel>(form, "menuCaption", 1)->isEnabled());
  form->CloseMenu();
  EXPECT_EQ(zvtest::Child<QWidget>(form, "ShadowTop")->geometry(), QRect(0, 0, 1, 1)) << "defaults leave the frame alone";
  EXPECT_FALSE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  EXPECT_EQ(zv::W().openMenu, -1);
}

TEST_F(MenusTest, ATitleIsFramedOnlyWhileItsPanelIsOpenOrTheMouseIsOverIt) {
  for (int t = 0; t < 4; ++t) zvtest::Child<zv::MenuLabel>(form, "MenuTop", t)->setEnabled(true);
  // Commands run nothing here but are still taken as commands.
  zv::menuEntryPoints().SortCommand = [] {};
  zv::menuEntryPoints().ShowHelp = [] {};
  auto framed = [this] {
    bool shown = true;
    for (const char* line : {"ShadowTop", "ShadowLeft", "ShadowBot", "ShadowRight"})
      shown = shown && zvtest::Child<QWidget>(form, QString::fromLatin1(line))->isVisible();
    return shown;
  };
  struct Case {
    const char* how;
    int title;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"a Data command", 2, [this] { form->menuRow_Click(0); }},
      {"a Help command", 3, [this] { form->menuRow_Click(0); }},
      {"Esc", 2, [this] { QTest::keyClick(form, Qt::Key_Escape); }},
      {"a click on the background", 3, [this] { ClickAt(form, QPoint(600, 500)); }},
      {"its title clicked again", 2, [this] { form->MenuTop_Click(2); }},
      {"a dialog opening over the window",
       2,
       [this] {
         // A modal dialog over the window takes it over. Processing events lets the menu react
         // before the dialog is hidden.
         QDialog dialog(form);
         dialog.setModal(true);
         dialog.show();
         QCoreApplication::processEvents();
         dialog.hide();
       }},
      {"another window taking the keyboard",
       3,
       [this] {
         QWidget other;
         other.show();
         // Another window becomes active and events are processed before the form is made active
         // again, so the menu sees the loss of focus.
         QApplication::setActiveWindow(&other);
         QCoreApplication::processEvents();
         QApplication::setActiveWindow(form);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case starts from a closed panel and an active window, so no case depends on the one
    // before.
    form->CloseMenu();
    form->activateWindow();
    QApplication::setActiveWindow(form);
    // The hover frames the title first, and the click then opens its panel.
    form->MenuTop_MouseMove(c.title);
    form->MenuTop_Click(c.title);
    ASSERT_EQ(zv::W().openMenu, c.title);
    ASSERT_TRUE(framed());
    c.close();
    EXPECT_EQ(zv::W().openMenu, -1);
    EXPECT_FALSE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
    EXPECT_FALSE(framed());
  }
  // Without an open panel the frame follows the mouse over the titles only.
  form->MenuTop_MouseMove(1);
  EXPECT_TRUE(framed());
  QEvent leave(QEvent::Leave);
  // With no panel open, a Leave event on the title is enough to remove the frame.
  QCoreApplication::sendEvent(zvtest::Child<zv::MenuLabel>(form, "MenuTop", 1), &leave);
  EXPECT_FALSE(framed());
}
