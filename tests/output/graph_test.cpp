// Graphs: the wizard's pages and controls, the drawing on the main window's
// chart, the value scale, the chart's own drawing and "Copy Graph".
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
#include <QToolButton>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

#include "board/windowstate.h"
#include "controls/chart.h"
#include "database/module1.h"
#include "mainwindow/form1.h"
#include "output/graph.h"
#include "output/graphdata.h"
#include "output/output.h"
#include "support/test_support.h"

using zv::ChartType;
using zv::graphWiz;
using zv::M;
using zv::W;

namespace {

// Exact text of the message that refuses a graph with no values; tests count how often it was
// shown.
const QString kNoValues = QStringLiteral("You need to have values in the fields to make graphs.");
// Exact text of the notice that follows a successful "Copy Graph".
const QString kCopied = QStringLiteral(
    "The Graph has been copied into clipboard. Please Use Windows Paint (or similar paint tool) to paste the graph.");

// Fixture that shows the main window at 800 by 600 and destroys both the graph wizard and the main
// window after each test, so the next test starts with new instances of both.
class GraphTest : public zvtest::ZvTest {
 protected:
  void SetUp() override {
    ZvTest::SetUp();
    form = zv::Form1::instance();
    form->resize(800, 600);
    form->show();
  }
  void TearDown() override {
    graphWiz::destroyInstance();
    zv::Form1::destroyInstance();
    ZvTest::TearDown();
  }
  // Field 1 "Name" (Abc), field 2 "Colour" (Abc), field 3 "Legs" (123).
  void Cards(const QList<std::array<const char*, 3>>& cards) {
    // The field arrays carry an empty entry at index 0, so they are indexed by the 1-based field
    // number.
    M.setNumFields(3);
    const char* names[] = {"", "Name", "Colour", "Legs"};
    const char* types[] = {"", "Abc", "Abc", "123"};
    for (int f = 1; f <= 3; ++f) {
      M.setFieldName(f, QString::fromLatin1(names[f]));
      M.setFieldTypeText(f, QString::fromLatin1(types[f]));
    }
    // The card count is the number of rows given; each row supplies the values of fields 1 to 3 in
    // order.
    M.setNumCards(int(cards.size()));
    for (int c = 1; c <= M.numCards(); ++c)
      for (int f = 1; f <= 3; ++f) M.setCardData(c, f, QString::fromLatin1(cards[c - 1][f - 1]));
  }
  // Runs "Make Graph" with `steps` done in the open wizard; steps end by
  // pressing OK or Cancel (or leave it open, and the wizard is closed).
  void RunWizard(const std::function<void(graphWiz*)>& steps) {
    bool ran = false;
    // The timer can only fire inside an event loop that MakeGraph runs while the wizard is open;
    // `ran` shows that it did. A failed ASSERT inside only leaves this lambda.
    QTimer::singleShot(0, [&] {
      ran = true;
      graphWiz* w = graphWiz::existing();
      ASSERT_TRUE(w && w->isVisible());
      QApplication::setActiveWindow(w);
      steps(w);
      // A wizard the steps left open is closed here so that MakeGraph can return.
      if (graphWiz* still = graphWiz::existing(); still && still->isVisible()) still->close();
    });
    zv::MakeGraph();
    EXPECT_TRUE(ran) << "the wizard did not open";
  }
  // The wizard's widgets.
  static QPushButton* Button(graphWiz* w, const char* name) {
    return zvtest::Child<QPushButton>(w, QString::fromLatin1(name));
  }
  static QComboBox* FieldList(graphWiz* w) { return zvtest::Child<QComboBox>(w, "fieldCombo"); }
  static QRadioButton* Kind(graphWiz* w, int i) { return zvtest::Child<QRadioButton>(w, "graphOpt", i); }
  static QToolButton* KindPicture(graphWiz* w, int i) { return zvtest::Child<QToolButton>(w, "graphPic", i); }
  static QRadioButton* Counting(graphWiz* w, int i) { return zvtest::Child<QRadioButton>(w, "groupCount", i); }
  static QLineEdit* TitleBox(graphWiz* w, const char* name) {
    return zvtest::Child<QLineEdit>(w, QString::fromLatin1(name));
  }
  static void Next(graphWiz* w) { QTest::mouseClick(Button(w, "nextBut"), Qt::LeftButton); }
  static void Back(graphWiz* w) { QTest::mouseClick(Button(w, "prevBut"), Qt::LeftButton); }
  static void Ok(graphWiz* w) {
    while (Button(w, "nextBut")->isVisible()) Next(w);
    QTest::mouseClick(Button(w, "OKbut"), Qt::LeftButton);
  }
  static int VisibleFrame(graphWiz* w) {
    int shown = -1;
    // Of the four page frames exactly one must be visible; two visible report a failure, none
    // visible returns -1.
    for (int i = 0; i < 4; ++i)
      if (zvtest::Child<QFrame>(w, "Frame", i)->isVisible()) {
        EXPECT_EQ(shown, -1) << "two pages shown";
        shown = i;
      }
    return shown;
  }
  // The table as the wizard's OK leaves it, for drawing directly.
  static zv::GraphTable Table(const QStringList& labels, const QList<double>& values) {
    zv::GraphTable t;
    // One label and one value per category, in the order given; `values` must be at least as long
    // as `labels`.
    for (int i = 0; i < labels.size(); ++i) {
      t.graphLabels.append(labels[i]);
      t.graphCounts.append(values[i]);
    }
    t.catCount = int(labels.size());
    // FindMaxCount completes the table from its counts before DrawGraph reads it.
    zv::FindMaxCount(t);
    return t;
  }
  // A graph of the kind with the wizard's placeholder titles.
  static zv::GraphChoice OfKind(int kind) {
    zv::GraphChoice c;
    // Every other choice keeps its default value.
    c.graphType = kind;
    return c;
  }
  zv::Form1* form = nullptr;
};

zv::ChartGraph Graph(ChartType type, const QStringList& labels, const QList<double>& values) {
  zv::ChartGraph g;
  g.type = type;
  g.title = QStringLiteral("Pets");
  g.labels = labels;
  g.values = QVector<double>(values.begin(), values.end());
  // lo starts at 0 and hi at the first value, so the scale includes zero: values {-3, -1} give lo
  // = -3, hi = -1. With no values both stay 0, ValueScale refuses and the EXPECT fails.
  double lo = 0, hi = values.isEmpty() ? 0 : values[0];
  for (double v : values) lo = std::min(lo, v), hi = std::max(hi, v);
  EXPECT_TRUE(zv::ValueScale(hi, lo, &g.scale));
  return g;
}

bool AnyInk(const QImage& img, const QRectF& r) {
  // The rectangle is rounded outward to whole pixels and clipped to the image, so a rectangle
  // partly off the image only tests the part on it.
  const QRect box = r.toAlignedRect().intersected(img.rect());
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (img.pixelColor(x, y) != QColor(Qt::white)) return true;
  return false;
}


// A paint device that keeps each text drawn on it with the box it takes on the
// device, in drawing order.
class TextRecorder : public QPaintDevice {
 public:
  struct Text {
    QString text;
    QRectF box;
    bool bold;
  };
  // A paint device that records the text drawn on it and nothing else; RecordTitles renders a
  // chart onto it.
  explicit TextRecorder(QSize size) : size_(size), engine_(this) {}
  ~TextRecorder() override = default;
  QPaintEngine* paintEngine() const override { return &engine_; }
  QRectF rect() const { return QRectF(QPointF(0, 0), QSizeF(size_)); }
  QList<Text> texts;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      // 96 pixels per inch expressed in tenths of a millimetre: 960 pixels give 254 millimetres.
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatio: return 1;
      // The scale that Qt uses for a device pixel ratio of 1.
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  class Engine : public QPaintEngine {
   public:
    // Claiming every feature makes the painter hand text to drawTextItem as text instead of
    // turning it into paths.
    explicit Engine(TextRecorder* device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      // The box runs from the ascent above the baseline point to the descent below it, and is then
      // mapped through the painter's whole transform, so scaling done by render is reflected in
      // device coordinates.
      const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
      device_->texts.append({item.text(), painter()->combinedTransform().mapRect(box), item.font().bold()});
    }
    Type type() const override { return QPaintEngine::User; }

   private:
    TextRecorder* device_;
  };
  QSize size_;
  // Mutable because paintEngine is const but must hand out a non-const engine.
  mutable Engine engine_;
};

// The bold texts a chart draws (its title, then its axis titles), run together
// without their blanks, and the lines they stand on.
struct TitleTexts {
  QString letters;
  int titleLines = 0;
  bool allInside = true;  // every text of the chart lies inside it
};
// Renders the chart at `size` and goes through its texts in drawing order; the bold texts are
// taken as the title followed by the axis titles.
TitleTexts RecordTitles(const zv::Chart& chart, QSize size, const QString& title) {
  TextRecorder device(size);
  {
    QPainter p(&device);
    chart.render(p, device.rect());
  }
  TitleTexts t;
  QSet<int> lineTops;
  const QString titleLetters = QString(title).remove(QRegularExpression(QStringLiteral("\\s")));
  for (const TextRecorder::Text& x : device.texts) {
    // Half a pixel of slack allows text boxes that end exactly on the chart's edge.
    if (!device.rect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(x.box)) {
      t.allInside = false;
      ADD_FAILURE() << "past the chart's edge: " << x.text.toStdString();
    }
    if (!x.bold) continue;
    // Line tops are collected only until the collected letters reach the title's length, so only
    // the title's lines are counted.
    if (t.letters.size() < titleLetters.size()) lineTops.insert(int(std::lround(x.box.top())));
    // Blanks are removed from both sides so wrapping, which may drop or move blanks, does not
    // change the comparison.
    t.letters += QString(x.text).remove(QRegularExpression(QStringLiteral("\\s")));
  }
  t.titleLines = int(lineTops.size());
  return t;
}

// The runs of rows with ink between rows `top` and `bottom`: the lines of text there.
int TextBands(const QImage& img, int top, int bottom) {
  int bands = 0;
  bool inBand = false;
  // The rows are clamped to the image. A band is counted at each change from a blank row to an
  // inked row: inked rows 1 1 0 1 give 2 bands.
  for (int y = std::max(0, top); y <= std::min(bottom, img.height() - 1); ++y) {
    const bool ink = AnyInk(img, QRectF(0, y, img.width(), 1));
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  return bands;
}

const QString kLongTitle = QStringLiteral(
    "Quels animaux les élèves de la classe préfèrent-ils : à poils, à plumes ou à écailles ? Répondez après la "
    "récréation, merci");
const QString kLongXTitle =
    QStringLiteral("Les animaux préférés des élèves de la classe de madame Dupré, rangés par espèce et par pelage");
const QString kLongYTitle =
    QStringLiteral("Nombre d'élèves qui ont choisi cet animal comme préféré lors du sondage de décembre");

}  // namespace

// ---------------------------------------------------------------- wizard

TEST_F(GraphTest, WizardPagesFollowTheChosenFieldsKind) {
  // Field 3 (Legs) is the number field, field 2 (Colour) a text field.
  Cards({{"Rex", "Red", "4"}});
  struct Step {
    int field;       // 0: leave the field
    bool forward;
    int page;        // the page then shown
  };
  // A number field passes every page; a text field skips "Group Data ?" both ways,
  // and a field changed on page 0 gives its own sequence.
  const std::vector<Step> steps = {
      {3, true, 1}, {0, true, 2}, {0, true, 3}, {0, true, 3}, {0, false, 2}, {0, false, 1}, {0, false, 0},
      {0, false, 0}, {2, true, 1}, {0, true, 3}, {0, false, 1}, {0, false, 0}, {3, true, 1}, {0, true, 2}};
  RunWizard([&](graphWiz* w) {
    EXPECT_EQ(VisibleFrame(w), 0);
    EXPECT_EQ(w->selectedField(), 1);
    int n = 0;
    for (const Step& s : steps) {
      SCOPED_TRACE(n++);
      // The list's index 0 is field 1, so field f is at index f - 1.
      if (s.field) FieldList(w)->setCurrentIndex(s.field - 1);
      if (s.field) { EXPECT_EQ(w->selectedField(), s.field); }
      s.forward ? Next(w) : Back(w);
      EXPECT_EQ(VisibleFrame(w), s.page);
      EXPECT_EQ(w->currentPage(), s.page);
      EXPECT_EQ(Button(w, "nextBut")->isVisible(), s.page != 3);
      EXPECT_EQ(Button(w, "prevBut")->isVisible(), s.page != 0);
      EXPECT_EQ(Button(w, "OKbut")->isVisible(), s.page == 3);
      EXPECT_TRUE(Button(w, "Btncancel")->isVisible());
    }
  });
}

TEST_F(GraphTest, TextFieldIsCountedInGroupsEvenAfterShowAllDataWasChosen) {
  Cards({{"Rex", "Red", "4"}, {"Tom", "Red", "2"}});
  RunWizard([&](graphWiz* w) {
    // Legs chosen, "Show All Data" picked on page 2, then Colour chosen after going back; the text
    // field skips page 2, so counting must return to "Count in Groups".
    FieldList(w)->setCurrentIndex(2);
    Next(w), Next(w);
    Counting(w, 1)->setChecked(true);
    Back(w), Back(w);
    FieldList(w)->setCurrentIndex(1);
    Next(w), Next(w);
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_TRUE(Counting(w, 0)->isChecked());
    QTest::mouseClick(Button(w, "OKbut"), Qt::LeftButton);
  });
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().labels, (QStringList{"Red"}));
  // Both cards are Red, so the group count gives one category of 2.
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().values, (QVector<double>{2}));
}

