// Graphs of the cards: the graph wizard, the drawing on the main window's chart
// and "Copy Graph".
#include "output/graph.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "board/cardboard.h"
#include "board/windowstate.h"
#include "controls/chart.h"
#include "controls/showerror.h"
#include "controls/storabletext.h"
#include "database/module1.h"
#include "output/output.h"
#include "platform/platform.h"

namespace zv {

namespace {

// The texts the three title boxes start with; eventFilter clears a box on a click only while it
// still holds its own text, so a title that was typed is kept.
const char* const kTitlePlaceholder = "Title";
const char* const kAxisPlaceholder = "Axis";

QFont HeadingFont() {
  QFont f(QStringLiteral("Arial"), 14);
  f.setBold(true);
  return f;
}

// A bold 14-point plain-text page heading, 400 by 30 pixels, at the given place in the parent's
// coordinates.
QLabel* Heading(const QString& text, QWidget* parent, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->setFont(HeadingFont());
  l->setTextFormat(Qt::PlainText);
  l->setGeometry(x, y, 400, 30);
  return l;
}

// A centred picture, drawn from the resource at exactly the size of its place.
QLabel* Illustration(const QString& resource, QWidget* parent, const QRect& place) {
  auto* l = new QLabel(parent);
  l->setGeometry(place);
  l->setAlignment(Qt::AlignCenter);
  l->setPixmap(QIcon(resource).pixmap(place.size()));
  return l;
}

// Indexed by graphType_: bar, 3D bar, line, pie, the same order DrawGraph's switch reads.
const char* const kKindNames[4] = {"Bar Chart", "3D Bar Chart", "Line Chart", "Pie Chart"};
const char* const kKindPictures[4] = {":/graphs/bar.svg", ":/graphs/bar3d.svg", ":/graphs/line.svg",
                                      ":/graphs/pie.svg"};

}  // namespace

// ---------------------------------------------------------------- the wizard

graphWiz* graphWiz::make() { return new graphWiz(CardBoard::mainWindow()); }

graphWiz::~graphWiz() = default;

graphWiz::graphWiz(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("graphWiz"));
  setWindowTitle(QStringLiteral("Make Graph"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(true);
  setFixedSize(467, 330);

  // All four pages lie in the same place; only the frame of page_ shows, the others are hidden
  // below and again by GraphWizShowPage.
  for (int i = 0; i < 4; ++i) {
    Frame[i] = new QFrame(this);
    Frame[i]->setObjectName(QStringLiteral("Frame%1").arg(i));
    Frame[i]->setGeometry(5, 0, 457, 273);
  }

  // Page 0: the field, on the one "Graph" tab.
  graphTab = new QTabWidget(Frame[0]);
  graphTab->setObjectName(QStringLiteral("graphTab"));
  graphTab->setGeometry(8, 8, 441, 257);
  auto* tabPage = new QWidget;
  graphTab->addTab(tabPage, QStringLiteral("Graph"));
  Heading(QStringLiteral("1. Make a graph about:"), tabPage, 12, 12);
  fieldCombo = new QComboBox(tabPage);
  fieldCombo->setObjectName(QStringLiteral("fieldCombo"));
  fieldCombo->setGeometry(16, 60, 210, 26);
  Illustration(QStringLiteral(":/graphs/cards.svg"), tabPage, QRect(250, 40, 170, 170));
  connect(fieldCombo, &QComboBox::currentIndexChanged, this, &graphWiz::fieldCombo_Click);
  // A click on the tab bar reveals "3D Bar Chart" on page 1, through graphTab_Click.
  connect(graphTab, &QTabWidget::tabBarClicked, this, &graphWiz::graphTab_Click);

  // Page 1: the kind. "3D Bar Chart" waits below the others until the tab is clicked.
  Heading(QStringLiteral("2. What sort of Graph?"), Frame[1], 16, 12);
  // Rows by kind index: the 3D bar row is the lowest, so while it is hidden the other three (at
  // 56, 104 and 152) show with no gap.
  const int rowTop[4] = {56, 200, 104, 152};
  for (int i = 0; i < 4; ++i) {
    graphPic[i] = new QToolButton(Frame[1]);
    graphPic[i]->setObjectName(QStringLiteral("graphPic%1").arg(i));
    graphPic[i]->setGeometry(24, rowTop[i], 36, 36);
    graphPic[i]->setAutoRaise(true);
    graphPic[i]->setFocusPolicy(Qt::NoFocus);
    graphPic[i]->setIcon(QIcon(QString::fromLatin1(kKindPictures[i])));
    graphPic[i]->setIconSize(QSize(32, 32));
    graphOpt[i] = new QRadioButton(QString::fromLatin1(kKindNames[i]), Frame[1]);
    graphOpt[i]->setObjectName(QStringLiteral("graphOpt%1").arg(i));
    graphOpt[i]->setGeometry(70, rowTop[i] + 6, 180, 24);
    // Each lambda passes its own row's index, so the picture and the radio button of a row choose
    // the same kind.
    connect(graphOpt[i], &QRadioButton::clicked, this, [this, i] { graphOpt_Click(i); });
    connect(graphPic[i], &QToolButton::clicked, this, [this, i] { graphPic_Click(i); });
  }
  graphOpt[1]->hide();
  graphPic[1]->hide();
  Illustration(QStringLiteral(":/graphs/pie.svg"), Frame[1], QRect(280, 56, 150, 150));

  // Page 2: counting.
  Heading(QStringLiteral("Group Data ?"), Frame[2], 16, 12);
  groupCount[0] = new QRadioButton(QStringLiteral("Count in Groups"), Frame[2]);
  groupCount[0]->setGeometry(24, 64, 230, 24);
  groupCount[1] = new QRadioButton(QStringLiteral("Show All Data"), Frame[2]);
  groupCount[1]->setGeometry(24, 100, 230, 24);
  for (int i = 0; i < 2; ++i) groupCount[i]->setObjectName(QStringLiteral("groupCount%1").arg(i));
  Illustration(QStringLiteral(":/graphs/groups.svg"), Frame[2], QRect(280, 56, 150, 150));

  // Page 3: the titles.
  Heading(QStringLiteral("3. Axis and Titles"), Frame[3], 16, 12);
  const char* const captions[3] = {"Title", "X Axis", "Y Axis"};
  const char* const names[3] = {"graphTitle", "graphXTitle", "graphYTitle"};
  // Pointers to the members let one loop create the three boxes and set each member.
  std::array<QLineEdit**, 3> boxes{&graphTitle, &graphXTitle, &graphYTitle};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromLatin1(captions[i]), Frame[3]);
    label->setGeometry(24, 62 + 44 * i, 60, 24);
    *boxes[i] = new QLineEdit(Frame[3]);
    (*boxes[i])->setObjectName(QString::fromLatin1(names[i]));
    (*boxes[i])->setGeometry(90, 60 + 44 * i, 200, 26);
    KeepStorable(*boxes[i]);  // the titles go to the clipboard and the printer
    (*boxes[i])->installEventFilter(this);
  }
  Illustration(QStringLiteral(":/graphs/titles.svg"), Frame[3], QRect(304, 56, 140, 140));

