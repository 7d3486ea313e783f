// "Print Graph": offered only while a drawn graph is on show; the chart goes
// onto one landscape page in its own proportion, and its picture onto the
// clipboard.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

#include <cmath>

#include "board/windowstate.h"
#include "controls/chart.h"
#include "database/module1.h"
#include "output/frmprint.h"
#include "output/screenprint.h"
#include "print_support.h"

using namespace zvtest;
using zv::M;
using zv::W;

namespace {
// Fixture over PrintTest that puts a three-bar chart on the main window's chart control and marks
// graph mode, so "Print Graph" has a graph to print.
class GraphPrintTest : public PrintTest {
 protected:
  void ShowGraph(const QString& title = QStringLiteral("Legs"), const QString& xTitle = QString(),
                 const QString& yTitle = QString()) {
    // The window is shown first so the chart control shown next is visible on screen.
    form->show();
    zv::ChartGraph g;
    g.type = zv::ChartType::Bar;
    g.title = title;
    g.xTitle = xTitle;
    g.yTitle = yTitle;
    g.labels = QStringList{"Cat", "Dog", "Hen"};
    g.values = {4, 4, 2};
    // The scale is set directly here rather than computed from the values.
    g.scale = {0, 4, 4};
    zvtest::Child<zv::Chart>(form, "MSChart")->setGraph(g);
    zvtest::Child<zv::Chart>(form, "MSChart")->show();
    // Graph mode 1 together with a visible drawn chart is what counts as a graph on show.
    W().graphMode = 1;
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
  // Only the first case has both a drawn visible chart and graph mode 1.
  const Case cases[] = {
      {"a graph on show", true, 1, true},
      {"a cancelled wizard: no graph drawn", false, 1, false},
      {"another command since", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Hiding the chart first means a case that does not call ShowGraph has no visible chart, even
    // though an earlier case drew one.
    zvtest::Child<zv::Chart>(form, "MSChart")->hide();
    if (c.graph) ShowGraph();
    // Set after ShowGraph, since ShowGraph itself sets graph mode to 1.
    W().graphMode = c.graphMode;
    // The callback runs while the print dialog is open and checks that the third choice and its
    // label are enabled exactly when a graph is offered.
    RunPrintCommand([&](PrintDialog& d) {
      EXPECT_EQ(d.Option3->isEnabled(), c.offered);
      EXPECT_EQ(d.Label3->isEnabled(), c.offered);
    });
  }
}

TEST_F(GraphPrintTest, TheChartPrintsInItsProportionOnOnePageAndStaysOnTheClipboard) {
  // A 4:3 window and a wide low one give the chart two different proportions.
  const QSize windows[] = {{800, 600}, {1600, 500}};
  for (const QSize& size : windows) {
    SCOPED_TRACE(size.width());
    form->resize(size);
    ShowGraph();
    // Choosing the third option and confirming prints the graph; the setup is empty when nothing
    // was printed.
    const std::optional<zv::PrintPageSetup> setup = RunPrintCommand([](PrintDialog& d) {
      d.Option3->click();
      d.YesBut->click();
    });
    ASSERT_TRUE(sp->messages.isEmpty());
    ASSERT_TRUE(setup.has_value());
    // The clipboard must hold the very picture the chart control shows.
    EXPECT_EQ(sp->clipboardImage, zvtest::Child<zv::Chart>(form, "MSChart")->picture());
    const QString pdf = LastJob();
    EXPECT_EQ(PdfPages(pdf), 1);
    const QSizeF paper = PdfPageSize(pdf);
    EXPECT_GT(paper.width(), paper.height());
    EXPECT_TRUE(PdfTexts(pdf).contains(QStringLiteral("Legs")));
    // The chart's rectangle: at the margin, the chart's proportion, inside the page.
    const double m = PageX(setup->printMargin);
    const double aspect = double(zvtest::Child<zv::Chart>(form, "MSChart")->width()) / zvtest::Child<zv::Chart>(form, "MSChart")->height();
    double w = setup->printWidth / 20.0;
    // Worked example: for a chart of aspect 1.333 on a landscape page 842 by 595 points with a
    // 36-point margin, the caps are 770 and (595 - 72) x 1.333 = 697, so w is at most 697 and h =
    // w / 1.333.
    w = std::min({w, paper.width() - 2 * m, (paper.height() - 2 * m) * aspect});
    const double h = w / aspect;
    const int dpi = 36;
    const double px = dpi / 72.0;
    const QRect ink = InkBox(PdfRender(pdf, dpi));
    // Two pixels of slack on each side allow for antialiasing at the edges of the ink.
    EXPECT_GE(ink.left(), m * px - 2);
    EXPECT_GE(ink.top(), m * px - 2);
    EXPECT_LE(ink.right(), (m + w) * px + 2);
    EXPECT_LE(ink.bottom(), (m + h) * px + 2);
    // At least 70% of the expected width and height must be inked, so the chart fills its
    // rectangle rather than shrinking inside it.
    EXPECT_GT(ink.width(), 0.7 * w * px) << "the chart fills its width";
    EXPECT_GT(ink.height(), 0.7 * h * px) << "and its height";
  }
}

TEST_F(GraphPrintTest, LongTitlesPrintWholeOnMoreLinesInsideTheChart) {
  const QString title = QStringLiteral(
      "Quels animaux les élèves de la classe préfèrent-ils : à poils, à plumes ou à écailles ? Répondez après la "
      "récréation, merci");
  const QString xTitle =
      QStringLiteral("Les animaux préférés des élèves de la classe de madame Dupré, rangés par espèce et par pelage");
  const QString yTitle = QStringLiteral("Nombre d'élèves qui ont choisi cet animal lors du sondage de décembre");
  // The narrowest main window, and a wide low one.
  const QSize windows[] = {{zv::Form1::minimumArea().width(), 600}, {1600, 500}};
  for (const QSize& size : windows) {
    SCOPED_TRACE(size.width());
    form->resize(size);
    ShowGraph(title, xTitle, yTitle);
    const std::optional<zv::PrintPageSetup> setup = RunPrintCommand([](PrintDialog& d) {
      d.Option3->click();
      d.YesBut->click();
    });
    ASSERT_TRUE(sp->messages.isEmpty());
    ASSERT_TRUE(setup.has_value());
    const QString pdf = LastJob();
    const QList<PdfWord> words = PdfWords(pdf);
    // The chart's rectangle on the page, as the chart is printed.
    const QSizeF paper = PdfPageSize(pdf);
    const double m = PageX(setup->printMargin);
    const double aspect = double(zvtest::Child<zv::Chart>(form, "MSChart")->width()) /
                          zvtest::Child<zv::Chart>(form, "MSChart")->height();
    // The same width-capping rule as in the proportion test, so the rectangle is where the chart
    // is printed.
    double w = setup->printWidth / 20.0;
    w = std::min({w, paper.width() - 2 * m, (paper.height() - 2 * m) * aspect});
    const QRectF chart(m, m, w, w / aspect);
    for (const QString& text : {title, xTitle, yTitle}) {
      SCOPED_TRACE(text.left(12).toStdString());
      // Each word, in order, inside the chart.
      qsizetype from = 0;
      QSet<int> lines;
      for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Searching from just after the previous match makes each word be found in order; a
        // missing word is reported and the search does not advance.
        qsizetype at = from;
        while (at < words.size() && words[at].text != word) ++at;
        if (at == words.size()) {
          ADD_FAILURE() << "not printed: " << word.toStdString();
          continue;
        }
        // One point of slack lets a word touching the chart's edge still count as inside.
        EXPECT_TRUE(chart.adjusted(-1, -1, 1, 1).contains(words[at].box)) << word.toStdString();
        // The y title is written vertically, so its lines differ by their left edge; the others'
        // lines differ by their top, rounded so tiny offsets do not count as new lines.
        lines.insert(int(std::lround(text == yTitle ? words[at].box.left() : words[at].box.top())));
        from = at + 1;
      }
      // Only the main title must wrap; the axis titles may fit on one line.
      if (text == title) { EXPECT_GE(lines.size(), 2) << "the title takes more than one line"; }
    }
  }
}
