#include "mainwindow/cardimage.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "database/module1.h"

namespace zv {

CardImage::CardImage(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(M.cardWidth, M.cardHeight);
  hide();
}

void CardImage::setPos(double left, double top) {
  left_ = left;
  top_ = top;
  move(int(std::floor(left)), int(std::floor(top)));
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
  emit mouseDown(index_, e->button(), e->position().x() * M.twipsPerPixelX,
                 e->position().y() * M.twipsPerPixelY);
}

void CardImage::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMove(index_, e->buttons(), e->position().x() * M.twipsPerPixelX,
                 e->position().y() * M.twipsPerPixelY);
}

void CardImage::mouseReleaseEvent(QMouseEvent* e) {
  emit mouseUp(index_, e->button(), e->position().x() * M.twipsPerPixelX,
               e->position().y() * M.twipsPerPixelY);
}

void CardImage::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(index_); }

}  // namespace zv
