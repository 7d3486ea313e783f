/*
 * Mouse-reporting parts for the drawn menu bar and waste bin, plus an SVG rasteriser. MenuLabel
 * emits clicked only for a press and release both on it, and reports moves and leaving, each
 * tagged with its index. PictureArea stretches its pixmap over itself and forwards every press,
 * move and release with the local position.
 */
#include "mainwindow/menuparts.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace zv {

MenuLabel::MenuLabel(int index, QWidget* parent) : QLabel(parent), index_(index) {
  setTextFormat(Qt::PlainText);
  setMouseTracking(true);
}

void MenuLabel::mousePressEvent(QMouseEvent* e) {
  pressed_ = true;
  e->accept();
}

void MenuLabel::mouseReleaseEvent(QMouseEvent* e) {
  // Dragging off the label before releasing emits nothing, and pressed_ is cleared either way, so
  // the next click starts fresh.
  const bool click = pressed_ && rect().contains(e->position().toPoint());
  pressed_ = false;
  e->accept();
  if (click) emit clicked(index_);
}

void MenuLabel::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  emit mouseMoved(index_);
}

void MenuLabel::leaveEvent(QEvent* e) {
  QLabel::leaveEvent(e);
  emit mouseLeft(index_);
}

void MenuLabel::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange) {
    // Dropping a pending press means re-enabling cannot complete a click begun before the label
    // was disabled.
    setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    pressed_ = false;
  }
  QLabel::changeEvent(e);
}

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void PictureArea::setPixmap(const QPixmap& p) {
  pixmap_ = p;
  update();
}

void PictureArea::paintEvent(QPaintEvent*) {
  if (pixmap_.isNull()) return;
  QPainter p(this);
  p.drawPixmap(rect(), pixmap_);
}

void PictureArea::mousePressEvent(QMouseEvent* e) {
  e->accept();
  emit mouseDown(e->button(), e->position().x(), e->position().y());
}

void PictureArea::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  emit mouseMove(e->buttons(), e->position().x(), e->position().y());
}

void PictureArea::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  emit mouseUp(e->button(), e->position().x(), e->position().y());
}

QPixmap AssetPixmap(const QString& resource, QSize size) {
  // The transparent fill means an invalid resource still yields a non-null picture of the
  // requested size, only empty.
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QSvgRenderer r(resource);
  if (r.isValid()) {
    QPainter p(&img);
    r.render(&p);
  }
  return QPixmap::fromImage(img);
}

}  // namespace zv