TEST_F(GraphTest, TitleBoxesClearOnlyTheirPlaceholderAndSelectAllOnFocus) {
  Cards({{"Rex", "Red", "4"}});
  RunWizard([&](graphWiz* w) {
    Next(w), Next(w), Next(w);
    EXPECT_EQ(TitleBox(w, "graphTitle")->text(), QStringLiteral("Title"));
    EXPECT_EQ(TitleBox(w, "graphXTitle")->text(), QStringLiteral("Axis"));
    struct Case {
      QLineEdit* box;
      const char* before;
      const char* after;
    };
    // Only the exact placeholder is cleared by a click: "Title " with a trailing blank, "Axis" in
    // the title box and lowercase "axis" are all kept.
    const Case cases[] = {{TitleBox(w, "graphTitle"), "Title", ""},   {TitleBox(w, "graphTitle"), "Title ", "Title "},
                          {TitleBox(w, "graphTitle"), "Axis", "Axis"}, {TitleBox(w, "graphXTitle"), "Axis", ""},
                          {TitleBox(w, "graphYTitle"), "Axis", ""},   {TitleBox(w, "graphYTitle"), "axis", "axis"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.before);
      c.box->setText(QString::fromLatin1(c.before));
      QTest::mouseClick(c.box, Qt::LeftButton);
      EXPECT_EQ(c.box->text(), QString::fromLatin1(c.after));
    }
    // Reached with the Tab key, a box's whole text is selected, so typing replaces it.
    TitleBox(w, "graphXTitle")->setText(QStringLiteral("Legs"));
    TitleBox(w, "graphYTitle")->setText(QStringLiteral("Cats"));
    TitleBox(w, "graphXTitle")->setFocus();
    QTest::keyClick(TitleBox(w, "graphXTitle"), Qt::Key_Tab);
    EXPECT_TRUE(TitleBox(w, "graphYTitle")->hasFocus());
    EXPECT_EQ(TitleBox(w, "graphYTitle")->selectedText(), QStringLiteral("Cats"));
    // The selected text is replaced by the typed keys because Tab selected the whole text.
    QTest::keyClicks(TitleBox(w, "graphYTitle"), QStringLiteral("Dogs"));
    EXPECT_EQ(TitleBox(w, "graphYTitle")->text(), QStringLiteral("Dogs"));
    QTest::mouseClick(Button(w, "OKbut"), Qt::LeftButton);
  });
  // The title box's last case left "Axis" there, which is not its own placeholder, so it is drawn
  // as the title.
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().title, QStringLiteral("Axis"));
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().yTitle, QStringLiteral("Dogs"));
}

