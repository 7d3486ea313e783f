#pragma once
// The add-card reminder: after a confirmed card design it tells the pupil what
// to do next, beside the main window and above every other window.
#include <QDialog>

#include "controls/firstuse.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace zv {

class frmRemind : public QDialog, public FirstUse<frmRemind> {
  Q_OBJECT
  friend FirstUse<frmRemind>;
  static frmRemind* make();
 public:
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
