/*
 * Paints a rounded button face whose colour follows the program-set pressed state, the mouse hover
 * and the focus. The picture is drawn alone or above its caption. Enter and leave events set the
 * hover flag that paintEvent reads, and mouse moves are passed on as mouseMoved.
 */
#include "controls/picturebutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zv {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
  // Without tracking, move events would arrive only while a mouse button is held, so mouseMoved
  // would not fire on a plain hover.
  setMouseTracking(true);
  setFocusPolicy(Qt::TabFocus);  // a click leaves the focus where it was
  setCursor(Qt::PointingHandCursor);
}

void PictureButton::setPicture(const QIcon& picture) {
  picture_ = picture;
  update();
}

void PictureButton::setPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  update();
}

QSize PictureButton::sizeHint() const { return QSize(41, 33); }

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Inset by 1.5 so the 2-pixel edge of the sunken look stays inside the widget.
  const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  // Sunken when the program pressed it or while the mouse holds it down.
  const bool sunken = pressed_ || isDown();
  QPainterPath path;
  path.addRoundedRect(r, 6, 6);

  QColor face = palette().color(QPalette::Button);
  if (sunken)
    face = QColor(255, 224, 130);  // a warm yellow: "this one is on"
  else if (hover_ && isEnabled())
    face = face.lighter(108);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, sunken ? face.darker(112) : face.lighter(112));
  g.setColorAt(1, sunken ? face : face.darker(106));
  p.fillPath(path, g);
  QColor edge = sunken ? QColor(176, 122, 16) : palette().color(QPalette::Mid);
  if (hasFocus() && !sunken) edge = palette().color(QPalette::Highlight);
  p.setPen(QPen(edge, sunken ? 2.0 : 1.0));
  p.drawPath(path);

  const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
  const int shift = sunken ? 1 : 0;
  // On a 41x33 button the content is 33x27 at (4,3); sunken, it moves to (5,4) with the same size.
  QRect content = rect().adjusted(4 + shift, 3 + shift, -4 + shift, -3 + shift);
  const QString caption = text();
  if (!picture_.isNull() && caption.isEmpty()) {
    // The largest centred square: 27 for 33x27 content.
    const int side = std::min(content.width(), content.height());
    QRect pic(0, 0, side, side);
    pic.moveCenter(content.center());
    picture_.paint(&p, pic, Qt::AlignCenter, mode);
    return;
  }
  if (!picture_.isNull()) {
    // Leaves one font line for the caption: with a 15-pixel line, side is min(33, 12) = 12.
    const int side = std::min(content.width(), content.height() - fontMetrics().height());
    // Pictures of 8 pixels or less are left out and the caption gets all the content.
    if (side > 8) {
      QRect pic(0, 0, side, side);
      pic.moveCenter(QPoint(content.center().x(), content.top() + side / 2));
      picture_.paint(&p, pic, Qt::AlignCenter, mode);
      content.setTop(pic.bottom());
    }
  }
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(content, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
}

void PictureButton::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMoved(e->position().toPoint());
  QAbstractButton::mouseMoveEvent(e);
  e->accept();  // the window behind must not see it (it takes tips down)
}

void PictureButton::enterEvent(QEnterEvent* e) {
  hover_ = true;
  update();
  QAbstractButton::enterEvent(e);
}

void PictureButton::leaveEvent(QEvent* e) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(e);
}

}  // namespace zv
