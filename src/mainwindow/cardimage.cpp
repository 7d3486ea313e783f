#include "mainwindow/cardimage.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "board/windowstate.h"
#include "controls/showntext.h"
#include "database/module1.h"

namespace zv {

CardImage::CardImage(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setObjectName(QStringLiteral("box%1").arg(index));
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(M.cardWidth(), M.cardHeight());
  hide();
}

namespace {
// A place read from a damaged card file can be any number ("9e99"): it is held
// within a range far beyond any screen, so the window place stays a valid int.
double HeldPlace(double v) {
  constexpr double kFar = 1000000;
  if (std::isnan(v)) return 0;
  return std::clamp(v, -kFar, kFar);
}
}  // namespace

void CardImage::setPos(double left, double top) {
  left_ = HeldPlace(left);
  top_ = HeldPlace(top);
  left = left_;
  top = top_;
  move(int(std::floor(left)), int(std::floor(top)));
}

bool CardImage::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    // The card's title, shown as it is written: no markup in it is obeyed.
    const auto* help = static_cast<QHelpEvent*>(e);
    if (hoverText_.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(help->globalPos(),
                         QStringLiteral("<p style='white-space:pre'>") + ShownInTip(help->globalPos()).toHtmlEscaped() +
                             QStringLiteral("</p>"),
                         this);
    }
    return true;
  }
  return QWidget::event(e);
}

namespace {
// The margin a text document keeps round its text (its default): a tip's rich
// text keeps it at most.
constexpr int kTipTextMargin = 4;
}  // namespace

QString CardImage::ShownInTip(QPoint globalPos) const {
  const QScreen* screen = QGuiApplication::screenAt(globalPos);
  if (!screen) screen = this->screen();
  if (!screen) return hoverText_;
  // The tip's frame and margins on both sides, and the text's own margins.
  const int frame = style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this);
  const int edges = 2 * (2 * frame + 1) + 2 * kTipTextMargin + 1;
  return ShownOnOneLine(hoverText_, screen->availableGeometry().width() - edges, QToolTip::font());
}

void CardImage::setPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

void CardImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull())
    p.fillRect(rect(), Qt::white);
  else
    p.drawImage(rect(), picture_);
  p.setPen(QColor(0, 0, 0));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CardImage::mousePressEvent(QMouseEvent* e) {
  emit mouseDown(index_, e->button(), e->position().x() * W().twipsPerPixelX,
                 e->position().y() * W().twipsPerPixelY);
}

void CardImage::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMove(index_, e->buttons(), e->position().x() * W().twipsPerPixelX,
                 e->position().y() * W().twipsPerPixelY);
}

void CardImage::mouseReleaseEvent(QMouseEvent* e) {
  emit mouseUp(index_, e->button(), e->position().x() * W().twipsPerPixelX,
               e->position().y() * W().twipsPerPixelY);
}

void CardImage::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(index_); }

}  // namespace zv
