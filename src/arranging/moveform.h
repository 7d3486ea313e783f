#pragma once
// The arrange dialog "Arrange Cards": six arrangements with a miniature preview.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <optional>

#include "controls/firstuse.h"
#include "controls/okcancel.h"

namespace zv {

class moveForm : public ZDialog, public FirstUse<moveForm> {
  Q_OBJECT
  friend FirstUse<moveForm>;
  static moveForm* make();
 public:
  // Fills the list with the arrangements; the first is selected and previewed.
  void setChoices(const QStringList& entries);
  // Shows the dialog modally: the arrangement selected at OK, nothing when
  // it was cancelled or closed.
  std::optional<QString> ask();

 public slots:
  void moveCombo_Click();
  // Cancel hides the dialog as OK does.
  void NoBut_Click() override;

 private:
  explicit moveForm(QWidget* parent);
  QLabel* DiBoxCaption = nullptr;
  QComboBox* moveCombo = nullptr;
  QWidget* SmallScrn = nullptr;
  std::array<QWidget*, 6> smallBox{};
  QPushButton* YesBut = nullptr;
  QPushButton* NoBut = nullptr;
};

// Puts every card along an edge, at random or in the grid, at once.
void ArrangeBy(const QString& entry);

}  // namespace zv