  Btncancel = new QPushButton(QStringLiteral("Cancel"), this);
  Btncancel->setGeometry(8, 285, 93, 37);
  prevBut = new QPushButton(QStringLiteral("< Back"), this);
  prevBut->setGeometry(264, 285, 93, 37);
  nextBut = new QPushButton(QStringLiteral("Next >"), this);
  nextBut->setGeometry(368, 285, 93, 37);
  OKbut = new QPushButton(QStringLiteral("OK"), this);
  OKbut->setGeometry(368, 285, 93, 37);
  const std::pair<QPushButton*, const char*> buttons[] = {
      {Btncancel, "Btncancel"}, {prevBut, "prevBut"}, {nextBut, "nextBut"}, {OKbut, "OKbut"}};
  for (const auto& [b, name] : buttons) {
    b->setObjectName(QString::fromLatin1(name));
    // Auto-default is off for every button, so Enter goes only to the default that
    // GraphWizShowPage sets, Next or OK.
    b->setAutoDefault(false);
  }
  connect(nextBut, &QPushButton::clicked, this, &graphWiz::GraphWizNextPage);
  connect(prevBut, &QPushButton::clicked, this, &graphWiz::GraphWizPrevPage);
  connect(OKbut, &QPushButton::clicked, this, &graphWiz::OKbut_Click);
  connect(Btncancel, &QPushButton::clicked, this, &graphWiz::Btncancel_Click);

  // The design state: "Bar Chart" and "Count in Groups", and the kind drawn
  // follows the kind shown.
  graphOpt[0]->setChecked(true);
  groupCount[0]->setChecked(true);
  // graphType_ matches the checked button at the start; after that only clicks change it, because
  // setChecked sends no click.
  graphType_ = 0;
  for (int i = 1; i < 4; ++i) Frame[i]->hide();
  setTabOrder(graphTitle, graphXTitle);
  setTabOrder(graphXTitle, graphYTitle);
}

