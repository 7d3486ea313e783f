#pragma once
// A one-line tip shown beside the mouse pointer (inside the screen) while the
// mouse moves over a button or picture, and taken down when it moves over the
// window's background, leaves or loses its control, a window opens, or the
// owner takes the tips down (a menu opening).
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QPointer>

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
  // Shows `text` for `control`: the tip goes when the pointer leaves the
  // control or the control hides.
  void showFor(QWidget* control, const QString& text);
  void showFor(QWidget* control, const QString& text, QPoint globalPos);
  void hide();
  // Widgets the tip never covers (search titles); it moves clear of them.
  void setAvoided(const QList<QWidget*>& widgets);
  // Takes every tip down.
  static void hideAll();

  bool isShown() const;
  QString text() const;
  // The tip window itself (for looking at it).
  QLabel* label() const { return label_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* owner_;
  QLabel* label_;
  QPointer<QWidget> control_;
  QList<QPointer<QWidget>> avoided_;
};

}  // namespace zv
