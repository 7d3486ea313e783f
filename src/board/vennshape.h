#pragma once
// An outline drawn over the card view: a rectangle or a circle with no fill.
// Mouse input passes through to the cards beneath.
#include <QColor>
#include <QWidget>

namespace zv {

class VennShape : public QWidget {
  Q_OBJECT
 public:
  enum Kind { Rectangle, Circle };
  VennShape(Kind kind, const QColor& colour, int penWidth, QWidget* parent);
  Kind kind() const { return kind_; }
  QColor colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Kind kind_;
  QColor colour_;
  int penWidth_;
};

}  // namespace zv
