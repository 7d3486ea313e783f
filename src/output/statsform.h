#pragma once
// The statistics window "Statistics": one field, one function, and a display
// the results are appended to, copied to the clipboard under a dated header.
// Loaded afresh at each opening and unloaded by OK, Cancel or its close box.
#include <QString>
#include <QStringList>

#include "controls/firstuse.h"
#include "controls/okcancel.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zv {

class statsForm : public ZDialog, public FirstUse<statsForm> {
  Q_OBJECT
 public:
  QString TxtDate;

  // Fills the field list with the names, the first chosen, and empties the display.
  void offerFields(const QStringList& names);
  // The field chosen in the list: its position + 1.
  int selectedField() const { return selectedField_; }
  // Appends the result of the function chosen for the field chosen.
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
  // A value as a result line shows it: the beginning the display shows at once
  // with a line to spare, ended with "…" when the value goes on.
  QString shownInDisplay(const QString& value) const;

  QLabel* DiBoxCaption = nullptr;
  QComboBox* fieldCombo = nullptr;
  QComboBox* functionCombo = nullptr;
  QPushButton* equalsBut = nullptr;
  QPlainTextEdit* display = nullptr;
  QPushButton* ClearBut = nullptr;
  QPushButton* copyBut = nullptr;
  QPushButton* YesBut = nullptr;
  QPushButton* BtnNo = nullptr;
  int selectedField_ = 0;
};

// floor(x * 10^places + 0.5) / 10^places: halves round up.
double RoundTo(double x, int places);

}  // namespace zv
