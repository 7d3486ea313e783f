#pragma once
// The wait window of the tutorial installer: it shows while the tutorial
// archive is unpacked and closes itself when that has ended.
#include <QDialog>
#include <QPixmap>

class QLabel;
class QTimer;

namespace zv {

// A strip of film with a play arrow, `side` pixels square: the tutorials' picture.
QPixmap FilmPicture(int side);

class frmVids : public QDialog {
  Q_OBJECT
 public:
  explicit frmVids(QWidget* parent = nullptr);
  ~frmVids() override;

 public slots:
  void Timer1_Timer();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void restorePointer();
  QLabel* Picture1 = nullptr;
  QLabel* Label1 = nullptr;
  QTimer* Timer1 = nullptr;
  bool pointerBusy_ = false;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace zv
