// Handling card images with the mouse: selecting, dragging, cursors, sounds
// and the double-click.
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "board/windowstate.h"
#include "database/dbfiles.h"
#include "editing/editcard.h"
#include "mainwindow/menus_fixture.h"

using zvtest::CardBox;
using zvtest::MenusTest;
using zvtest::SelectBoxOf;
using Cursor = zv::Form1::CardCursor;

namespace {

class CardHandlingTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    PutCards({"Tiger", "Rex", "Henrietta"});
    // Card 1 has a sound (named in capitals, as from Windows), the others have none.
    zvtest::WriteBytes(SoundOf(1), "RIFF");
    zv::ListCardFiles();  // the folder as the window's reading of it lists it
  }
  QString SoundOf(int card) { return tempPath() + "/" + M().cardName(card) + ".SND"; }

  // A drag by (dx, dy) pixels, reported as the image reports it: the mouse
  // position inside the image that moves.
  void Drag(int card, int button, double grabX, double grabY, double dx, double dy) {
    form->box_MouseDown(card, button, 0, grabX, grabY);
    form->box_MouseMove(card, button, 0, grabX + dx * 15, grabY + dy * 15);
    form->box_MouseUp(card, button, 0, grabX, grabY);
  }
};

}  // namespace

TEST_F(CardHandlingTest, PressingSelectsAndReleasingStoresTheUnchangedPlace) {
  form->box_MouseDown(2, 1, 0, 150, 120);
  EXPECT_EQ(zv::W().currentCard, 2);
  EXPECT_EQ(zv::W().dragX, 150);
  EXPECT_EQ(zv::W().dragY, 120);
  EXPECT_TRUE(SelectBoxOf(form)->isVisible());
  EXPECT_EQ(SelectBoxOf(form)->geometry(), QRect(198, 98, 84, 64));
  form->box_MouseUp(2, 1, 0, 150, 120);
  EXPECT_EQ(M().cardData(2, 0), "02000100");
  EXPECT_EQ(CardBox(form, 2)->left(), 200);
}

// A card only clicked keeps the place stored for it: reading the cards again
// leaves a shown card where it stands, also when another pupil has moved it
// since, and a click (a double-click's first) must not put it back. A drag
// stores where the card is let go.
TEST_F(CardHandlingTest, AClickKeepsTheStoredPlaceAndADragStoresTheNewOne) {
  M().setCardData(2, 0, "05000300");  // where the card file now has it; the image stands at (200, 100)
  form->box_MouseDown(2, 1, 0, 150, 120);
  form->box_MouseUp(2, 1, 0, 150, 120);
  EXPECT_EQ(M().cardData(2, 0), "05000300");
  EXPECT_EQ(CardBox(form, 2)->left(), 200);
  Drag(2, 1, 150, 120, 10, 0);
  EXPECT_EQ(M().cardData(2, 0), "02100100");
}

TEST_F(CardHandlingTest, DraggingKeepsTheGrabPointUnderTheMouse) {
  form->box_MouseDown(1, 1, 0, 300, 150);
  // The mouse moves 35 pixels right and 12.5 down: inside the image it is there now.
  form->box_MouseMove(1, 1, 0, 300 + 35 * 15, 150 + 12.5 * 15);
  EXPECT_DOUBLE_EQ(CardBox(form, 1)->left(), 135);
  EXPECT_DOUBLE_EQ(CardBox(form, 1)->top(), 112.5);
  EXPECT_EQ(zv::W().dragX, 300);
  EXPECT_EQ(SelectBoxOf(form)->geometry().topLeft(), QPoint(133, 110));
  // Moving over it without a button moves nothing.
  form->box_MouseMove(1, 0, 0, 900, 900);
  EXPECT_DOUBLE_EQ(CardBox(form, 1)->left(), 135);
  // While dragged the card follows the mouse past the edge.
  form->box_MouseMove(1, 1, 0, 300 - 150 * 15, 150);
  EXPECT_DOUBLE_EQ(CardBox(form, 1)->left(), -15);
}

TEST_F(CardHandlingTest, ACardLetGoPastTheCardAreasEdgeIsKeptInside) {
  const zv::CardImage* b = CardBox(form, 1);
  const double right = form->width() - b->width(), bottom = form->height() - b->height();
  const struct {
    double left, top;  // where the drag leaves the card
    double keptLeft, keptTop;
  } cases[] = {
      {-15, 112.5, 0, 112.5},       {-900, -900, 0, 35},       {900, 2000, right, bottom},
      {300, 10, 300, 35},           {right + 1, 200, right, 200}, {120.5, 200.5, 120.5, 200.5},
  };
  for (const auto& c : cases) {
    CardBox(form, 1)->setPos(100, 100);
    Drag(1, 1, 0, 0, c.left - 100, c.top - 100);
    EXPECT_DOUBLE_EQ(b->left(), c.keptLeft) << c.left << "," << c.top;
    EXPECT_DOUBLE_EQ(b->top(), c.keptTop) << c.left << "," << c.top;
    auto pad = [](double v) { return QString::number(int(v)).rightJustified(4, '0'); };
    EXPECT_EQ(M().cardData(1, 0), pad(c.keptLeft) + pad(c.keptTop));
  }
}