TEST_F(GraphTest, ThreeDBarIsOfferedOnlyAfterTheTabIsClickedAndPicturesSelectTheirKind) {
  Cards({{"Rex", "Red", "4"}});
  RunWizard([&](graphWiz* w) {
    Next(w);
    // Kind 1 (3D bar) is hidden until the tab has been clicked.
    EXPECT_FALSE(Kind(w, 1)->isVisible());
    EXPECT_FALSE(KindPicture(w, 1)->isVisible());
    // Each picture button picks its kind and checks the matching radio button.
    for (int i : {3, 2, 0}) {
      QTest::mouseClick(KindPicture(w, i), Qt::LeftButton);
      EXPECT_EQ(w->graphType(), i);
      EXPECT_TRUE(Kind(w, i)->isChecked());
    }
    // The click lands 8 pixels in from the left, on the button's indicator rather than its text.
    QTest::mouseClick(Kind(w, 2), Qt::LeftButton, {}, QPoint(8, Kind(w, 2)->height() / 2));
    EXPECT_EQ(w->graphType(), 2);
    Back(w);
    // A click on the one tab, already selected, counts.
    QTabBar* bar = zvtest::Child<QTabWidget>(w, "graphTab")->tabBar();
    // Clicking the tab that is already selected must still reveal the 3D bar kind.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    Next(w);
    EXPECT_TRUE(Kind(w, 1)->isVisible());
    EXPECT_TRUE(Kind(w, 2)->isChecked());
    QTest::mouseClick(KindPicture(w, 1), Qt::LeftButton);
    EXPECT_EQ(w->graphType(), 1);
    EXPECT_TRUE(Kind(w, 1)->isChecked());
    Ok(w);
  });
  // Kind 1 is drawn as a 3D bar chart.
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().type, ChartType::Bar3D);
  // Reopened after OK: page 0, first field, "Count in Groups", placeholders; the
  // kind and the offered "3D Bar Chart" stay.
  RunWizard([&](graphWiz* w) {
    // After OK the wizard is reused; its pages, field, counting and titles reset, while kind and
    // the offered 3D choice are kept.
    EXPECT_EQ(VisibleFrame(w), 0);
    EXPECT_EQ(FieldList(w)->currentIndex(), 0);
    EXPECT_EQ(w->selectedField(), 1);
    EXPECT_TRUE(Counting(w, 0)->isChecked());
    EXPECT_EQ(TitleBox(w, "graphTitle")->text(), QStringLiteral("Title"));
    EXPECT_EQ(TitleBox(w, "graphYTitle")->text(), QStringLiteral("Axis"));
    EXPECT_TRUE(Kind(w, 1)->isChecked());
    EXPECT_FALSE(Kind(w, 1)->isHidden());
    QTest::mouseClick(Button(w, "Btncancel"), Qt::LeftButton);
  });
  // Cancel destroyed the window: the next one is in its design state, and the
  // kind drawn is the kind it shows.
  EXPECT_EQ(graphWiz::existing(), nullptr);
  RunWizard([&](graphWiz* w) {
    Next(w);
    // A new wizard starts at kind 0 with the 3D bar choice hidden.
    EXPECT_TRUE(Kind(w, 0)->isChecked());
    EXPECT_TRUE(Kind(w, 1)->isHidden());
    EXPECT_EQ(w->graphType(), 0);
    Ok(w);
  });
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().type, ChartType::Bar);
}

TEST_F(GraphTest, CancelEscAndTheCloseBoxDrawNothingAndLeaveTheChart) {
  Cards({{"Rex", "Red", "4"}, {"Tom", "Blue", "2"}});
  // One graph drawn first, so there is a chart whose labels must stay unchanged.
  RunWizard([&](graphWiz* w) { Ok(w); });
  const zv::ChartGraph before = zvtest::Child<zv::Chart>(form, "MSChart")->graph();
  ASSERT_TRUE(zvtest::Child<zv::Chart>(form, "MSChart")->isVisible());
  const std::function<void(graphWiz*)> ways[] = {
      [](graphWiz* w) { QTest::mouseClick(Button(w, "Btncancel"), Qt::LeftButton); },
      [](graphWiz* w) { QTest::keyClick(w, Qt::Key_Escape); },
      [](graphWiz* w) { w->close(); },
  };
  // Card 1's colour changes, so a graph drawn by mistake would show different labels.
  M.setCardData(1, 2, QStringLiteral("Green"));
  for (const auto& way : ways) {
    RunWizard([&](graphWiz* w) {
      while (Button(w, "nextBut")->isVisible()) Next(w);
      way(w);
    });
    EXPECT_EQ(graphWiz::existing(), nullptr);
    EXPECT_TRUE(zvtest::Child<zv::Chart>(form, "MSChart")->isVisible());
    EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().labels, before.labels);
  }
}

// ---------------------------------------------------------------- drawing

