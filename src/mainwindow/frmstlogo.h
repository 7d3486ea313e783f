#pragma once
// The start logo: the product's picture and release, a sand-glass pointer for
// the whole screen, gone after 2,500 ms.
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

namespace zv {

class FrmStlogo : public QDialog {
  Q_OBJECT
 public:
  explicit FrmStlogo(QWidget* parent = nullptr);
  // How long the logo stays (2,500 ms; tests shorten it).
  static int displayMilliseconds;

  // Shows the logo modally until its timer closes it.
  void run();

 public slots:
  void Form_Load();
  void Timer1_Timer();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QLabel* lblVer = nullptr;
  QTimer* Timer1 = nullptr;
  QEventLoop* loop_ = nullptr;
  bool finished_ = false;
};

}  // namespace zv