TEST_F(CardHandlingTest, ARealMouseDragMovesTheCard) {
  QWindow* win = form->windowHandle();
  const QPoint grab(210, 110);  // 10, 10 inside card 2
  QTest::mousePress(win, Qt::LeftButton, {}, grab);
  QTest::mouseMove(win, grab + QPoint(40, 30));
  QTest::mouseMove(win, grab + QPoint(60, 50));
  QTest::mouseRelease(win, Qt::LeftButton, {}, grab + QPoint(60, 50));
  EXPECT_EQ(zv::W().currentCard, 2);
  EXPECT_DOUBLE_EQ(CardBox(form, 2)->left(), 260);
  EXPECT_DOUBLE_EQ(CardBox(form, 2)->top(), 150);
  EXPECT_EQ(M().cardData(2, 0), "02600150");
}

TEST_F(CardHandlingTest, CursorsShowTheArrowUntilTheFirstPress) {
  // Hovering a card with a sound before it was ever pressed: the arrow.
  form->box_MouseMove(1, 0, 0, 10, 10);
  EXPECT_EQ(form->cardCursor(1), Cursor::Arrow);
  EXPECT_FALSE(CardBox(form, 1)->testAttribute(Qt::WA_SetCursor));
  form->box_MouseDown(1, 1, 0, 10, 10);
  EXPECT_EQ(form->cardCursor(1), Cursor::GrabHand);
  EXPECT_EQ(CardBox(form, 1)->cursor().shape(), Qt::BitmapCursor);
  form->box_MouseMove(1, 1, 0, 10, 10);  // during its drag too
  EXPECT_EQ(form->cardCursor(1), Cursor::SoundHand);
  form->box_MouseUp(1, 1, 0, 10, 10);
  EXPECT_EQ(form->cardCursor(1), Cursor::OpenHand);
  form->box_MouseMove(1, 0, 0, 12, 12);
  EXPECT_EQ(form->cardCursor(1), Cursor::SoundHand);

  // Without a sound file the cursor stays as the last press or release left it.
  form->box_MouseDown(2, 1, 0, 10, 10);
  form->box_MouseMove(2, 1, 0, 10, 10);
  EXPECT_EQ(form->cardCursor(2), Cursor::GrabHand);
  form->box_MouseUp(2, 1, 0, 10, 10);
  form->box_MouseMove(2, 0, 0, 10, 10);
  EXPECT_EQ(form->cardCursor(2), Cursor::OpenHand);
  EXPECT_EQ(form->cardCursor(3), Cursor::Arrow);
}

// A move runs for every movement of the mouse over a card: it looks for the
// card's sound without listing the folder, however many files it holds. A
// sound another pupil added since the folder was read is played at once, and
// shows on the cursor from the next reading on.
TEST_F(CardHandlingTest, AMoveOverACardListsNoFolderAndANewSoundIsStillPlayed) {
  for (int k = 0; k < 300; ++k) zvtest::WriteBytes(tempPath() + QStringLiteral("/sheet%1.txt").arg(k), "x");
  zv::ListCardFiles();
  for (int card : {1, 2, 3}) form->box_MouseDown(card, 1, 0, 10, 10), form->box_MouseUp(card, 1, 0, 10, 10);
  zvtest::FolderOpens opens(tempPath());
  const QString late = tempPath() + "/" + M().cardName(2).toLower() + ".SND";
  zvtest::WriteBytes(late, "RIFF");
  for (int move = 0; move < 60; ++move)
    for (int card : {1, 2, 3}) form->box_MouseMove(card, 0, 0, 10 + move % 7, 10);
  EXPECT_EQ(opens.count(), 0);
  EXPECT_EQ(form->cardCursor(1), Cursor::SoundHand);
  EXPECT_EQ(form->cardCursor(2), Cursor::OpenHand);
  EXPECT_EQ(form->cardCursor(3), Cursor::OpenHand);
  sp->soundsPlayed.clear();
  Drag(2, 2, 30, 30, 0, 0);
  EXPECT_EQ(sp->soundsPlayed, QStringList{late});
  zv::ListCardFiles();
  form->box_MouseMove(2, 0, 0, 10, 10);
  EXPECT_EQ(form->cardCursor(2), Cursor::SoundHand);
}

