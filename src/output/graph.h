#pragma once
// Graphs of the cards: the graph wizard ("Make Graph"), the drawing of the
// category table on the main window's chart, and the value scale it uses.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "controls/chart.h"
#include "controls/firstuse.h"
#include "output/graphdata.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace zv {

// What the wizard was answered: the graph to make.
struct GraphChoice {
  // The field: its position in the wizard's field list + 1.
  int selectedField = 1;
  // The kind: 0 "Bar Chart", 1 "3D Bar Chart", 2 "Line Chart", 3 "Pie Chart".
  int graphType = 0;
  // "Show All Data" (one category per card) rather than "Count in Groups".
  bool showAllData = false;
  QString graphTitle = QStringLiteral("Title");
  QString graphXTitle = QStringLiteral("Axis");
  QString graphYTitle = QStringLiteral("Axis");
};

// The wizard: four pages (field, kind, counting, titles), Back, Next, OK and Cancel.
// OK hides it with its state; Cancel or closing it otherwise destroys it.
class graphWiz : public QDialog, public FirstUse<graphWiz> {
  Q_OBJECT
  friend FirstUse<graphWiz>;
  static graphWiz* make();
 public:
  ~graphWiz() override;

  // Readies the wizard for a new graph: the field list offers `fieldNames` with
  // the first chosen, "Count in Groups" is selected, page 0 shows and the titles
  // hold their placeholders. The kind chosen last time stays.
  void prepare(const QStringList& fieldNames);
  // Shows the wizard modally: the choices at OK (the wizard stays, hidden), or
  // nothing when it was cancelled, escaped or closed.
  std::optional<GraphChoice> ask();
  // The choices as the wizard shows them now.
  GraphChoice choice() const;

  int currentPage() const { return page_; }
  // The field chosen in the list: its position + 1.
  int selectedField() const { return selectedField_; }
  // The kind clicked last (see GraphChoice::graphType).
  int graphType() const { return graphType_; }
  // Whether this showing of the wizard ended with its OK.
  bool confirmed() const { return confirmed_; }

  // Next and Back: the next or previous page, passing over "Group Data ?" for a
  // text field (which is always counted in groups).
  void GraphWizNextPage();
  void GraphWizPrevPage();
  // Shows the current page with its buttons and gives the keyboard to its choice.
  void GraphWizShowPage();

 public slots:
  void fieldCombo_Click(int index);
  void graphOpt_Click(int index);
  void graphPic_Click(int index);
  void graphTab_Click(int tab);
  void OKbut_Click();
  void Btncancel_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit graphWiz(QWidget* parent = nullptr);
  bool chosenFieldIsText() const;

  std::array<QFrame*, 4> Frame{};
  QTabWidget* graphTab = nullptr;
  QComboBox* fieldCombo = nullptr;
  std::array<QRadioButton*, 4> graphOpt{};
  std::array<QToolButton*, 4> graphPic{};
  std::array<QRadioButton*, 2> groupCount{};
  QLineEdit* graphTitle = nullptr;
  QLineEdit* graphXTitle = nullptr;
  QLineEdit* graphYTitle = nullptr;
  QPushButton* Btncancel = nullptr;
  QPushButton* prevBut = nullptr;
  QPushButton* nextBut = nullptr;
  QPushButton* OKbut = nullptr;

  int page_ = 0;
  int selectedField_ = 1;
  int graphType_ = 0;
  bool confirmed_ = false;
};

// The value axis for values whose largest is `largest` and smallest `smallest`:
// from 0 (or the smallest value when it is below 0) to the largest (or 0 when
// every value is below it). A span of at most 15 is divided at every whole
// number (half to even, at least one division); a wider one gets a round scale
// of its own. False, leaving *scale alone, when every value is 0.
bool ValueScale(double largest, double smallest, ChartScale* scale);

// Draws the categories of `table` on the main window's chart as the kind and
// with the titles of `choice`. The graph is made whole before it replaces the
// one shown; a graph that cannot be drawn leaves the chart as it was and is told
// with "You need to have values in the fields to make graphs.". Returns whether
// it was drawn.
bool DrawGraph(const GraphTable& table, const GraphChoice& choice);

}  // namespace zv
