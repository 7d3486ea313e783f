#pragma once
// The add-card reminder: after a confirmed card design it tells the pupil what
// to do next, beside the main window and above every other window.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zv {

class frmRemind : public QDialog {
  Q_OBJECT
 public:
  static frmRemind* instance();
  static frmRemind* existing();
  static void destroyInstance();

  QLabel* Logo = nullptr;
  QLabel* Label1 = nullptr;
  QCheckBox* Check1 = nullptr;
  QPushButton* BtnOK = nullptr;
  QString TxtRemindMe = QStringLiteral("0");

 public slots:
  void Check1_Click();
  void BtnOK_Click();

 private:
  explicit frmRemind(QWidget* parent = nullptr);
};

}  // namespace zv
