#pragma once
// The group dialog "Group Cards": one field. Created on first use and only
// hidden afterwards.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "arranging/glide.h"
#include "controls/firstuse.h"

namespace zv {

class groupForm : public FieldDialog, public FirstUse<groupForm> {
  Q_OBJECT
  friend FirstUse<groupForm>;
  static groupForm* make();
 public slots:
  // Cancel hides the dialog as OK does.
  void NoBut_Click() override;

 private:
  explicit groupForm(QWidget* parent);
  QLabel* DiBoxCaption = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* ok_but = nullptr;
  QPushButton* cancel_but = nullptr;
};

// The group labels for field f: numGroups, captions, places; "Other" last.
void GroupCards(int field);
// Glides every card onto the stack above the label of its value.
void AnimateGroups(int field);

}  // namespace zv
