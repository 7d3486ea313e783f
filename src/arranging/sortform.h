#pragma once
// The sort dialog "Sort Cards": one field and a direction. Created on first
// use and only hidden afterwards, so the direction is kept.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "arranging/glide.h"
#include "controls/firstuse.h"

namespace zv {

class sortForm : public FieldDialog, public FirstUse<sortForm> {
  Q_OBJECT
  friend FirstUse<sortForm>;
  static sortForm* make();
 public slots:
  void sortOpt_Click(int index);
  // Cancel hides the dialog as OK does.
  void NoBut_Click() override;

 private:
  explicit sortForm(QWidget* parent);
  QLabel* DiBoxCaption = nullptr;
  QLabel* Label1 = nullptr;
  std::array<QRadioButton*, 2> sortOpt{};
  QPushButton* ok_but = nullptr;
  QPushButton* cancel_but = nullptr;
};

// The staircase steps for n cards (both clamped to 0..half a card).
struct StairSteps {
  double x = 0;
  double y = 0;
};
StairSteps SortStairSteps(int n);

// The four sorts of one field; each glides the cards into a staircase.
void SortNumbersUp(int field);
void SortNumbersDown(int field);
void SortTextUp(int field);
void SortTextDown(int field);

}  // namespace zv
