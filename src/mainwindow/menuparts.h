#pragma once
// Small mouse-aware parts of the main window's drawn menu bar and waste bin.
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace zv {

// A title, row caption, row icon or row strip of the drawn menu bar. A
// disabled one takes no mouse events: they reach whatever lies beneath it.
class MenuLabel : public QLabel {
  Q_OBJECT
 public:
  MenuLabel(int index, QWidget* parent);
  int index() const { return index_; }

 signals:
  void clicked(int index);
  void mouseMoved(int index);
  void mouseLeft(int index);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  int index_;
  bool pressed_ = false;
};

// A picture (or an invisible area) that reports its mouse events with the
// position in pixels inside it: the waste bin and its lid.
class PictureArea : public QWidget {
  Q_OBJECT
 public:
  explicit PictureArea(QWidget* parent);
  void setPixmap(const QPixmap& p);
  const QPixmap& pixmap() const { return pixmap_; }

 signals:
  void mouseDown(Qt::MouseButton button, double x, double y);
  void mouseMove(Qt::MouseButtons buttons, double x, double y);
  void mouseUp(Qt::MouseButton button, double x, double y);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QPixmap pixmap_;
};

// A picture of the program's own assets (SVG) at a given size.
QPixmap AssetPixmap(const QString& resource, QSize size);

}  // namespace zv
