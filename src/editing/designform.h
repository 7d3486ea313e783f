#pragma once
// The card design dialog ("Design Cards") and the field details dialog
// ("Field Details"): how many fields a card has, each field's name, type and
// list of possible answers, and whether the database is read-only.
#include <QLineEdit>

#include <array>
#include <optional>

#include "controls/firstuse.h"
#include "controls/okcancel.h"
#include "database/module1.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;

namespace zv {

// Closes the design dialog so that its next use starts afresh (File / "New").
void ResetDesignForm();

class DesignForm : public ZDialog, public FirstUse<DesignForm> {
  Q_OBJECT
  friend FirstUse<DesignForm>;
  static DesignForm* make();
 public:
  // Shows the dialog modally on the open database's design: the teacher's
  // setting read again, the read-only box showing the database's access, the
  // fields and the field count as they stand. The spin buttons and the field
  // dialog change the design while it is open. Returns the access chosen with
  // the read-only box at OK; nothing when it was cancelled or closed.
  std::optional<DbAccess> ask();

 public slots:
  void spinUp_Click();
  void spinDown_Click();
  void cardSizeRadio_Click(int index);
  void ChkRD_Click();
  void EditFieldBut_Click(int field);

 private:
  explicit DesignForm(QWidget* parent = nullptr);
  void SetupDesignFields();
  // Reads [RO] Status: "RW" lets the pupil change the read-only box.
  void Form_Load();
  // Ticks or clears the read-only box, which sets Dbs.
  void setReadOnlyBox(bool ticked);

  QLabel* numFieldsBox = nullptr;
  QToolButton* spinUp = nullptr;
  QToolButton* spinDown = nullptr;
  std::array<QLabel*, 13> fieldName{};      // 1..12
  std::array<QLabel*, 13> DataBox{};        // 1..12, the type codes
  std::array<QPushButton*, 13> pullDownBut{};  // 1..12, list markers
  std::array<QPushButton*, 13> EditFieldBut{}; // 1..12
  std::array<QRadioButton*, 3> cardSizeRadio{};
  QCheckBox* ChkRD = nullptr;
  QLabel* LblRO = nullptr;
  QPushButton* ok_but = nullptr;
  QPushButton* cancel_but = nullptr;
  // "RO" or "RW", as the read-only box was last set.
  QString Dbs = QStringLiteral("RW");
};

class FieldForm : public ZDialog, public FirstUse<FieldForm> {
  Q_OBJECT
  friend FirstUse<FieldForm>;
  static FieldForm* make();
 public:
  // Fills the dialog from `field` and shows it modally. Returns the field as
  // the pupil left it at OK: its name, its type, whether it has a list and,
  // with a list, the twelve answers of the boxes (without one, the answers it
  // had); nothing when it was cancelled or closed.
  std::optional<FieldRecord> EditField(const FieldRecord& field);

 public slots:
  void BtnClear_Click();
  void UseList_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit FieldForm(QWidget* parent = nullptr);

  QLineEdit* fieldNameBox = nullptr;
  QToolButton* BtnClear = nullptr;
  QComboBox* fieldType = nullptr;
  QCheckBox* UseList = nullptr;
  QLabel* listLabel = nullptr;
  QScrollArea* AnswerHolder = nullptr;
  std::array<QLineEdit*, 13> possAnswer{};  // 1..12
  QPushButton* ok_but = nullptr;
  QPushButton* cancel_but = nullptr;
};

}  // namespace zv