TEST_F(GraphTest, EachKindShowsItsOwnTitlesLegendAndCategories) {
  struct Case {
    int kind;
    ChartType type;
    bool axisTitles;
    bool legend;
  };
  const Case cases[] = {{0, ChartType::Bar, true, true},
                        {1, ChartType::Bar3D, false, false},
                        {2, ChartType::Line, true, false},
                        {3, ChartType::Pie, false, true}};
  zv::GraphChoice titles;
  titles.graphTitle = QStringLiteral("Our pets");
  titles.graphXTitle = QStringLiteral("Colour");
  titles.graphYTitle = QStringLiteral("Pets");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // A bar chart first, so a kind without axis titles shows it has none of its own.
    for (int kind : {0, c.kind}) {
      titles.graphType = kind;
      ASSERT_TRUE(zv::DrawGraph(Table({"", "Red", "Red"}, {1, 2.5, 3}), titles));
    }
    const zv::ChartGraph& g = zvtest::Child<zv::Chart>(form, "MSChart")->graph();
    EXPECT_EQ(g.type, c.type);
    EXPECT_EQ(g.title, QStringLiteral("Our pets"));
    EXPECT_EQ(g.xTitle, c.axisTitles ? QStringLiteral("Colour") : QString());
    EXPECT_EQ(g.yTitle, c.axisTitles ? QStringLiteral("Pets") : QString());
    EXPECT_EQ(g.legend, c.legend);
    // An empty label and a repeated one are kept as given.
    EXPECT_EQ(g.labels, (QStringList{"", "Red", "Red"}));
    EXPECT_EQ(g.values, (QVector<double>{1, 2.5, 3}));
    const zv::ChartLayout l = zvtest::Child<zv::Chart>(form, "MSChart")->layoutFor(zvtest::Child<zv::Chart>(form, "MSChart")->size());
    // A pie's legend lists the categories; a bar chart's legend holds the y title as the series;
    // line and 3D charts have none.
    const QStringList legend = !c.legend                   ? QStringList()
                               : c.type == ChartType::Pie ? QStringList{"", "Red", "Red"}
                                                          : QStringList{"Pets"};
    EXPECT_EQ(l.legendTexts, legend);
    EXPECT_TRUE(zvtest::Child<zv::Chart>(form, "MSChart")->isVisible());
    EXPECT_TRUE(zvtest::Child<QPushButton>(form, "cmdCopyGraph")->isVisible());
  }
}

TEST_F(GraphTest, ValueScaleDividesSmallSpansAtWholeNumbersAndRoundsWideOnes) {
  struct Case {
    double largest, smallest;
    double min, max;
    int divisions;
  };
  // Examples from the table: 16 and 1 give 0 to 16 in 8 divisions; 1234 and 7 give 0 to 1400 in 7;
  // 3 and -2 give -2 to 3 in 5; -2 and -5 give -5 to 0 in 5.
  const Case cases[] = {
      {4, 1, 0, 4, 4},         {7.5, 0.5, 0, 7.5, 8},  {6.5, 2, 0, 6.5, 6},   {15, 1, 0, 15, 15},
      {16, 1, 0, 16, 8},       {100, 3, 0, 100, 5},    {1234, 7, 0, 1400, 7},
      // Small values get one division; values below 0 start the scale.
      {0.4, 0.25, 0, 0.4, 1},  {3, -2, -2, 3, 5},      {-2, -5, -5, 0, 5},    {5, -30, -30, 5, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.largest << " " << c.smallest);
    zv::ChartScale s;
    ASSERT_TRUE(zv::ValueScale(c.largest, c.smallest, &s));
    EXPECT_DOUBLE_EQ(s.minimum, c.min);
    EXPECT_DOUBLE_EQ(s.maximum, c.max);
    EXPECT_EQ(s.majorDivisions, c.divisions);
  }
  zv::ChartScale s;
  // Largest and smallest both 0 are refused.
  EXPECT_FALSE(zv::ValueScale(0, 0, &s));
}

TEST_F(GraphTest, SmallAndNegativeValuesAreDrawnAndOnlyAllZeroIsRefused) {
  Cards({{"Ann", "Red", "0.25"}, {"Bob", "Blue", "0.4"}});
  RunWizard([&](graphWiz* w) {
    // Legs with "Show All Data": each card's own value becomes a category, named by the card's
    // name.
    FieldList(w)->setCurrentIndex(2);
    Next(w), Next(w);
    Counting(w, 1)->setChecked(true);
    Ok(w);
  });
  EXPECT_EQ(sp->countMessages(kNoValues), 0);
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().labels, (QStringList{"Ann", "Bob"}));
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().values, (QVector<double>{0.25, 0.4}));
  // Values below 1 are drawn on a scale of one division.
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().scale.majorDivisions, 1);

  ASSERT_TRUE(zv::DrawGraph(Table({"a", "b"}, {-3, -1.5}), OfKind(0)));
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->graph().scale.minimum, -3);
  const zv::ChartLayout l = zvtest::Child<zv::Chart>(form, "MSChart")->layoutFor(zvtest::Child<zv::Chart>(form, "MSChart")->size());
  // -3 and -1.5 make the first bar twice the height of the second.
  EXPECT_NEAR(l.marks[0].height(), 2 * l.marks[1].height(), 1e-6);
  // Both bars have their top at the zero line and reach downward.
  EXPECT_NEAR(l.marks[0].top(), l.marks[1].top(), 1e-6) << "both hang from 0";
}

TEST_F(GraphTest, AFailedDrawingLeavesTheGraphOnShowAndTheButtonAsTheyWere) {
  // An all-zero table is refused with an error, a critical icon and one beep.
  EXPECT_FALSE(zv::DrawGraph(Table({"x"}, {0}), OfKind(0)));
  EXPECT_EQ(sp->countMessages(kNoValues), 1);
  EXPECT_EQ(sp->messages.last().title, QStringLiteral("Error"));
  EXPECT_EQ(sp->messages.last().icon, zv::MsgIcon::Critical);
  EXPECT_EQ(sp->beeps, 1);
  EXPECT_FALSE(zvtest::Child<zv::Chart>(form, "MSChart")->isVisible());
  // With no earlier graph nothing is on show afterwards, not even the copy button.
  EXPECT_FALSE(zvtest::Child<QPushButton>(form, "cmdCopyGraph")->isVisible()) << "OK alone does not offer a copy";
  EXPECT_FALSE(zvtest::Child<zv::Chart>(form, "MSChart")->hasGraph());

  ASSERT_TRUE(zv::DrawGraph(Table({"x", "y"}, {2, 3}), OfKind(0)));
  const QImage shown = zvtest::Child<zv::Chart>(form, "MSChart")->picture();
  // A second refused drawing, this time of a pie, must leave the bar chart drawn before exactly as
  // it was.
  EXPECT_FALSE(zv::DrawGraph(Table({"p", "q", "r"}, {0, 0, 0}), OfKind(3)));
  EXPECT_TRUE(zvtest::Child<zv::Chart>(form, "MSChart")->isVisible());
  EXPECT_TRUE(zvtest::Child<QPushButton>(form, "cmdCopyGraph")->isVisible());
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->picture(), shown) << "not partly changed";
}

TEST_F(GraphTest, GraphOnShowOnlyWhileADrawnGraphIsVisibleInGraphMode) {
  // Graph mode alone is not enough: a graph must also be drawn and visible.
  W().graphMode = 1;
  EXPECT_FALSE(zv::GraphOnShow());
  ASSERT_TRUE(zv::DrawGraph(Table({"x"}, {2}), OfKind(0)));
  EXPECT_TRUE(zv::GraphOnShow());
  W().graphMode = 0;
  EXPECT_FALSE(zv::GraphOnShow());
  W().graphMode = 1;
  // The card view hides the chart and the copy button.
  form->ShowCardView();
  EXPECT_FALSE(zv::GraphOnShow());
  EXPECT_FALSE(zvtest::Child<QPushButton>(form, "cmdCopyGraph")->isVisible()) << "hidden with the chart";
  zvtest::Child<zv::Chart>(form, "MSChart")->show();
  // Changing to the table view must not bring the copy button back, even with the chart control
  // shown again.
  form->SwitchView(QStringLiteral("table"));
  EXPECT_FALSE(zvtest::Child<QPushButton>(form, "cmdCopyGraph")->isVisible());
}