TEST_F(CardHandlingTest, TheRightButtonPlaysTheCardsSoundOnRelease) {
  struct Case {
    int card, button;
    bool plays;
  };
  const Case cases[] = {{1, 2, true}, {1, 4, false}, {1, 1, false}, {2, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    sp->soundsPlayed.clear();
    const double left = CardBox(form, c.card)->left();
    Drag(c.card, c.button, 30, 30, 5, 0);
    EXPECT_DOUBLE_EQ(CardBox(form, c.card)->left(), left + 5);  // every button drags
    EXPECT_EQ(zv::W().currentCard, c.card);
    EXPECT_EQ(sp->soundsPlayed, c.plays ? QStringList{SoundOf(1)} : QStringList{});
  }
  EXPECT_TRUE(sp->messages.isEmpty());
  EXPECT_EQ(sp->beeps, 0);
}

TEST_F(CardHandlingTest, PlayCardSoundPlaysOnlyAnExistingFile) {
  form->PlayCardSound(1);
  form->PlayCardSound(3);
  EXPECT_EQ(sp->soundsPlayed, QStringList{SoundOf(1)});
  // A link (even to a real sound) or a FIFO in a card sound's place is not played.
  ASSERT_EQ(::symlink(QFile::encodeName(SoundOf(1)).constData(), QFile::encodeName(SoundOf(2)).constData()), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(SoundOf(3)).constData(), 0600), 0);
  form->PlayCardSound(2);
  form->PlayCardSound(3);
  EXPECT_EQ(sp->soundsPlayed, QStringList{SoundOf(1)});
}

TEST_F(CardHandlingTest, TheSoundComesAfterTheBinQuestion) {
  form->ShowDeleteBin();
  CardBox(form, 1)->setPos(zvtest::Child<zv::PictureArea>(form, "BigBin")->x() - 10, zvtest::Child<zv::PictureArea>(form, "BigBin")->y());
  int soundsAtQuestion = -1;
  QTimer answer;
  answer.setSingleShot(true);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    soundsAtQuestion = int(sp->soundsPlayed.size());
    zv::warnForm::existing()->NoBut_Click();
  });
  answer.start(0);
  form->box_MouseDown(1, 2, 0, 30, 30);
  form->box_MouseUp(1, 2, 0, 30, 30);
  answer.stop();
  EXPECT_EQ(soundsAtQuestion, 0);
  EXPECT_EQ(sp->soundsPlayed, QStringList{SoundOf(1)});
}

TEST_F(CardHandlingTest, DoubleClickSwitchesRefreshOffAndOpensTheEditor) {
  zvtest::Child<QTimer>(form, "refreshTimer")->start();
  bool editorOpened = false, refreshOffThen = false;
  QTimer cancel;
  cancel.setSingleShot(true);
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    zv::editCard* e = zv::editCard::existing();
    if (!e || !e->isVisible()) return;
    editorOpened = true;
    refreshOffThen = !zvtest::Child<QTimer>(form, "refreshTimer")->isActive();
    e->NoBut_Click();
  });
  cancel.start(0);
  form->box_DblClick(2);
  cancel.stop();
  EXPECT_TRUE(editorOpened);
  EXPECT_TRUE(refreshOffThen);
  EXPECT_EQ(zv::W().currentCard, 2);
}

TEST_F(CardHandlingTest, CardsStayStillWhileAnArrangementGlides) {
  zv::W().arrangementRunning = true;
  zvtest::Child<QTimer>(form, "refreshTimer")->start();
  zv::W().currentCard = 3;
  Drag(1, 2, 30, 30, 20, 20);
  form->box_DblClick(1);
  EXPECT_EQ(zv::W().currentCard, 3);
  EXPECT_DOUBLE_EQ(CardBox(form, 1)->left(), 100);
  EXPECT_TRUE(M().cardData(1, 0).isEmpty());
  EXPECT_TRUE(sp->soundsPlayed.isEmpty());
  EXPECT_TRUE(zvtest::Child<QTimer>(form, "refreshTimer")->isActive());
}

TEST_F(CardHandlingTest, AMovedCardComesInFrontOfCardsOnlyNotOfTheBinOrMenu) {
  form->ShowDeleteBin();
  form->MenuTop_Click(0);
  CardBox(form, 2)->setPos(400, 400);
  CardBox(form, 3)->setPos(420, 410);
  ASSERT_EQ(form->childAt(430, 420), CardBox(form, 3));
  form->box_MouseDown(2, 1, 0, 15, 15);
  form->box_MouseMove(2, 0, 0, 15, 15);
  EXPECT_EQ(form->childAt(430, 420), CardBox(form, 2));
  // Card 1 under the open File panel and card 3 under the bin stay beneath them.
  CardBox(form, 3)->setPos(zvtest::Child<zv::PictureArea>(form, "BigBin")->x() + 300, zvtest::Child<zv::PictureArea>(form, "BigBin")->y() + 300);
  zvtest::Child<zv::PictureArea>(form, "BigBin")->move(CardBox(form, 3)->pos());
  form->box_MouseDown(1, 1, 0, 15, 15);
  form->box_MouseMove(1, 1, 0, 15, 15);
  form->box_MouseDown(3, 1, 0, 15, 15);
  form->box_MouseMove(3, 1, 0, 15, 15);
  EXPECT_NE(form->childAt(CardBox(form, 1)->pos() + QPoint(5, 5)), CardBox(form, 1));
  EXPECT_EQ(form->childAt(zvtest::Child<zv::PictureArea>(form, "BigBin")->pos() + QPoint(20, 40)), zvtest::Child<zv::PictureArea>(form, "BigBin"));
}
