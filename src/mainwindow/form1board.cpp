/*
 * Wraps the main window as a CardBoard: every call is answered by forwarding to Form1's card
 * images, outline box, overlay layer, refresh timer or chart. Most calls that take a card index
 * first pass it through InRange. Out of range, reads give 0, an empty size, rectangle or image, or
 * false, and writes do nothing. MakeCardThumbnail and PlayCardSound pass the index on unchecked.
 * The board keeps no state of its own beyond the Form1 pointer.
 */
#include "mainwindow/form1board.h"

#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "board/overlaylayer.h"
#include "controls/chart.h"
#include "database/dbfolder.h"
#include "database/module1.h"
#include "mainwindow/form1.h"

namespace zv {

namespace {
// Accepts slot 0 as well as cards 1 and up, and stops one below kCardSlots, so box(card) is only
// reached for an index inside that span.
bool InRange(int card) { return card >= 0 && card < kCardSlots; }
}  // namespace

// The main window is the card board's one implementation: it tells the face
// how it is made and found before anything asks.
[[maybe_unused]] const bool kRegistered = [] {
  // Runs while this file's statics are initialised, before any code asks for the board. The first
  // callback goes through Form1::instance(). The second goes through Form1::existing() and yields
  // nullptr when that has no window. The third hands over the window itself as a QWidget.
  CardBoard::registerMainWindow({
      []() -> CardBoard* { return &Form1::instance()->board(); },
      []() -> CardBoard* {
        Form1* form = Form1::existing();
        return form ? &form->board() : nullptr;
      },
      []() -> QWidget* { return Form1::existing(); },
  });
  return true;
}();

int Form1Board::areaWidth() const { return form_->areaWidth(); }
int Form1Board::areaHeight() const { return form_->areaHeight(); }
// The band ends where the white line under the menus sits, taken as its y within the form.
int Form1Board::bandBottom() const { return form_->menuWhiteLine->y(); }

double Form1Board::left(int card) const { return InRange(card) ? form_->box(card)->left() : 0; }
double Form1Board::top(int card) const { return InRange(card) ? form_->box(card)->top() : 0; }
QSize Form1Board::size(int card) const { return InRange(card) ? form_->box(card)->size() : QSize(); }

QRectF Form1Board::place(int card) const {
  if (!InRange(card)) return {};
  const CardImage* b = form_->box(card);
  return QRectF(b->left(), b->top(), b->width(), b->height());
}

void Form1Board::move(int card, double left, double top) {
  if (InRange(card)) form_->box(card)->setPos(left, top);
}

void Form1Board::placeRandomly(int card) {
  if (InRange(card)) form_->PlaceCardRandomly(card);
}

// isVisibleTo(form_) asks whether the card would show if the form were shown, so a card counts as
// shown even while the window itself is hidden.
bool Form1Board::isShown(int card) const { return InRange(card) && form_->box(card)->isVisibleTo(form_); }

void Form1Board::setShown(int card, bool shown) {
  if (InRange(card)) form_->box(card)->setVisible(shown);
}

QImage Form1Board::picture(int card) const { return InRange(card) ? form_->box(card)->picture() : QImage(); }

void Form1Board::MakeCardThumbnail(int card) { form_->MakeCardThumbnail(card); }

// The old surface is replaced outright, not resized: anything drawn on it is lost, and the new one
// starts all white.
void Form1Board::setDrawingSurfaceSize(QSize size) {
  form_->drawingSurface() = QImage(size, QImage::Format_RGB32);
  form_->drawingSurface().fill(Qt::white);
}

void Form1Board::StoreCardPosition(int card) {
  if (InRange(card)) form_->StoreCardPosition(card);
}

void Form1Board::PlayCardSound(int card) { form_->PlayCardSound(card); }

bool Form1Board::LoadAllCards() { return form_->LoadAllCards(); }

void Form1Board::noteSoundSeen(const QString& cardName) {
  // Each card whose name matches is noted, so two cards with the same name are both marked. The
  // loop covers cards 1 to numCards but never reaches kCardSlots.
  for (int c = 1; c <= M.numCards() && c < kCardSlots; ++c)
    if (M.cardName(c) == cardName) form_->folder_->noteSoundSeen(c);
}

void Form1Board::bringToFront(int card) {
  if (!InRange(card)) return;
  // Raising the card alone could cover the panels; KeepPanelsInFront puts them back above it.
  form_->box(card)->raise();
  form_->KeepPanelsInFront();
}

void Form1Board::raiseAmongCards(int card) {
  if (InRange(card)) form_->RaiseAmongCards(form_->box(card));
}

void Form1Board::sendToBack(int card) {
  if (InRange(card)) form_->box(card)->lower();
}

void Form1Board::keepPanelsInFront() { form_->KeepPanelsInFront(); }

void Form1Board::showSelection(int card) {
  if (InRange(card)) form_->ShowSelectBox(card);
}

void Form1Board::hideSelection() { form_->SelectBox()->hide(); }

void Form1Board::applyCardSize() { form_->ApplyCardSize(); }

void Form1Board::tile() { form_->TileCards(); }

void Form1Board::showCardView() { form_->ShowCardView(); }

void Form1Board::clearOverlays() { form_->ClearOverlays(); }

OverlayLayer& Form1Board::overlays() { return *form_->overlays_; }

void Form1Board::SetBackColourFromBCol() { form_->SetBackColourFromBCol(); }

// Returns true only when it stopped a running timer, so a caller should call resumeRefresh only
// after true. resumeRefresh starts the timer whenever one exists, even one that was off before.
bool Form1Board::pauseRefresh() {
  QTimer* t = form_->refreshTimer;
  if (!t || !t->isActive()) return false;
  t->stop();
  return true;
}

void Form1Board::resumeRefresh() {
  if (form_->refreshTimer) form_->refreshTimer->start();
}

void Form1Board::switchAutoRefreshOff() { form_->SetAutoRefresh(QStringLiteral("Off")); }

void Form1Board::showGraph(const ChartGraph& graph) {
  form_->MSChart->setGraph(graph);
  form_->MSChart->show();
  form_->MSChart->raise();
  // The chart is raised above the cards, then the menu holder above the chart, so the menus stay
  // clickable over the graph.
  if (form_->MenuHolder) form_->MenuHolder->raise();
  form_->cmdCopyGraph->show();
}

const Chart* Form1Board::chart() const { return form_->MSChart; }

}  // namespace zv