TEST_F(GraphTest, CopyGraphPutsTheChartOnTheClipboardOrSaysItCouldNot) {
  ASSERT_TRUE(zv::DrawGraph(Table({"x", "y"}, {2, 3}), OfKind(0)));
  // Two presses in a row: each clears the clipboard, puts the chart's picture there, beeps and
  // shows the notice.
  for (int press = 0; press < 2; ++press) {
    QTest::mouseClick(zvtest::Child<QPushButton>(form, "cmdCopyGraph"), Qt::LeftButton);
    ASSERT_EQ(sp->messages.size(), press + 1);
    EXPECT_EQ(sp->messages.last().text, kCopied);
    EXPECT_EQ(sp->messages.last().title, QStringLiteral("Notice"));
    EXPECT_EQ(sp->messages.last().icon, zv::MsgIcon::Information);
    EXPECT_EQ(sp->clipboardImage.size(), zvtest::Child<zv::Chart>(form, "MSChart")->size());
    // Both images are converted to one pixel format, so only their pixels are compared.
    EXPECT_EQ(sp->clipboardImage.convertToFormat(QImage::Format_RGB32),
              zvtest::Child<zv::Chart>(form, "MSChart")->picture().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(zvtest::Child<QPushButton>(form, "cmdCopyGraph")->isVisible());
  }
  EXPECT_EQ(sp->clipboardClears, 2);
  EXPECT_EQ(sp->beeps, 2);
  // A clipboard that refuses the picture gives an error message with a critical icon instead of
  // the notice, and one more beep.
  sp->clipboardRefuses = true;
  QTest::mouseClick(zvtest::Child<QPushButton>(form, "cmdCopyGraph"), Qt::LeftButton);
  EXPECT_EQ(sp->messages.last().title, QStringLiteral("Error"));
  EXPECT_EQ(sp->messages.last().icon, zv::MsgIcon::Critical);
  EXPECT_EQ(sp->countMessages(kCopied), 2);
  EXPECT_EQ(sp->beeps, 3);
}

TEST_F(GraphTest, AMenuOpenedLaterShowsAboveTheGraph) {
  M.setDbPath(tempPath());
  form->EnableDatabaseCommands();
  ASSERT_TRUE(zv::DrawGraph(Table({"x"}, {2}), OfKind(0)));
  // Opens the menu of the third top item after the graph has been drawn.
  form->MenuTop_Click(2);
  ASSERT_TRUE(zvtest::Child<QFrame>(form, "MenuHolder")->isVisible());
  const QObjectList& kids = form->children();
  // Among siblings a later child is stacked above earlier ones, so the menu must come after the
  // chart.
  EXPECT_GT(kids.indexOf(zvtest::Child<QFrame>(form, "MenuHolder")), kids.indexOf(zvtest::Child<zv::Chart>(form, "MSChart")));
  const QPoint inMenu = zvtest::Child<QFrame>(form, "MenuHolder")->geometry().center();
  // The menu's centre has to lie over the chart, or the checks below would not test stacking at
  // all.
  ASSERT_TRUE(zvtest::Child<zv::Chart>(form, "MSChart")->geometry().contains(inMenu))
      << zvtest::Child<QFrame>(form, "MenuHolder")->geometry().y() << " " << zvtest::Child<QFrame>(form, "MenuHolder")->geometry().height() << " " << inMenu.y();
  EXPECT_EQ(form->childAt(inMenu)->window(), form);
  EXPECT_NE(form->childAt(inMenu), zvtest::Child<zv::Chart>(form, "MSChart"));
}

TEST_F(GraphTest, FortyCardsMakeAFortySlicePieAndMoreCategoriesAreTooComplex) {
  QList<std::array<const char*, 3>> cards;
  // Static so the bytes that the const char* in `cards` point to stay valid for the whole test.
  static QByteArray names[41];
  for (int i = 0; i < 41; ++i) {
    names[i] = QByteArray("Pet ") + QByteArray::number(i + 10);
    // Names are all different, so every card is a category of its own.
    cards.append({names[i].constData(), names[i].constData(), "1"});
  }
  Cards(cards.mid(0, 40));
  RunWizard([&](graphWiz* w) {
    FieldList(w)->setCurrentIndex(1);
    Next(w);
    QTest::mouseClick(KindPicture(w, 3), Qt::LeftButton);
    Ok(w);
  });
  const zv::ChartGraph& g = zvtest::Child<zv::Chart>(form, "MSChart")->graph();
  ASSERT_EQ(g.labels.size(), 40);
  const zv::ChartLayout l = zvtest::Child<zv::Chart>(form, "MSChart")->layoutFor(zvtest::Child<zv::Chart>(form, "MSChart")->size());
  ASSERT_EQ(l.legendTexts.size(), 40);
  for (int i = 0; i < 40; ++i) {
    EXPECT_TRUE(QRectF(zvtest::Child<zv::Chart>(form, "MSChart")->rect()).contains(l.legendItems[i])) << i;
    // Forty equal slices of a full turn are 360 / 40 = 9 degrees each.
    EXPECT_NEAR(l.sliceSpans[i], 9.0, 1e-9);
    // No two legend entries may overlap.
    for (int j = 0; j < i; ++j) EXPECT_FALSE(l.legendItems[i].intersects(l.legendItems[j]));
  }
  EXPECT_FALSE(l.legend.intersects(l.plot));

  // The command never passes more than 40 cards; a table that grew past 40 is refused.
  Cards(cards);
  const QImage before = zvtest::Child<zv::Chart>(form, "MSChart")->picture();
  RunWizard([&](graphWiz* w) {
    FieldList(w)->setCurrentIndex(1);
    Ok(w);
  });
  EXPECT_EQ(sp->countMessages(QStringLiteral("Graph Too Complex")), 1);
  EXPECT_EQ(zvtest::Child<zv::Chart>(form, "MSChart")->picture(), before);
}

// ---------------------------------------------------------------- the chart's drawing

TEST_F(GraphTest, ChartDrawsEveryKindWithItsLabelsValuesAndColours) {
  // An empty label and a repeated label among four categories.
  const QStringList labels{"Cat", "", "Cat", "Dog"};
  const QList<double> values{1, 2, 4, 3};
  for (ChartType type : {ChartType::Bar, ChartType::Bar3D, ChartType::Line}) {
    SCOPED_TRACE(int(type));
    zv::ChartGraph g = Graph(type, labels, values);
    g.xTitle = QStringLiteral("Kind");
    g.yTitle = QStringLiteral("Count");
    zv::Chart c;
    c.resize(640, 480);
    c.setGraph(g);
    const QImage img = c.picture();
    const zv::ChartLayout l = c.layoutFor(img.size());
    // Values up to 4 give a scale from 0 to 4 with a tick at each whole number.
    EXPECT_EQ(l.tickTexts, (QStringList{"0", "1", "2", "3", "4"}));
    ASSERT_EQ(l.categoryLabels.size(), 4);
    ASSERT_EQ(l.marks.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(AnyInk(img, l.categoryLabels[i]), !labels[i].isEmpty()) << i;
      const QPointF at = l.marks[i].center();
      // The centre of each mark must be painted in the series colour.
      EXPECT_EQ(img.pixelColor(at.toPoint()), zv::Chart::seriesColour()) << i;
      // Heights follow the values on one scale from the plot's foot.
      EXPECT_NEAR(l.plot.bottom() - (type == ChartType::Line ? l.marks[i].center().y() : l.marks[i].top()),
                  values[i] / 4 * l.plot.height(), 1e-6);
    }
    EXPECT_TRUE(AnyInk(img, l.title.box));
    // The 3-D bars show a lit top face above the front.
    const QPointF aboveBar = l.marks[2].topLeft() + QPointF(l.marks[2].width() / 2, -2);
    EXPECT_EQ(img.pixel(aboveBar.toPoint()) == zv::Chart::seriesColour().lighter(135).rgb(), type == ChartType::Bar3D);
  }

  // A pie: each slice in its colour, clockwise from twelve o'clock.
  zv::Chart pie;
  pie.resize(640, 480);
  zv::ChartGraph g = Graph(ChartType::Pie, {"a", "b"}, {1, 3});
  g.legend = true;
  pie.setGraph(g);
  const QImage img = pie.picture();
  const zv::ChartLayout l = pie.layoutFor(img.size());
  const QPointF c = l.plot.center();
  // The points sit a quarter of the plot's width right or left of the centre and the same distance
  // up or down.
  const double r = l.plot.width() / 4;
  // Values 1 and 3 give slice a a quarter turn from twelve o'clock clockwise, the upper-right
  // quarter; slice b covers the other three quarters, lower-left and upper-left included.
  EXPECT_EQ(img.pixelColor((c + QPointF(r, -r)).toPoint()), zv::Chart::sliceColour(0, 2));
  EXPECT_EQ(img.pixelColor((c + QPointF(-r, r)).toPoint()), zv::Chart::sliceColour(1, 2));
  EXPECT_EQ(img.pixelColor((c + QPointF(-r, -r)).toPoint()), zv::Chart::sliceColour(1, 2));
  // Three pixels into the second legend entry at half its height is where its colour swatch is.
  EXPECT_EQ(img.pixelColor(l.legendItems[1].topLeft().toPoint() + QPoint(3, int(l.legendItems[1].height() / 2))),
            zv::Chart::sliceColour(1, 2));
}

TEST_F(GraphTest, ChartScalesIntoAnyRectangleAndNumbersTakeTheUsersForm) {
  zv::ChartGraph g = Graph(ChartType::Bar, {"a", "b"}, {1, 2.5});
  zv::Chart c;
  c.resize(500, 400);
  c.setGraph(g);
  // Half the size: the same drawing, shrunk.
  QImage small(250, 200, QImage::Format_RGB32);
  small.fill(Qt::black);
  {
    QPainter p(&small);
    c.render(p, QRectF(0, 0, 250, 200));
  }
  const zv::ChartLayout full = c.layoutFor(QSizeF(500, 400));
  // At half the size every point of the layout is halved, so the second bar's centre divides by 2.
  const QPointF bar = full.marks[1].center() / 2;
  EXPECT_EQ(small.pixelColor(bar.toPoint()), zv::Chart::seriesColour());
  EXPECT_EQ(small.pixelColor(1, 1), QColor(Qt::white)) << "the whole rectangle is the chart's";

  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // With German as the default locale the ticks use a decimal comma: 0, 1,25 and 2,5.
  EXPECT_EQ(c.layoutFor(QSizeF(500, 400)).tickTexts, (QStringList{"0", "1,25", "2,5"}));
  zv::ChartGraph big = Graph(ChartType::Line, {"a"}, {1234567});
  c.setGraph(big);
  // A tick of 1400000 is written without group separators.
  EXPECT_TRUE(c.layoutFor(QSizeF(500, 400)).tickTexts.contains(QStringLiteral("1400000")));
  // The default locale is restored even if an expectation above fails, since none of them stop the
  // test.
  QLocale::setDefault(before);
}

// ---------------------------------------------------------------- extreme values

namespace {
// Whether `r` lies in `outer` (a bar of value 0 has no height, and QRectF
// counts such a rectangle as contained nowhere).
bool Within(const QRectF& r, const QRectF& outer) {
  // Edges touching the outer rectangle count as inside.
  return r.left() >= outer.left() && r.right() <= outer.right() && r.top() >= outer.top() &&
         r.bottom() <= outer.bottom();
}
// Paints the chart once into a picture of its size and returns how long it took.
double SecondsToPaint(const zv::Chart& c, QImage* img) {
  QElapsedTimer t;
  t.start();
  *img = c.picture();
  // Nanoseconds divided by 1e9 give seconds.
  return t.nsecsElapsed() / 1e9;
}
}  // namespace

TEST_F(GraphTest, CardsOfExtremeNumbersMakeEveryKindOfGraphAtOnce) {
  // What pupils type: empty, huge, overflowing, not numbers, hexadecimal and
  // octal, among ordinary numbers (one card each, in this order).
  const QByteArray hex = "&H" + QByteArray(300, 'F');
  const QByteArray octal = "&O" + QByteArray(400, '7');
  const char* const values[] = {"-1.7976931348623157e308",
                                "3",
                                "7",
                                "",
                                "1e309",
                                "12",
                                "nan",
                                "-1e308",
                                "inf",
                                "1.7976931348623157e308",
                                hex.constData(),
                                "1234567890123456789012345678901234567890",
                                octal.constData(),
                                "1e308",
                                "-5",
                                "4.5",
                                "-0"};
  QList<std::array<const char*, 3>> cards;
  // Static so the name bytes behind the pointers in `cards` stay valid for the whole test.
  static QByteArray names[std::size(values)];
  for (size_t i = 0; i < std::size(values); ++i) {
    names[i] = QByteArray("Card ") + QByteArray::number(int(i + 10));
    cards.append({names[i].constData(), "Red", values[i]});
  }
  Cards(cards);
  struct Case {
    int kind;
    ChartType type;
    bool showAll;
  };
  const Case cases[] = {{0, ChartType::Bar, true},  {1, ChartType::Bar3D, true}, {2, ChartType::Line, true},
                        {3, ChartType::Pie, true},  {2, ChartType::Line, false}, {0, ChartType::Bar, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << (c.showAll ? " all data" : " in groups"));
    RunWizard([&](graphWiz* w) {
      FieldList(w)->setCurrentIndex(2);
      Next(w);
      // Legs, the number field, is chosen, then the kind and the counting for this case.
      Kind(w, c.kind)->click();
      Next(w);
      Counting(w, c.showAll ? 1 : 0)->setChecked(true);
      Ok(w);
    });
    auto* chart = zvtest::Child<zv::Chart>(form, "MSChart");
    ASSERT_EQ(chart->graph().type, c.type);
    QImage img;
    // Minutes, not milliseconds, is the fault guarded against here.
    EXPECT_LT(SecondsToPaint(*chart, &img), 5.0);
    const zv::ChartLayout l = chart->layoutFor(img.size());
    const zv::ChartGraph& g = chart->graph();
    // With "Show All Data" each of the 17 cards must give a category; in groups the count is left
    // open.
    ASSERT_EQ(g.values.size(), c.showAll ? qsizetype(std::size(values)) : g.values.size());
    if (c.type == ChartType::Pie) {
      double total = 0;
      for (double s : l.sliceSpans) {
        EXPECT_TRUE(std::isfinite(s));
        total += s;
      }
      // The finite slices must still add up to a whole turn.
      EXPECT_NEAR(total, 360, 1e-6);
      continue;
    }
    ASSERT_EQ(l.marks.size(), g.values.size());
    // Four pixels of slack around the plot allow for mark edges and pen widths.
    const QRectF plot = l.plot.adjusted(-4, -4, 4, 4);
    for (int i = 0; i < g.values.size(); ++i) {
      SCOPED_TRACE(i);
      // Every value handed to the chart must be finite, whatever the card held.
      ASSERT_TRUE(std::isfinite(g.values[i]));
      EXPECT_TRUE(Within(l.marks[i], plot)) << "inside the plot";
      if (c.type == ChartType::Line) {
        EXPECT_EQ(img.pixelColor(l.marks[i].center().toPoint()), zv::Chart::seriesColour());
      }
    }
  }
}

TEST_F(GraphTest, ValuesThatAreNotNumbersAreLeftOutAndTheOthersStillDrawn) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const QList<double> values{2, nan, inf, 4, -inf, 3};
  // Positions of the NaN and the two infinities.
  const std::set<int> leftOut{1, 2, 4};
  struct Case {
    ChartType type;
    zv::ChartScale scale;  // as handed over, whatever made it
  };
  // Valid scales for each kind, then scales that are huge, not finite, reversed, or have an
  // enormous number of divisions.
  const Case cases[] = {{ChartType::Bar, {0, 4, 4}},
                        {ChartType::Bar3D, {0, 4, 4}},
                        {ChartType::Line, {0, 4, 4}},
                        {ChartType::Pie, {0, 4, 4}},
                        {ChartType::Line, {-DBL_MAX, DBL_MAX, 8}},
                        {ChartType::Bar, {nan, inf, 4}},
                        {ChartType::Line, {4, 0, std::numeric_limits<int>::max()}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.scale.minimum << ".." << c.scale.maximum);
    zv::ChartGraph g;
    g.type = c.type;
    g.title = QStringLiteral("Pets");
    g.legend = true;
    g.labels = QStringList{"a", "b", "c", "d", "e", "f"};
    g.values = QVector<double>(values.begin(), values.end());
    g.scale = c.scale;
    zv::Chart chart;
    chart.resize(640, 480);
    chart.setGraph(g);
    QImage img;
    EXPECT_LT(SecondsToPaint(chart, &img), 5.0);
    const zv::ChartLayout l = chart.layoutFor(img.size());
    // The finite values 2, 4 and 3 make 9; the value 4 gets 4 / 9 of 360, which is 160 degrees,
    // and the left-out values get 0.
    if (c.type == ChartType::Pie) {
      ASSERT_EQ(l.sliceSpans.size(), 6);
      for (int i : leftOut) EXPECT_EQ(l.sliceSpans[i], 0) << i;
      EXPECT_NEAR(l.sliceSpans[0] + l.sliceSpans[3] + l.sliceSpans[5], 360, 1e-9);
      EXPECT_NEAR(l.sliceSpans[3], 160, 1e-9);
      continue;
    }
    // However the scale is given, the chart lays out at most 1001 ticks, each finite.
    EXPECT_LE(l.ticks.size(), 1001);
    for (double t : l.ticks) EXPECT_TRUE(std::isfinite(t));
    ASSERT_EQ(l.marks.size(), 6);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      if (leftOut.count(i)) {
        // A left-out value has an empty mark and nothing is drawn for it.
        EXPECT_TRUE(l.marks[i].isNull());
        continue;
      }
      EXPECT_TRUE(Within(l.marks[i], l.plot.adjusted(-4, -4, 4, 4)));
      EXPECT_EQ(img.pixelColor(l.marks[i].center().toPoint()), zv::Chart::seriesColour());
    }
  }
}

