#pragma once
// A push button that shows a picture (or a caption), keeps a pressed state
// that the program sets and clears, carries a tag text and reports clicks and
// mouse movement over it (for hover tips).
#include <QAbstractButton>
#include <QIcon>

namespace zv {

class PictureButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit PictureButton(QWidget* parent = nullptr);

  // The picture drawn in the middle of the button; a caption is drawn under
  // it, or alone when there is no picture. "&" marks the access letter.
  void setPicture(const QIcon& picture);
  const QIcon& picture() const { return picture_; }

  // The pressed (down) state, shown sunken and tinted. Set by the program,
  // never by a click on its own.
  void setPressed(bool pressed);
  bool pressed() const { return pressed_; }

  void setTag(const QString& tag) { tag_ = tag; }
  const QString& tag() const { return tag_; }

  QSize sizeHint() const override;

 signals:
  // The mouse moved over the button (position inside it, in pixels).
  void mouseMoved(QPoint pos);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  QIcon picture_;
  QString tag_;
  bool pressed_ = false;
  bool hover_ = false;
};

}  // namespace zv
