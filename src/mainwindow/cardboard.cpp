/*
 * CardBoard forwards each request to the main window it was made with. It reads and changes the
 * card image boxes, the selection box, the refresh timer and the chart that this window holds.
 * Every per-card call first checks the card number. A number out of range reads as zero or empty
 * and changes nothing. instance() reaches the board through Form1::instance(), while existing()
 * uses Form1::existing().
 */
#include "mainwindow/cardboard.h"

#include <QPushButton>
#include <QTimer>

#include <cmath>

#include "database/module1.h"
#include "mainwindow/form1.h"
#include "mainwindow/overlaylayer.h"
#include "output/chart.h"

namespace zv {

namespace {
// Valid numbers are 0 to kCardSlots-1, so a negative number or kCardSlots itself reads as empty.
bool InRange(int card) { return card >= 0 && card < kCardSlots; }
}  // namespace

CardBoard& CardBoard::instance() { return Form1::instance()->board(); }

CardBoard* CardBoard::existing() {
  Form1* form = Form1::existing();
  return form ? &form->board() : nullptr;
}

QWidget* CardBoard::mainWindow() { return Form1::existing(); }

int CardBoard::areaWidth() const { return form_->areaWidth(); }
int CardBoard::areaHeight() const { return form_->areaHeight(); }
int CardBoard::bandBottom() const { return form_->menuWhiteLine->y(); }

double CardBoard::left(int card) const { return InRange(card) ? form_->box(card)->left() : 0; }
double CardBoard::top(int card) const { return InRange(card) ? form_->box(card)->top() : 0; }
QSize CardBoard::size(int card) const { return InRange(card) ? form_->box(card)->size() : QSize(); }

// Left and top come back with their fractions, built from the box's left() and top() rather than
// whole-pixel geometry.
QRectF CardBoard::place(int card) const {
  if (!InRange(card)) return {};
  const CardImage* b = form_->box(card);
  return QRectF(b->left(), b->top(), b->width(), b->height());
}

void CardBoard::move(int card, double left, double top) {
  if (InRange(card)) form_->box(card)->setPos(left, top);
}

void CardBoard::placeRandomly(int card) {
  if (InRange(card)) form_->PlaceCardRandomly(card);
}

// isVisibleTo(form_) judges visibility relative to the window, so a card can count as shown while
// the window itself is hidden.
bool CardBoard::isShown(int card) const { return InRange(card) && form_->box(card)->isVisibleTo(form_); }

void CardBoard::setShown(int card, bool shown) {
  if (InRange(card)) form_->box(card)->setVisible(shown);
}

QImage CardBoard::picture(int card) const { return InRange(card) ? form_->box(card)->picture() : QImage(); }

void CardBoard::bringToFront(int card) {
  if (!InRange(card)) return;
  form_->box(card)->raise();
  // raise() can lift the card above the panels too, so the panels are put back in front after it.
  form_->KeepPanelsInFront();
}

void CardBoard::raiseAmongCards(int card) {
  if (InRange(card)) form_->RaiseAmongCards(form_->box(card));
}

void CardBoard::sendToBack(int card) {
  if (InRange(card)) form_->box(card)->lower();
}

void CardBoard::keepPanelsInFront() { form_->KeepPanelsInFront(); }

void CardBoard::showSelection(int card) {
  if (InRange(card)) form_->ShowSelectBox(card);
}

void CardBoard::hideSelection() { form_->SelectBox()->hide(); }

void CardBoard::applyCardSize() { form_->ApplyCardSize(); }

void CardBoard::tile() { form_->TileCards(); }

void CardBoard::showCardView() { form_->ShowCardView(); }

void CardBoard::clearOverlays() { form_->ClearOverlays(); }

OverlayLayer& CardBoard::overlays() { return *form_->overlays_; }

bool CardBoard::pauseRefresh() {
  QTimer* t = form_->refreshTimer;
  // Returns false when there is no timer or it was already stopped, so a caller knows whether it
  // should resume.
  if (!t || !t->isActive()) return false;
  t->stop();
  return true;
}

void CardBoard::resumeRefresh() {
  if (form_->refreshTimer) form_->refreshTimer->start();
}

void CardBoard::showGraph(const ChartGraph& graph) {
  form_->MSChart->setGraph(graph);
  form_->MSChart->show();
  form_->MSChart->raise();
  // The menu holder is raised after the chart so an open menu stays above the graph.
  if (form_->MenuHolder) form_->MenuHolder->raise();
  form_->cmdCopyGraph->show();
}

const Chart* CardBoard::chart() const { return form_->MSChart; }

}  // namespace zv
