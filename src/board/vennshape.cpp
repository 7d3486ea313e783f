/*
 * Paints an outline with no fill, hidden until shown and transparent to the mouse. Only circles
 * are antialiased, and the shape is inset by half the pen width, so the whole stroke stays inside
 * the widget.
 */
#include "board/vennshape.h"

#include <QPainter>


namespace zv {

VennShape::VennShape(Kind kind, const QColor& colour, int penWidth, QWidget* parent)
    : QWidget(parent), kind_(kind), colour_(colour), penWidth_(penWidth) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void VennShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, kind_ == Circle);
  QPen pen(colour_, penWidth_);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const double half = penWidth_ / 2.0;
  const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
  if (kind_ == Circle)
    p.drawEllipse(r);
  else
    p.drawRect(r);
}

}  // namespace zv
