#pragma once
// The animated OK and Cancel buttons every dialog shares, and the one way a
// dialog is shown modally and reports what it was answered.
#include <QAbstractButton>
#include <QDialog>
#include <QIcon>
#include <QTimer>

namespace zv {

// What a dialog was answered: OK only when its own OK confirmed it; Cancel,
// Esc and the close box all answer Cancel.
enum class DialogResult { Cancel, OK };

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

// Base of the modal dialogs: OK (Yes) answers OK and hides the dialog, Cancel
// (No) answers Cancel and closes it; closing it any other way answers Cancel.
// OK is the default button; Esc presses Cancel.
class ZDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ZDialog(QWidget* parent = nullptr);
  // Call once the dialog's own OK and Cancel buttons exist.
  void setOkCancel(QAbstractButton* yes, QAbstractButton* no);
  OkCancelAnimation* animation() const { return anim_; }
  // Starts the animation, shows the dialog modally and returns what this
  // showing of it was answered.
  DialogResult ModalDialog();
  // What the last showing was answered.
  DialogResult result() const { return result_; }

 public slots:
  virtual void YesBut_Click();
  virtual void NoBut_Click();

 protected:
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  QAbstractButton* yesBut_ = nullptr;
  QAbstractButton* noBut_ = nullptr;
  OkCancelAnimation* anim_ = nullptr;
  DialogResult result_ = DialogResult::Cancel;
};

}  // namespace zv
