// The card board and its overlay layer: what the arranging and printing code
// sees of the main window.
#include <QLabel>

#include "board/cardboard.h"
#include "board/overlaylayer.h"
#include "board/windowstate.h"
#include "mainwindow/mainwindow_support.h"

using zvtest::CardBox;

namespace {

using zv::CardBoard;
using zv::OverlayLayer;
using Title = OverlayLayer::Title;
using Part = OverlayLayer::VennPart;

// Adds nothing to the main-window fixture; each case reaches the board through the window that
// form() returns.
class CardBoardTest : public zvtest::MainWinTest {};

// The board must be the single instance the window owns, and card numbers -1 and kCardSlots, just
// outside the slots, must be ignored by every call.
TEST_F(CardBoardTest, MovesShowsAndReadsBackCardsAndIgnoresNumbersOutOfRange) {
  zv::Form1* f = form();
  CardBoard& board = f->board();
  EXPECT_EQ(&CardBoard::instance(), &board);
  EXPECT_EQ(CardBoard::mainWindow(), f);
  // place() keeps the fractional position 10.75, 20.5 exactly, while the image widget stands at
  // the truncated whole pixels (10, 20).
  board.move(3, 10.75, 20.5);
  EXPECT_EQ(board.place(3), QRectF(10.75, 20.5, CardBox(f, 3)->width(), CardBox(f, 3)->height()));
  EXPECT_EQ(CardBox(f, 3)->pos(), QPoint(10, 20));
  board.setShown(3, true);
  EXPECT_TRUE(board.isShown(3));
  board.setShown(3, false);
  EXPECT_FALSE(board.isShown(3));
  // Each call on an out-of-range number must change nothing and read back an empty rectangle, not
  // shown and a null picture.
  for (int card : {-1, zv::kCardSlots}) {
    board.move(card, 5, 5);
    board.setShown(card, true);
    board.bringToFront(card);
    EXPECT_EQ(board.place(card), QRectF()) << card;
    EXPECT_FALSE(board.isShown(card)) << card;
    EXPECT_TRUE(board.picture(card).isNull()) << card;
  }
  // Once the window is destroyed, both existing() and mainWindow() read null, so arranging or
  // printing code can test for a board before using it.
  f->destroyInstance();
  EXPECT_EQ(CardBoard::existing(), nullptr);
  EXPECT_EQ(CardBoard::mainWindow(), nullptr);
}

TEST_F(CardBoardTest, OverlaysShowReadBackAndClear) {
  zv::Form1* f = form();
  OverlayLayer& overlays = f->board().overlays();
  overlays.showGroupLabel(1, QStringLiteral("black"), QRect(0, 500, 200, OverlayLayer::kGroupLabelHeight));
  overlays.showGroupLabel(0, QStringLiteral("Other"), QRect(200, 500, 200, OverlayLayer::kGroupLabelHeight));
  // Ties card 7 to label 1; label 2 is never tied, so it reads 0.
  overlays.setGroupLabelCard(1, 7);
  EXPECT_TRUE(overlays.groupLabelShown(1));
  EXPECT_EQ(overlays.groupLabelText(1), QStringLiteral("black"));
  EXPECT_EQ(overlays.groupLabelPlace(0), QRect(200, 500, 200, 18));
  EXPECT_TRUE(overlays.groupLabelFont(1).bold());
  EXPECT_EQ(overlays.groupLabelCard(1), 7);
  EXPECT_EQ(overlays.groupLabelCard(2), 0);
  EXPECT_TRUE(zvtest::Child<QLabel>(f, "GroupLabel", 1)->property("Tag").isNull()) << "no widget tags";

  // A title that is given text and moved stays hidden until showTitle() is called.
  overlays.setTitle(Title::Search, QStringLiteral("Search for: Colour is black"), f->board().areaWidth());
  overlays.moveTitle(Title::Search, QPoint(30, 48));
  EXPECT_FALSE(overlays.titleShown(Title::Search));
  overlays.showTitle(Title::Search);
  EXPECT_TRUE(overlays.titleShown(Title::Search));
  EXPECT_EQ(overlays.titlePlace(Title::Search).topLeft(), QPoint(30, 48));
  EXPECT_TRUE(overlays.titleFont(Title::Search).underline());

  EXPECT_FALSE(overlays.vennShown());
  // Before placeVenn() the box reads back its design rectangle (8, 44, 100, 100).
  EXPECT_EQ(overlays.vennPlace(Part::Box), QRect(8, 44, 100, 100)) << "made at its design place";
  overlays.placeVenn(Part::LeftCircle, QRect(50, 120, 300, 300));
  overlays.showVenn();
  EXPECT_TRUE(overlays.vennShown());
  EXPECT_EQ(overlays.vennPlace(Part::LeftCircle), QRect(50, 120, 300, 300));

  // With one group set, clearOverlays() hides labels 0 and 1 and puts back the text "Group Label",
  // but keeps the card number tied to each label.
  zv::W().numGroups = 1;
  f->board().clearOverlays();
  EXPECT_FALSE(overlays.groupLabelShown(0));
  EXPECT_FALSE(overlays.groupLabelShown(1));
  EXPECT_EQ(overlays.groupLabelText(1), QStringLiteral("Group Label"));
  EXPECT_EQ(overlays.groupLabelCard(1), 7) << "the card numbers stay for the screen print";
  EXPECT_FALSE(overlays.titleShown(Title::Search));
  EXPECT_FALSE(overlays.vennShown());
}

// Every case starts from the state of a program just loaded: the window state
// and the card picture buffer as well as the model.
class FreshStateTest : public zvtest::ZvTest {};

// Every field is first set away from its start value, so each check below shows that
// ResetWindowState() put that field back.
TEST_F(FreshStateTest, ResetsTheWindowStateAndTheCardPictureBuffer) {
  zv::W().currentCard = 7;
  zv::W().openMenu = 2;
  zv::W().arrangementRunning = true;
  zv::W().menuState.set(zv::CommandId::Print, zv::MenuState::Show);
  zv::W().cardPlaced[3] = true;
  // A red picture at full picture size can never equal the blank picture, so the last check proves
  // the shared buffer was reset.
  QImage red(zv::kPictureWidth, zv::kPictureHeight, QImage::Format_RGB32);
  red.fill(Qt::red);
  CardBoard::setCardPicture(red);
  zv::ResetWindowState();
  EXPECT_EQ(zv::W().currentCard, 0);
  EXPECT_EQ(zv::W().openMenu, -1);
  EXPECT_FALSE(zv::W().arrangementRunning);
  EXPECT_EQ(zv::W().menuState.state(zv::CommandId::Print), zv::MenuState::DontShow);
  EXPECT_FALSE(zv::W().cardPlaced[3]);
  EXPECT_EQ(CardBoard::cardPicture(), zv::BlankCardPicture());
}

}  // namespace
