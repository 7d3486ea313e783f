#pragma once
// The statistics window "Statistics": one field, one function, and a display
// the results are appended to, copied to the clipboard under a dated header.
// Loaded afresh at each opening and unloaded by OK, Cancel or its close box.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/firstuse.h"
#include "controls/okcancel.h"
#include "output/output.h"

namespace zv {

class statsForm : public ZDialog, public FirstUse<statsForm> {
  Q_OBJECT
 public:

  QLabel* DiBoxCaption = nullptr;
  QComboBox* fieldCombo = nullptr;
  QComboBox* functionCombo = nullptr;
  QPushButton* equalsBut = nullptr;
  QPlainTextEdit* display = nullptr;
  QPushButton* ClearBut = nullptr;
  QPushButton* copyBut = nullptr;
  QPushButton* YesBut = nullptr;
  QPushButton* BtnNo = nullptr;
  QString TxtDate;

  // Appends the result of the function chosen for field selectedField.
  void CalcStatistic();

 public slots:
  void fieldCombo_Click(int index);
  void equalsBut_Click();
  void ClearBut_Click();
  void display_Change();
  void copyBut_Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend void ShowStatistics();
  explicit statsForm(QWidget* parent);
};

// floor(x * 10^places + 0.5) / 10^places: halves round up.
double RoundTo(double x, int places);

}  // namespace zv
