#pragma once
// A one-line tip shown beside the mouse pointer (inside the screen) while the
// mouse moves over a button or picture, and taken down when it moves over the
// window's background.
#include <QLabel>
#include <QPoint>

namespace zv {

class HoverTip : public QObject {
  Q_OBJECT
 public:
  explicit HoverTip(QWidget* owner);
  ~HoverTip() override;

  // Shows `text` beside the mouse pointer. Cheap to call at every mouse move.
  void show(const QString& text);
  // Shows `text` beside a given global position (the pointer's by default).
  void showAt(const QString& text, QPoint globalPos);
  void hide();

  bool isShown() const;
  QString text() const;
  // The tip window itself (for looking at it).
  QLabel* label() const { return label_; }

 private:
  QWidget* owner_;
  QLabel* label_;
};

}  // namespace zv