// Fields are numbered from 1, so list index 0 is field 1; the -1 sent while the list is cleared is
// ignored, and the field stays as it was.
void graphWiz::fieldCombo_Click(int index) {
  if (index >= 0) selectedField_ = index + 1;
}

void graphWiz::graphOpt_Click(int index) { graphType_ = index; }

// setChecked does not emit clicked, so graphOpt_Click does not run a second time.
void graphWiz::graphPic_Click(int index) {
  graphType_ = index;
  graphOpt[index]->setChecked(true);
}

// Any click on the tab bar, even on the tab already open, shows all four rows for the life of this
// window, then checks the kind already chosen again.
void graphWiz::graphTab_Click(int) {
  for (int i = 0; i < 4; ++i) {
    graphOpt[i]->show();
    graphPic[i]->show();
  }
  if (graphType_ >= 0 && graphType_ < 4) graphOpt[graphType_]->setChecked(true);
}

// hide() ends exec(); ask tells OK apart by confirmed_, not by exec's result, so Cancel, Esc and
// the close box all leave it false.
void graphWiz::OKbut_Click() {
  confirmed_ = true;
  hide();
}

void graphWiz::Btncancel_Click() { close(); }

// On focus the whole text is selected so it can be typed over; on a mouse press a box still
// holding its placeholder is emptied. Both events then pass on to QDialog, so the box still gets
// its focus and the click.
bool graphWiz::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box && event->type() == QEvent::FocusIn) {
    box->selectAll();
  } else if (box && event->type() == QEvent::MouseButtonPress) {
    const char* placeholder = box == graphTitle ? kTitlePlaceholder : kAxisPlaceholder;
    if (box->text() == QLatin1String(placeholder)) box->clear();
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- page logic

bool graphWiz::chosenFieldIsText() const {
  // The range is checked first, so M.fieldType is never asked about field 0 or a number from
  // kFieldSlots up.
  const int f = selectedField_;
  return f >= 1 && f < kFieldSlots && M.fieldType(f) == FieldKind::Abc;
}

void graphWiz::GraphWizNextPage() {
  // On the last page Next only refreshes the buttons and the focus.
  if (page_ >= 3) return GraphWizShowPage();
  Frame[page_]->hide();
  ++page_;
  // A text field skips the grouping page: from page 1, Next lands on page 3 with Count in Groups
  // checked.
  if (chosenFieldIsText() && page_ == 2) {
    // A text field is always counted in groups.
    groupCount[0]->setChecked(true);
    page_ = 3;
  }
  Frame[page_]->show();
  GraphWizShowPage();
}

void graphWiz::GraphWizPrevPage() {
  if (page_ <= 0) return GraphWizShowPage();
  Frame[page_]->hide();
  --page_;
  // Back from page 3 with a text field lands on page 1 in the same way.
  if (chosenFieldIsText() && page_ == 2) {
    groupCount[0]->setChecked(true);
    page_ = 1;
  }
  Frame[page_]->show();
  GraphWizShowPage();
}

void graphWiz::GraphWizShowPage() {
  // The clamp keeps a page_ out of range from indexing past Frame.
  const int page = std::clamp(page_, 0, 3);
  nextBut->setVisible(page != 3);
  prevBut->setVisible(page != 0);
  OKbut->setVisible(page == 3);
  // Enter goes on to the next page, and on the last one it is OK.
  (page == 3 ? OKbut : nextBut)->setDefault(true);
  // Every frame is hidden and only the page's own one shown, whatever the Next and Back steps left
  // visible.
  for (QFrame* f : Frame) f->hide();
  Frame[page]->show();
  // The keyboard goes to the page's own choice, not to a button that is left
  // (where a typed blank would press Cancel).
  QWidget* focus = QApplication::focusWidget();
  if (focus && Frame[page]->isAncestorOf(focus)) return;
  QWidget* first = graphTitle;
  if (page == 0) first = fieldCombo;
  // Page 1 focuses the checked kind that is visible, else Bar Chart; page 2 the checked counting
  // choice; page 3 keeps the title box.
  if (page == 1) {
    first = graphOpt[0];
    for (QRadioButton* o : graphOpt)
      if (o->isChecked() && !o->isHidden()) first = o;
  }
  if (page == 2) first = groupCount[1]->isChecked() ? groupCount[1] : groupCount[0];
  first->setFocus();
}

// ---------------------------------------------------------------- the answer

void graphWiz::prepare(const QStringList& fieldNames) {
  // Clearing and filling the list can send index changes; selectedField_ is set to 1 afterwards in
  // any case, even with no fields, and MakeGraph checks the range.
  fieldCombo->clear();
  fieldCombo->addItems(fieldNames);
  if (fieldCombo->count() > 0) fieldCombo->setCurrentIndex(0);
  selectedField_ = 1;
  groupCount[0]->setChecked(true);
  // Each use starts on page 0, not confirmed, with the placeholders; the kind chosen, and whether
  // 3D Bar Chart shows, stay from an earlier use of the same window.
  page_ = 0;
  GraphWizShowPage();
  confirmed_ = false;
  graphTitle->setText(QString::fromLatin1(kTitlePlaceholder));
  graphXTitle->setText(QString::fromLatin1(kAxisPlaceholder));
  graphYTitle->setText(QString::fromLatin1(kAxisPlaceholder));
}

std::optional<GraphChoice> graphWiz::ask() {
  confirmed_ = false;
  // exec() runs its own event loop; the guard tells whether the window still exists when it
  // returns, so nothing is read from a deleted one.
  const QPointer<graphWiz> guard(this);
  exec();
  if (!guard || !confirmed_) return std::nullopt;
  return choice();
}

// Copies every answer out of the widgets, so the choice stays valid after the window is destroyed.
GraphChoice graphWiz::choice() const {
  GraphChoice c;
  c.selectedField = selectedField_;
  c.graphType = graphType_;
  c.showAllData = groupCount[1]->isChecked();
  c.graphTitle = graphTitle->text();
  c.graphXTitle = graphXTitle->text();
  c.graphYTitle = graphYTitle->text();
  return c;
}

// ---------------------------------------------------------------- the command

void MakeGraph() {
  if (M.numCards() <= 0) {
    MsgNoCardsGraphs();
    return;
  }
  // The same wizard window is reused after a graph was drawn; it is destroyed only when it is
  // cancelled.
  graphWiz* w = graphWiz::instance();
  QStringList fieldNames;
  // Field f goes to list index f - 1, which fieldCombo_Click turns back by adding 1.
  for (int f = 1; f <= M.numFields() && f < kFieldSlots; ++f) fieldNames << M.fieldName(f);
  w->prepare(fieldNames);
  const std::optional<GraphChoice> choice = w->ask();
  if (!choice) {
    // Cancel, Esc and the close box: the window goes; the chart keeps its graph.
    graphWiz::destroyInstance();
    return;
  }
  const int field = choice->selectedField;
  // The choice holds field 1 even when there are no fields, so the range is checked again before
  // any table is read.
  if (field < 1 || field > M.numFields() || field >= kFieldSlots) return;
  // "Show All Data" takes each card's value; "Count in Groups" counts the values. The table then
  // gets its largest count and is sorted before its size is checked.
  GraphTable table = choice->showAllData ? LoadCardValues(field) : CountFieldValues(field);
  FindMaxCount(table);
  SortGraphCategories(table, field, choice->showAllData);
  // With too many categories only the message shows; the chart keeps the graph it had.
  if (table.catCount > kMaxGraphCategories) {
    platform().messageBox(QStringLiteral("Graph Too Complex"), QStringLiteral("Zorvane"), MsgIcon::None,
                          MsgButtons::Ok);
    return;
  }
  DrawGraph(table, *choice);
}

// ---------------------------------------------------------------- drawing

bool ValueScale(double largest, double smallest, ChartScale* scale) {
  // The scale always includes 0: lo is the smallest value or 0, whichever is lower, hi the largest
  // or 0, each kept within ±DBL_MAX.
  const long double lo = std::clamp<long double>(std::min(0.0, smallest), -DBL_MAX, 0);
  const long double hi = std::clamp<long double>(std::max(0.0, largest), 0, DBL_MAX);
  if (!(hi > lo)) return false;  // every value 0 (or not a number)
  const long double span = hi - lo;
  // A span of at most 15 keeps its exact ends, with one division per unit, rounded and at least 1:
  // values from 0 to 7 give 0 to 7 in 7 divisions; a span of 0.4 gives 1 division.
  if (span <= 15) {
    scale->minimum = double(lo);
    scale->maximum = double(hi);
    scale->majorDivisions = std::max(1, int(std::nearbyint(double(span))));
    return true;
  }
  // About eight steps of 1, 2 or 5 times a power of ten.
  const long double raw = span / 8;
  // For 0 to 230: raw is 28.75 and power is 10; 10 and 20 are too small, so the step is 50, and
  // the ends round outward to 0 and 250, in 5 divisions. For -37 to 120: raw is 19.625, the step
  // is 20, the ends are -40 and 120, in 8 divisions.
  const long double power = std::pow(10.0L, std::floor(std::log10(raw)));
  // When even 5 times the power is below raw, the step is 10 times it: a span of 640 gives a raw
  // of 80 and a step of 100.
  long double step = 10 * power;
  for (long double m : {1.0L, 2.0L, 5.0L})
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  const long double a = std::floor(lo / step) * step, b = std::ceil(hi / step) * step;
  // Rounding outward can pass ±DBL_MAX, so the ends are clamped back to what a double holds.
  scale->minimum = double(std::max<long double>(a, -DBL_MAX));
  scale->maximum = double(std::min<long double>(b, DBL_MAX));
  scale->majorDivisions = std::max(1, int(std::llround((b - a) / step)));
  return true;
}

bool DrawGraph(const GraphTable& table, const GraphChoice& choice) {
  CardBoard& board = CardBoard::instance();
  const QString& title = choice.graphTitle;
  const QString& xTitle = choice.graphXTitle;
  const QString& yTitle = choice.graphYTitle;

  // The new graph is made apart from the one on show; every graph starts empty.
  ChartGraph g;
  g.title = title;
  g.seriesLabel = yTitle;
  // Axis titles go only to bar and line charts, and a legend only to bar and pie; 3D bars get
  // neither; any other kind number draws as a bar chart.
  switch (choice.graphType) {
    case 1:
      g.type = ChartType::Bar3D;
      break;
    case 2:
      g.type = ChartType::Line;
      g.xTitle = xTitle;
      g.yTitle = yTitle;
      break;
    case 3:
      g.type = ChartType::Pie;
      g.legend = true;
      break;
    default:
      g.type = ChartType::Bar;
      g.xTitle = xTitle;
      g.yTitle = yTitle;
      g.legend = true;
      break;
  }
  double smallest = 0;
  // The table counts its categories from 1; the loop stops at catCount or at the end of either
  // list, whichever comes first.
  for (int i = 1; i <= table.catCount && i < table.graphLabels.size() && i < table.graphCounts.size(); ++i) {
    g.labels.append(table.graphLabels[i]);
    g.values.append(table.graphCounts[i]);
    // smallest starts from the first value and keeps the least one, so negative values reach the
    // scale; table.graphMax gives its top.
    smallest = i == 1 ? table.graphCounts[i] : std::min(smallest, table.graphCounts[i]);
  }
  // With no categories, or every value 0, nothing is drawn and the chart keeps the graph it had.
  if (g.values.isEmpty() || !ValueScale(table.graphMax, smallest, &g.scale)) {
    platform().beep();
    platform().messageBox(QStringLiteral("You need to have values in the fields to make graphs."),
                          QStringLiteral("Error"), MsgIcon::Critical, MsgButtons::Ok);
    return false;
  }
  board.showGraph(g);
  return true;
}

// ---------------------------------------------------------------- copy

void CopyGraph() {
  // The clipboard is emptied first, so after a failure it holds nothing rather than an older
  // picture.
  platform().clearClipboard();
  const CardBoard* board = CardBoard::existing();
  const Chart* chart = board ? board->chart() : nullptr;
  // Needs the board, its chart, a graph on it and a successful clipboard write; the first that is
  // missing stops the rest.
  const bool copied = chart && chart->hasGraph() && platform().setClipboardImage(chart->picture());
  if (!copied) {
    ShowIfFailed(Result::Failed(QStringLiteral("The graph could not be put on the clipboard. Please try again.")));
    return;
  }
  platform().beep();
  platform().messageBox(QStringLiteral("The Graph has been copied into clipboard. Please Use Windows Paint (or "
                                       "similar paint tool) to paste the graph."),
                        QStringLiteral("Notice"), MsgIcon::Information, MsgButtons::Ok);
}

bool GraphOnShow() {
  const CardBoard* board = CardBoard::existing();
  const Chart* chart = board ? board->chart() : nullptr;
  // True only when graphMode is 1, the chart is shown and holds a graph; a graph that was drawn
  // but is hidden does not count.
  return W().graphMode == 1 && chart && chart->isVisible() && chart->hasGraph();
}

}  // namespace zv
