#pragma once
// One card image on the main window: a small picture with a thin frame whose
// place is kept in floating-point pixels (glides move it by fractions).
#include <QImage>
#include <QWidget>

namespace zv {

class CardImage : public QWidget {
  Q_OBJECT
 public:
  CardImage(int index, QWidget* parent);

  int index() const { return index_; }
  double left() const { return left_; }
  double top() const { return top_; }
  // Moves the image; the widget stands at the rounded-down place.
  void setPos(double left, double top);
  void setLeft(double left) { setPos(left, top_); }
  void setTop(double top) { setPos(left_, top); }

  // The picture, stretched to the image's size; a null image shows nothing.
  void setPicture(const QImage& picture);
  const QImage& picture() const { return picture_; }
  // The text shown as a tip while the pointer rests on the image (plain text).
  void setHoverText(const QString& text) { hoverText_ = text; }
  const QString& hoverText() const { return hoverText_; }
  // What the tip shows of it beside `globalPos`: all of it on one line when
  // that fits the screen there, else its beginning ended by "…", so that the
  // tip is never wider than the screen.
  QString ShownInTip(QPoint globalPos) const;

 signals:
  // Mouse positions inside the image are reported in twips.
  void mouseDown(int index, Qt::MouseButton button, double xTwips, double yTwips);
  void mouseMove(int index, Qt::MouseButtons buttons, double xTwips, double yTwips);
  void mouseUp(int index, Qt::MouseButton button, double xTwips, double yTwips);
  void doubleClicked(int index);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  int index_;
  double left_ = 0;
  double top_ = 0;
  QImage picture_;
  QString hoverText_;
};

}  // namespace zv
