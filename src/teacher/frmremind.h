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
  // Reads the reminder setting into TxtRemindMe; when it is "1", beeps and
  // shows the reminder, modeless and with the keyboard, its box ticked.
  void showIfSwitchedOn();

 public slots:
  void Check1_Click();
  void BtnOK_Click();

 private:
  explicit frmRemind(QWidget* parent = nullptr);
  QLabel* Logo = nullptr;
  QLabel* Label1 = nullptr;
  QCheckBox* Check1 = nullptr;
  QPushButton* BtnOK = nullptr;
  // What OK stores: "0" while the box is ticked, "1" while it is clear.
  QString TxtRemindMe = QStringLiteral("0");
};

}  // namespace zv