TEST_F(GraphTest, EnterGoesToTheNextPageAndOnTheLastPageIsOk) {
  Cards({{"Rex", "Red", "4"}, {"Tom", "Blue", "2"}});
  // A pupil on the keyboard: each page's choice has the keys, Enter goes on.
  RunWizard([&](graphWiz* w) {
    // The field list has the keyboard first; Return on it goes to page 1.
    EXPECT_EQ(QApplication::focusWidget(), FieldList(w));
    // Field index 2 is Legs, a number field, so every page is passed.
    FieldList(w)->setCurrentIndex(2);  // a number field: every page is passed
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(QApplication::focusWidget(), Kind(w, 0)) << "the kind chosen";
    Kind(w, 2)->click();
    // The keypad's Enter key goes on just as Return does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(w->currentPage(), 2);
    EXPECT_EQ(QApplication::focusWidget(), Counting(w, 0)) << "the counting chosen";
    Counting(w, 1)->click();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->currentPage(), 3);
    EXPECT_EQ(QApplication::focusWidget(), TitleBox(w, "graphTitle"));
    // Typing replaces the placeholder, blanks and all; Enter is OK.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Our legs"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->confirmed());
  });
  const zv::ChartGraph& g = zvtest::Child<zv::Chart>(form, "MSChart")->graph();
  EXPECT_EQ(g.type, ChartType::Line);
  EXPECT_EQ(g.title, QStringLiteral("Our legs"));
  // "Show All Data" keeps each card's own value rather than counting groups.
  EXPECT_EQ(g.values, (QVector<double>{4, 2})) << "every card's own value";

  // Opened again, the kind page gives the keyboard to the kind chosen last time.
  RunWizard([&](graphWiz* w) {
    Next(w);
    // The focus is moved to another kind, yet leaving the page and coming back must give it to the
    // kind chosen last time.
    Kind(w, 3)->setFocus();
    Back(w), Next(w);
    EXPECT_EQ(QApplication::focusWidget(), Kind(w, 2)) << "the kind chosen last time";
    QTest::mouseClick(Button(w, "Btncancel"), Qt::LeftButton);
  });
}

