#pragma once
// The find dialog "Find": up to three conditions (field, comparison, value)
// joined by "and" / "or", the lists of possible answers and the Venn tick.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <array>
#include <optional>

#include "controls/firstuse.h"
#include "controls/okcancel.h"

namespace zv {

// One condition as the dialog held it at OK.
struct FindCondition {
  int field = 1;          // the field searched (the field box's Tag)
  QString fieldText;      // what the field box showed (empty when none was picked)
  QString comparison;     // empty when none was picked
  QString value;
};

// Everything a search needs, copied from the dialog at OK.
struct FindRequest {
  std::array<FindCondition, 3> row;
  // The join boxes as they count: " " for a join box (or a row) out of view.
  std::array<QString, 2> join{QStringLiteral(" "), QStringLiteral(" ")};
  bool vennTicked = false;
  // Two conditions joined by "and" and nothing more in view.
  bool twoAnd() const { return join[0] == QLatin1String("and") && join[1] == QLatin1String(" "); }
};

class findForm : public ZDialog, public FirstUse<findForm> {
  Q_OBJECT
  friend FirstUse<findForm>;
  static findForm* make();
 public:
  // The row's field number (its field box's Tag).
  int fieldTag(int row) const;
  void setFieldTag(int row, int field);
  // The row the answer list serves, or -1.
  int answerTag() const { return answerTag_; }
  // The outer height in twips (3,660, 5,500, 6,300 or 6,500).
  int heightTwips() const { return heightTwips_; }
  void setHeightTwips(int twips);
  // Whether row r's conditions lie in view (its boxes shown, inside the window).
  bool rowInView(int row) const;
  // The conditions as they stand (what OK copies).
  FindRequest request() const;
  // Empties the dialog for a new find: every row's field box offers the field
  // names with none picked (the row searches field 1), the value boxes are
  // empty, the join boxes blank, and only the first row is in view. The Venn
  // tick is hidden but keeps its tick; the answer labels keep their captions.
  void prepare(const QStringList& fieldNames);
  // Shows the dialog modally: the conditions as they stood at OK, nothing
  // when it was cancelled or closed.
  std::optional<FindRequest> ask();
  // Ticks or unticks "Make a Venn Diagram".
  void setVennTicked(bool ticked);

  void FillCompareList(int row);
  void CloseAnswerList();

 public slots:
  void andOr_Click(int index);
  void fieldCombo_Click(int row);
  void valBox_Change(int row);
  void pullDownBut_Click(int row);
  void possAnswer_Click(int k);
  void possAnswer_MouseMove(int k);
  void YesBut_Click() override;
  void NoBut_Click() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  explicit findForm(QWidget* parent);
  std::array<QComboBox*, 3> fieldCombo{};
  std::array<QComboBox*, 3> compBox{};
  std::array<QLineEdit*, 3> valBox{};
  std::array<QPushButton*, 3> pullDownBut{};
  std::array<QComboBox*, 2> andOr{};
  QCheckBox* vennTick = nullptr;
  QLabel* Logo1 = nullptr;
  QLabel* Logo2 = nullptr;
  QLabel* DiBoxCaption = nullptr;
  QWidget* Line1 = nullptr;
  QPushButton* YesBut = nullptr;
  QPushButton* NoBut = nullptr;
  QWidget* AnswerHolder = nullptr;
  QScrollArea* Scroller1 = nullptr;
  std::array<QLabel*, 13> possAnswer{};  // 1..12

  int answerTag_ = -1;
  int heightTwips_ = 3660;
  bool leftPlaced_ = false;  // the dialog is centred across the screen once, when first placed
  std::array<int, 3> fieldTag_{1, 1, 1};
  FindRequest accepted_;
};

// The text with every character but "0123456789+-." taken out.
QString NumericCharsOnly(const QString& text);

// Whether the card meets the condition (text or number by the field's type).
bool TestCondition(const FindCondition& c, int card);
// What a find did: the conditions as they stood at OK and the number of
// cards found (none counted for a Venn view).
struct FindOutcome {
  FindRequest request;
  int found = 0;
};
// The find itself (FindCards without its answer): nothing when the dialog
// was cancelled or cards are gliding already.
std::optional<FindOutcome> RunFind();

// The Venn view of rows 0 and 1 of a find.
void LayoutVennDiagram();
void ShowVennDiagram(const FindRequest& request);
// Glides the card so that its centre comes to rest on (x, y); marks it placed.
bool SlideCardTo(int card, int x, int y);
// The centre point of the k-th card (from 0) of n in a Venn region
// (0 both, 1 first only, 2 second only, 3 neither), before rounding.
QPointF VennCentre(int region, int k, int n);

}  // namespace zv
