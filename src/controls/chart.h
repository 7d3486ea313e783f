#pragma once
// The chart control: one graph of labelled numbers as a 2-D bar, 3-D bar,
// line or pie chart, with its title, axis titles, legend and value scale. The
// main window shows it over the cards; the graph code fills it.
//
// render() is the one drawing of a graph: the widget paints itself with it, the
// clipboard picture is made with it and the printed page calls it. A graph is
// handed over whole (setGraph), so the chart never shows a half-made one.
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace zv {

// The chart type codes: 1 two-dimensional bar, 0 three-dimensional bar,
// 3 two-dimensional line, 14 two-dimensional pie.
enum class ChartType { Bar3D = 0, Bar = 1, Line = 3, Pie = 14 };

// The value axis: from `minimum` to `maximum` in `majorDivisions` equal steps.
struct ChartScale {
  double minimum = 0;
  double maximum = 1;
  int majorDivisions = 1;
};

// Everything one graph shows.
struct ChartGraph {
  ChartType type = ChartType::Bar;
  QString title;
  QString xTitle;  // empty: no axis title
  QString yTitle;
  bool legend = false;
  // The bar and line charts' one series name: the bar chart's legend entry.
  QString seriesLabel;
  // One category per slot, in drawing order (labels may repeat or be empty).
  // Values that are not finite numbers are left out of the drawing.
  QStringList labels;
  QVector<double> values;
  ChartScale scale;
};

// A title as laid out: broken into lines that fit, at a size that leaves room
// for the graph.
struct ChartText {
  // Where the lines stand; for the Y axis title, which reads upwards, the upright
  // box they fill once turned (the first line at its left).
  QRectF box;  // empty when there is no such title
  QStringList lines;
  int pixelSize = 0;  // the font's size in chart pixels
};

// Where render() puts things, in the target's coordinates; for tests and for
// callers that want to know what fits.
struct ChartLayout {
  ChartText title;
  ChartText xTitle;  // charts with axes only
  ChartText yTitle;
  QRectF plot;    // the value area (the pie's square for a pie)
  QRectF legend;  // empty when no legend is shown
  QVector<QRectF> legendItems;   // one per legend entry, swatch and text
  // Each entry's text as far as its column can show it (the whole text when it fits).
  QStringList legendTexts;
  QVector<QRectF> categoryLabels;  // bar and line: one per category
  // Bar and line: each category's label as far as its place can show it (the
  // whole label when it fits); it is elided from this when drawn.
  QStringList categoryTexts;
  // Bar: each bar's front; line: each point; pie: unused. A value that is not a
  // finite number has an empty (null) mark and is not drawn.
  QVector<QRectF> marks;
  QVector<double> sliceSpans;      // pie: each slice's angle in degrees (0: none)
  QVector<double> ticks;           // bar and line: the value axis' numbers
  QStringList tickTexts;           // as shown ("" for a number left out for room)
  double scaleFactor = 1;          // target units per chart pixel
};

class Chart : public QWidget {
  Q_OBJECT
 public:
  explicit Chart(QWidget* parent = nullptr);

  // Replaces the graph shown (the widget repaints itself).
  void setGraph(const ChartGraph& graph);
  const ChartGraph& graph() const { return graph_; }
  // False until the first setGraph.
  bool hasGraph() const { return hasGraph_; }

  // Draws the whole graph (background, title, axes, legend, values) scaled into
  // `target`, in the painter's current coordinates. Texts keep their on-screen
  // size on any device (by its dots per inch), shrinking only when the target is
  // too small for them. The painter's state is restored afterwards.
  void render(QPainter& painter, const QRectF& target) const;
  // The chart at its on-screen size, as "Copy Graph" puts it on the clipboard.
  QImage picture() const;

  // Where render() would put things for a target of that size at one target unit
  // per chart pixel (scaleFactor 1 unless the target is small).
  ChartLayout layoutFor(const QSizeF& size) const;

  // The colour of category i (0-based) in a pie, and of the bar and line series.
  static QColor sliceColour(int i, int count);
  static QColor seriesColour();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  ChartGraph graph_;
  bool hasGraph_ = false;
};

}  // namespace zv
