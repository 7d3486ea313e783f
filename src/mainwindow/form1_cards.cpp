// Handling the card images with the mouse: pressing selects a card, dragging
// moves it, releasing it over the waste bin asks to delete it, the right
// button plays its sound and a double-click opens the card editor.
#include <QCursor>

#include <algorithm>
#include <cmath>
#include <QFile>

#include "board/windowstate.h"
#include "controls/showerror.h"
#include "database/dbfiles.h"
#include "database/textutil.h"
#include "editing/editing.h"
#include "mainwindow/form1.h"
#include "mainwindow/menuparts.h"
#include "platform/platform.h"

namespace zv {

namespace {

// The top of the card area: just under the menu bar's groove.
constexpr double kCardAreaTop = 35;

const QCursor& CursorPicture(Form1::CardCursor c) {
  // 32 x 32 pictures; the hot spot is where the hand grips.
  static const QCursor open(AssetPixmap(QStringLiteral(":/cursors/open_hand.svg"), QSize(32, 32)), 14, 14);
  static const QCursor grab(AssetPixmap(QStringLiteral(":/cursors/grab_hand.svg"), QSize(32, 32)), 15, 16);
  static const QCursor sound(AssetPixmap(QStringLiteral(":/cursors/sound_hand.svg"), QSize(32, 32)), 10, 16);
  switch (c) {
    case Form1::CardCursor::GrabHand: return grab;
    case Form1::CardCursor::SoundHand: return sound;
    default: return open;
  }
}

bool ValidCard(int card) { return card >= 1 && card < kCardSlots; }

}  // namespace

Form1::CardCursor Form1::cardCursor(int card) const {
  if (card < 0 || card >= kCardSlots || !cardPressedOnce_[card]) return CardCursor::Arrow;
  return cardCursorPic_[card];
}

void Form1::SetCardCursor(int card, CardCursor c) {
  // The image shows the standard arrow until it is first pressed; the picture
  // set meanwhile is kept for then.
  cardCursorPic_[card] = c;
  if (cardPressedOnce_[card])
    box(card)->setCursor(CursorPicture(c));
}

void Form1::KeepPanelsInFront() {
  if (BigBin->isVisible()) BigBin->raise();
  for (const char* name : {"tablePanel", "MSChart"})
    if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
      if (w->isVisible()) w->raise();
  if (MenuHolder->isVisible()) MenuHolder->raise();
}

void Form1::RaiseAmongCards(QWidget* w) {
  // Just above the topmost other card image, so panels and the bin that lie
  // in front of the cards stay in front.
  const QObjectList& kids = children();
  int topCard = -1;
  for (int i = 0; i < kids.size(); ++i)
    if (kids[i] != w && qobject_cast<CardImage*>(kids[i])) topCard = i;
  for (int i = topCard + 1; i < kids.size(); ++i) {
    QWidget* above = qobject_cast<QWidget*>(kids[i]);
    if (above && above != w && !above->isWindow()) {
      w->stackUnder(above);
      return;
    }
  }
  w->raise();
}

void Form1::box_MouseDown(int card, int, int, double x, double y) {
  if (W().arrangementRunning || !ValidCard(card)) return;
  cardPressedOnce_[card] = true;
  pressedAt_ = QPointF(box(card)->left(), box(card)->top());
  SetCardCursor(card, CardCursor::GrabHand);
  W().dragX = x;
  W().dragY = y;
  W().currentCard = card;
  ShowSelectBox(W().currentCard);
  KeepPanelsInFront();
}

void Form1::box_MouseMove(int card, int button, int, double x, double y) {
  if (W().arrangementRunning || !ValidCard(card)) return;
  // A look whose cost does not grow with the folder: this runs at every move.
  if (!FindCardSound(card, SoundLook::LastListing).isEmpty()) SetCardCursor(card, CardCursor::SoundHand);
  CardImage* b = box(card);
  RaiseAmongCards(b);
  if (button != 0) {
    b->setPos(b->left() + (x - W().dragX) / W().twipsPerPixelX, b->top() + (y - W().dragY) / W().twipsPerPixelY);
    if (W().currentCard >= 0 && W().currentCard < kCardSlots) ShowSelectBox(W().currentCard);
    KeepPanelsInFront();
  }
}

void Form1::box_MouseUp(int card, int button, int, double, double) {
  if (W().arrangementRunning || !ValidCard(card)) return;
  SetCardCursor(card, CardCursor::OpenHand);
  // A card let go past the edge of the card area (the window under the menu
  // bar's groove) comes back inside it, so no card is lost from sight; one let
  // go over the waste bin (which stands at the edge) stays for its question.
  CardImage* b = box(card);
  const QPointF centre(b->left() + b->width() / 2.0, b->top() + b->height() / 2.0);
  const bool overBin = BigBin->isVisible() && std::abs(centre.x() - (BigBin->x() + BigBin->width() / 2.0)) < BigBin->width() / 2.0 &&
                       std::abs(centre.y() - (BigBin->y() + BigBin->height() / 2.0)) < BigBin->height() / 2.0;
  const double areaTop = overBin ? b->top() : kCardAreaTop;
  const double maxLeft = std::max(0.0, double(width() - b->width()));
  const double maxTop = std::max(areaTop, double(height() - b->height()));
  const double left = std::clamp(b->left(), 0.0, maxLeft), top = std::clamp(b->top(), areaTop, maxTop);
  const bool moved = !overBin && (left != b->left() || top != b->top());
  const bool dragged = QPointF(b->left(), b->top()) != pressedAt_;
  if (moved) b->setPos(left, top);
  // A card dragged (or brought back) has a new place, this pupil's until the
  // card is saved; one only clicked keeps the place stored for it, which may
  // not be where this window shows it: reading the cards again leaves a shown
  // card where it stands, also when another pupil has moved it since. A card
  // without a place takes the one it is shown at, which a place another
  // pupil stores for it replaces.
  if (dragged || moved)
    StoreCardPosition(card);
  else if (IsNoPlace(M.cardData(card, 0)))
    NoteShownPlace(card);
  // (A card brought back was not let go over the bin, wherever it lands.)
  if (!moved) CheckCardDroppedOnBin(card);
  // A card deleted in the bin may have been the last one: no outline is left
  // around the place where it stood.
  if (W().currentCard >= 1 && W().currentCard <= M.numCards() && W().currentCard < kCardSlots)
    ShowSelectBox(W().currentCard);
  else
    selectBox_->hide();
  KeepPanelsInFront();
  if (button == 2) PlayCardSound(W().currentCard);
}

void Form1::box_DblClick(int card) {
  if (W().arrangementRunning || !ValidCard(card)) return;
  SetAutoRefresh(QStringLiteral("OFF"));
  OpenCardEditor(card);
}

void Form1::PlayCardSound(int card) {
  if (card < 0 || card >= kCardSlots) return;
  const QString path = FindCardSound(card);
  if (path.isEmpty()) return;
  // Without a loudspeaker, or with a file that will not play, the pupil is
  // told why nothing is heard.
  ShowIfFailed(platform().playSound(path, [](const Result& failure) { ShowIfFailed(failure); }));
}

}  // namespace zv
