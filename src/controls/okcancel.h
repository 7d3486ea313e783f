#pragma once
// The animated OK and Cancel buttons every dialog shares, and the one way a
// dialog is shown modally and reports "OK" or "Cancel" through M.dialogResult.
#include <QAbstractButton>
#include <QDialog>
#include <QIcon>
#include <QTimer>

namespace zv {

// While running, a 100 ms timer steps a frame counter through 0..7 and shows
// frame n of the eight "yes" and eight "no" pictures on the two buttons.
class OkCancelAnimation : public QObject {
  Q_OBJECT
 public:
  OkCancelAnimation(QAbstractButton* yes, QAbstractButton* no, QObject* parent);
  void start();
  void stop();
  bool running() const { return timer_.isActive(); }
  int frame() const { return frame_; }
  static QIcon yesFrame(int n);
  static QIcon noFrame(int n);

 private:
  void step();
  QAbstractButton* yes_;
  QAbstractButton* no_;
  QTimer timer_;
  int frame_ = 0;
};

// Base of the modal dialogs: OK (Yes) sets dialogResult "OK" and hides the
// dialog, Cancel (No) sets "Cancel" and closes it; closing it any other way
// leaves dialogResult as it was (callers treat anything but "OK" as a cancel).
// OK is the default button; Esc presses Cancel.
class ZDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ZDialog(QWidget* parent = nullptr);
  // Call once the dialog's own OK and Cancel buttons exist.
  void setOkCancel(QAbstractButton* yes, QAbstractButton* no);
  OkCancelAnimation* animation() const { return anim_; }
  // Empties dialogResult, starts the animation, shows the dialog modally and
  // returns dialogResult when it has closed.
  QString ModalDialog();

 public slots:
  virtual void YesBut_Click();
  virtual void NoBut_Click();

 protected:
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  QAbstractButton* yesBut_ = nullptr;
  QAbstractButton* noBut_ = nullptr;
  OkCancelAnimation* anim_ = nullptr;
};

}  // namespace zv