// ---------------------------------------------------------------- long titles

TEST_F(GraphTest, LongTitlesWrapOntoMoreLinesAndNothingOfThemIsCut) {
  struct Case {
    ChartType type;
    QSize size;
    int leastTitleLines;
  };
  // The chart of the narrowest main window, the smallest drawing (shrunk) and a wide one.
  const Case cases[] = {{ChartType::Bar, {712, 565}, 2},  {ChartType::Line, {712, 565}, 2},
                        {ChartType::Bar3D, {712, 565}, 2}, {ChartType::Pie, {712, 565}, 2},
                        {ChartType::Bar, {300, 200}, 3},   {ChartType::Pie, {300, 200}, 3},
                        {ChartType::Line, {1400, 700}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.size.width() << "x" << c.size.height());
    zv::ChartGraph g = Graph(c.type, {"Chat", "Chien", "Poule"}, {4, 4, 2});
    g.title = kLongTitle;
    const bool axes = c.type == ChartType::Bar || c.type == ChartType::Line;
    if (axes) g.xTitle = kLongXTitle, g.yTitle = kLongYTitle;
    g.legend = c.type != ChartType::Line;
    g.seriesLabel = QStringLiteral("Élèves");
    zv::Chart chart;
    chart.resize(c.size);
    chart.setGraph(g);
    const TitleTexts t = RecordTitles(chart, c.size, kLongTitle);
    const QString all = kLongTitle + (axes ? kLongXTitle + kLongYTitle : QString());
    // Every letter of the titles drawn, in order: no part of any title is cut.
    EXPECT_EQ(t.letters.toStdString(), QString(all).remove(QRegularExpression(QStringLiteral("\\s"))).toStdString());
    EXPECT_GE(t.titleLines, c.leastTitleLines);
    EXPECT_TRUE(t.allInside);
    // The plot keeps room of its own under the lines.
    const zv::ChartLayout l = chart.layoutFor(QSizeF(std::max(400, c.size.width()), std::max(300, c.size.height())));
    EXPECT_GT(l.plot.top(), l.title.box.bottom());
    if (axes) {
      EXPECT_FALSE(l.xTitle.box.intersects(l.plot));
      EXPECT_FALSE(l.yTitle.box.intersects(l.plot));
      // After the title lines the plot must still keep more than 60 pixels of height.
      EXPECT_GT(l.plot.height(), 60);
    }
  }
}

