// "Print Graph": offered only while a drawn graph is on show; the chart goes
// onto one landscape page in its own proportion, and its picture onto the
// clipboard.
#include <QApplication>

#include "database/module1.h"
#include "output/chart.h"
#include "output/frmprint.h"
#include "output/screenprint.h"
#include "print_support.h"

using namespace zvtest;
using zv::M;

namespace {
class GraphPrintTest : public PrintTest {
 protected:
  void ShowGraph() {
    form->show();
    zv::ChartGraph g;
    g.type = zv::ChartType::Bar;
    g.title = QStringLiteral("Legs");
    g.labels = QStringList{"Cat", "Dog", "Hen"};
    g.values = {4, 4, 2};
    g.scale = {0, 4, 4};
    zvtest::Child<zv::Chart>(form, "MSChart")->setGraph(g);
    zvtest::Child<zv::Chart>(form, "MSChart")->show();
    M.graphMode = 1;
  }
};
}  // namespace

TEST_F(GraphPrintTest, PrintGraphIsOfferedOnlyWhileADrawnGraphIsOnShow) {
  struct Case {
    const char* name;
    bool graph;
    int graphMode;
    bool offered;
  };
  const Case cases[] = {
      {"a graph on show", true, 1, true},
      {"a cancelled wizard: no graph drawn", false, 1, false},
      {"another command since", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zvtest::Child<zv::Chart>(form, "MSChart")->hide();
    if (c.graph) ShowGraph();
    M.graphMode = c.graphMode;
    RunPrintCommand([&](zv::FrmPrint* d) {
      EXPECT_EQ(d->Option3->isEnabled(), c.offered);
      EXPECT_EQ(d->Label3->isEnabled(), c.offered);
    });
  }
}

TEST_F(GraphPrintTest, TheChartPrintsInItsProportionOnOnePageAndStaysOnTheClipboard) {
  const QSize windows[] = {{800, 600}, {1600, 500}};
  for (const QSize& size : windows) {
    SCOPED_TRACE(size.width());
    form->resize(size);
    ShowGraph();
    RunPrintCommand([](zv::FrmPrint* d) {
      d->Option3->click();
      d->YesBut->click();
    });
    ASSERT_TRUE(sp->messages.isEmpty());
    EXPECT_EQ(sp->clipboardImage, zvtest::Child<zv::Chart>(form, "MSChart")->picture());
    const QString pdf = LastJob();
    EXPECT_EQ(PdfPages(pdf), 1);
    const QSizeF paper = PdfPageSize(pdf);
    EXPECT_GT(paper.width(), paper.height());
    EXPECT_TRUE(PdfTexts(pdf).contains(QStringLiteral("Legs")));
    // The chart's rectangle: at the margin, the chart's proportion, inside the page.
    const double m = PageX(zv::LastPageSetup().printMargin);
    const double aspect = double(zvtest::Child<zv::Chart>(form, "MSChart")->width()) / zvtest::Child<zv::Chart>(form, "MSChart")->height();
    double w = zv::LastPageSetup().printWidth / 20.0;
    w = std::min({w, paper.width() - 2 * m, (paper.height() - 2 * m) * aspect});
    const double h = w / aspect;
    const int dpi = 36;
    const double px = dpi / 72.0;
    const QRect ink = InkBox(PdfRender(pdf, dpi));
    EXPECT_GE(ink.left(), m * px - 2);
    EXPECT_GE(ink.top(), m * px - 2);
    EXPECT_LE(ink.right(), (m + w) * px + 2);
    EXPECT_LE(ink.bottom(), (m + h) * px + 2);
    EXPECT_GT(ink.width(), 0.7 * w * px) << "the chart fills its width";
    EXPECT_GT(ink.height(), 0.7 * h * px) << "and its height";
  }
}
