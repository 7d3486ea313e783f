/*
 * Draws the Venn view's outlines as widgets that let mouse input through, and gives the main
 * window its three Venn shapes by name. VennPart looks for a direct child with that object name
 * and, when there is none, makes one hidden at its fixed design place. The name is set on the new
 * shape, so later calls find the same widget.
 */
#include "arranging/vennshape.h"

#include <QPainter>

#include "mainwindow/form1.h"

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
  // The stroke is centred on the edge, so the shape is inset by half the pen width to keep it
  // whole: with pen 2 on a 100x100 widget it runs from 1 to 99.
  const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
  if (kind_ == Circle)
    p.drawEllipse(r);
  else
    p.drawRect(r);
}

namespace {
// The shape of that name on the main window, made (hidden, at its design place) on first use.
QWidget* VennPart(Form1* form, const char* name) {
  if (QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)) return w;
  VennShape* s = nullptr;
  // Only "VennBox" gets the black one-pixel rectangle; any other name gets a red two-pixel circle.
  if (qstrcmp(name, "VennBox") == 0) {
    s = new VennShape(VennShape::Rectangle, Qt::black, 1, form);
    s->setGeometry(8, 44, 100, 100);  // 120, 660 twips
  } else {
    s = new VennShape(VennShape::Circle, Qt::red, 2, form);
    s->setGeometry(132, 117, 100, 100);  // left 1980 twips
  }
  s->setObjectName(QString::fromLatin1(name));
  return s;
}
}  // namespace

QWidget* Form1::VennBox() { return VennPart(this, "VennBox"); }
QWidget* Form1::VennLeftCircle() { return VennPart(this, "VennLeftCircle"); }
QWidget* Form1::VennRightCircle() { return VennPart(this, "VennRightCircle"); }

}  // namespace zv