TEST_F(GraphTest, TheCopiedGraphCarriesTheWholeTitleOnItsLines) {
  // The narrowest main window leaves the chart the least room for the titles.
  form->resize(zv::Form1::minimumArea().width(), 600);
  zv::GraphChoice titles = OfKind(0);
  titles.graphTitle = kLongTitle;
  titles.graphXTitle = kLongXTitle;
  titles.graphYTitle = kLongYTitle;
  ASSERT_TRUE(zv::DrawGraph(Table({"Chat", "Chien", "Poule"}, {4, 4, 2}), titles));
  QTest::mouseClick(zvtest::Child<QPushButton>(form, "cmdCopyGraph"), Qt::LeftButton);
  ASSERT_EQ(sp->countMessages(kCopied), 1);
  // Converted to one pixel format so rows can be scanned for ink.
  const QImage copy = sp->clipboardImage.convertToFormat(QImage::Format_RGB32);
  const zv::Chart* chart = zvtest::Child<zv::Chart>(form, "MSChart");
  ASSERT_EQ(copy.size(), chart->size());
  // What the copy's drawing puts down at its size: every letter, inside.
  const TitleTexts t = RecordTitles(*chart, copy.size(), kLongTitle);
  EXPECT_EQ(t.letters.toStdString(),
            QString(kLongTitle + kLongXTitle + kLongYTitle).remove(QRegularExpression(QStringLiteral("\\s"))).toStdString());
  EXPECT_GE(t.titleLines, 2);
  // And the picture shows the title on as many lines above the plot.
  const zv::ChartLayout l = chart->layoutFor(copy.size());
  // Ink bands above the plot, stopping 10 pixels above its top, must match the number of title
  // lines recorded.
  EXPECT_EQ(TextBands(copy, 0, int(l.plot.top()) - 10), t.titleLines);
}

// ---------------------------------------------------------------- long labels

TEST_F(GraphTest, LongLabelsAreLaidOutOnlyAsFarAsTheyShowAndLookAsBefore) {
  // Card values of any length, and a beginning of each that the chart lays
  // out whole (400 characters) but that still reaches past every place a
  // label or legend entry has.
  const QStringList whole = {QString(85000, QLatin1Char('a')),
                             QStringLiteral("Tabby cat with a long tail ").repeated(3200), QStringLiteral("Rex"),
                             QString(85000, QLatin1Char('W')) + QStringLiteral("x")};
  QStringList beginnings;
  // 400 characters of each value, which the chart lays out whole.
  for (const QString& l : whole) beginnings << l.left(400);
  struct Case {
    ChartType type;
    QSize size;  // the drawing's size in chart pixels
    int scale;   // device pixels per chart pixel: 1 on screen, 3 on paper
  };
  // The narrowest main window's chart and a wide one, the smallest drawing
  // (shrunk), and a graph on a landscape page.
  const Case cases[] = {{ChartType::Bar, {712, 565}, 1},  {ChartType::Bar3D, {712, 565}, 1},
                        {ChartType::Line, {1400, 700}, 1}, {ChartType::Pie, {712, 565}, 1},
                        {ChartType::Bar, {300, 200}, 1},   {ChartType::Pie, {300, 200}, 1},
                        {ChartType::Bar, {990, 785}, 3},   {ChartType::Pie, {990, 785}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.size.width() << "x" << c.size.height() << " at "
                                    << c.scale);
    // Draws the labels at the case's size, scaled by the case's factor, and returns the chart with
    // its image.
    auto drawn = [&](const QStringList& labels) {
      zv::ChartGraph g = Graph(c.type, labels, {3, 2, 1, 1});
      g.legend = c.type != ChartType::Line;
      g.seriesLabel = QStringLiteral("Pupils");
      auto chart = std::make_unique<zv::Chart>();
      chart->resize(c.size);
      chart->setGraph(g);
      QImage img(c.size * c.scale, QImage::Format_RGB32);
      img.fill(Qt::white);
      QPainter p(&img);
      p.scale(c.scale, c.scale);
      chart->render(p, QRectF(QPointF(0, 0), QSizeF(c.size)));
      p.end();
      return std::make_pair(std::move(chart), img);
    };
    auto textsOf = [&](const zv::Chart& chart) {
      // A drawing smaller than 400 by 300 is laid out at a larger size and shrunk: for 300 by 200,
      // f = min(1, 0.75, 0.667) = 0.667, so the layout is taken at 450 by 300.
      const double f = std::min({1.0, c.size.width() / 400.0, c.size.height() / 300.0});
      const zv::ChartLayout l = chart.layoutFor(QSizeF(c.size) / f);
      // A pie shows its categories in the legend; the other kinds show them under the plot.
      return c.type == ChartType::Pie ? l.legendTexts : l.categoryTexts;
    };
    // The beginnings are laid out whole, as every label was: their drawing is
    // the look of the whole labels.
    const auto [before, look] = drawn(beginnings);
    // Each beginning must be laid out whole, so its look is the look the whole label would have.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(textsOf(*before).value(i).size(), beginnings[i].size()) << i;
    const auto [chart, image] = drawn(whole);
    // The whole labels must give an image identical to the beginnings'.
    EXPECT_TRUE(image == look) << "drawn as before";
    // Each label is laid out from a beginning far shorter than the value.
    const QStringList texts = textsOf(*chart);
    ASSERT_EQ(texts.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(whole[i].startsWith(texts[i])) << i;
      // Each laid-out label is a beginning of its value and under 5000 characters, far shorter
      // than 85000.
      EXPECT_LT(texts[i].size(), 5000) << i;
    }
    // A short label is laid out whole.
    EXPECT_EQ(texts[2], QStringLiteral("Rex"));
  }
}
