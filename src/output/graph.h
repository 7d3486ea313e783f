#pragma once
// Graphs of the cards: the graph wizard ("Make Graph"), the drawing of the
// category table on the main window's chart, and the value scale it uses.
#include <QDialog>

#include <array>

#include "controls/chart.h"
#include "controls/firstuse.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace zv {

// The wizard: four pages (field, kind, counting, titles), Back, Next, OK and Cancel.
// OK hides it with its state; Cancel or closing it otherwise destroys it.
class graphWiz : public QDialog, public FirstUse<graphWiz> {
  Q_OBJECT
  friend FirstUse<graphWiz>;
  static graphWiz* make();
 public:
  ~graphWiz() override;

  int currentPage() const { return page_; }
  void setCurrentPage(int page) { page_ = page; }
  // Whether this showing of the wizard ended with its OK.
  bool confirmed() const { return confirmed_; }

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
  int page_ = 0;
  bool confirmed_ = false;
  friend void MakeGraph();
};

void GraphWizNextPage();
void GraphWizPrevPage();
void GraphWizShowPage();

// The value axis for values whose largest is `largest` and smallest `smallest`:
// from 0 (or the smallest value when it is below 0) to the largest (or 0 when
// every value is below it). A span of at most 15 is divided at every whole
// number (half to even, at least one division); a wider one gets a round scale
// of its own. False, leaving *scale alone, when every value is 0.
bool ValueScale(double largest, double smallest, ChartScale* scale);

// Draws the category table on the main window's chart as the kind in graphType,
// with the wizard's titles. The graph is made whole before it replaces the one
// shown; a graph that cannot be drawn leaves the chart as it was and is told
// with "You need to have values in the fields to make graphs.". Returns whether
// it was drawn.
bool DrawGraph();

}  // namespace zv
