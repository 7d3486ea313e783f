// The chart's drawing of any graph: kind, values (the largest and smallest
// numbers, infinities, values that are not numbers, card texts read as
// numbers), labels, titles, scale and size, drawn on a picture as the screen
// and "Copy Graph" draw it and through a scaled recording as a printed page
// draws it. A drawing must end at once (run with -timeout=1), and what the
// layout reports must stay inside the chart, and the texts it shows of the
// labels must be their beginnings.
//
//   build-fuzz/fuzz/zorvane_chart_fuzz corpus/chart -timeout=1 -max_len=4096
//
// The input, read from its front:
//   byte 0   the kind (bar, 3-D bar, line, pie) and switches: legend, where the
//            values come from, whether the scale is the program's or read raw,
//            picture or printed-page drawing
//   byte 1-2 the drawing's width and height
//   byte 3   the number of categories
//   then     per category one byte choosing a value from a table of hard
//            numbers, or 8 bytes read as a double, or a text up to the next
//            0 byte read the way card values are read
//   then     (raw scale) minimum and maximum as doubles, 4 bytes of divisions
//   rest     texts separated by 0 bytes: title, X and Y axis titles, series
//            label, category labels
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QString>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "controls/chart.h"
#include "database/textutil.h"
#include "fuzz_support.h"
#include "output/graph.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool empty() const { return p_ >= end_; }
  uint8_t byte() { return empty() ? 0 : *p_++; }
  double number() {
    double v = 0;
    uint8_t bytes[sizeof v] = {};
    for (uint8_t& b : bytes) b = byte();
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  int32_t whole() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    return int32_t(v);
  }
  // The bytes up to the next 0 byte (or the end), as UTF-8.
  QString text() {
    const uint8_t* start = p_;
    while (p_ < end_ && *p_ != 0) ++p_;
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(start), qsizetype(p_ - start));
    if (p_ < end_) ++p_;
    return s;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

const double kHard[] = {0,
                        -0.0,
                        1,
                        -1,
                        0.5,
                        2.5,
                        7.5,
                        15,
                        16,
                        1e-320,
                        DBL_MIN,
                        DBL_MAX,
                        -DBL_MAX,
                        1e308,
                        -1e308,
                        1e39,
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(),
                        -99999999,
                        1234567,
                        std::nextafter(DBL_MAX, 0.0)};
constexpr int kHardCount = int(sizeof kHard / sizeof kHard[0]);

bool Near(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b)); }

// What the layout reports stays inside the drawing, and the texts it shows of
// the labels are their beginnings.
void CheckLayout(const zv::ChartLayout& l, const QSizeF& size, const zv::ChartGraph& g) {
  const zv::ChartType type = g.type;
  const qsizetype n = std::min(g.labels.size(), qsizetype(g.values.size()));
  auto beginnings = [&](const QStringList& texts, const QStringList& of) {
    for (qsizetype i = 0; i < texts.size(); ++i)
      if (i >= of.size() || !of[i].startsWith(texts[i])) __builtin_trap();
  };
  if (g.legend) beginnings(l.legendTexts, type == zv::ChartType::Pie ? g.labels : QStringList{g.seriesLabel});
  if (type != zv::ChartType::Pie && l.categoryTexts.size() != n) __builtin_trap();
  beginnings(l.categoryTexts, g.labels);
  const QRectF chart = QRectF(QPointF(0, 0), size).adjusted(-1, -1, 1, 1);
  auto inside = [&](const QRectF& r) {
    return r.isNull() || (r.left() >= chart.left() && r.right() <= chart.right() && r.top() >= chart.top() &&
                          r.bottom() <= chart.bottom());
  };
  for (const zv::ChartText* t : {&l.title, &l.xTitle, &l.yTitle})
    if (!inside(t->box)) __builtin_trap();
  if (type == zv::ChartType::Pie) {
    double total = 0;
    for (double s : l.sliceSpans) {
      if (!std::isfinite(s) || s < 0) __builtin_trap();
      total += s;
    }
    if (total != 0 && !Near(total, 360)) __builtin_trap();
    return;
  }
  for (double t : l.ticks)
    if (!std::isfinite(t)) __builtin_trap();
  const QRectF plot = l.plot.adjusted(-4, -4, 4, 4);
  for (const QRectF& m : l.marks) {
    if (m.isNull()) continue;
    if (!(m.left() >= plot.left() && m.right() <= plot.right() && m.top() >= plot.top() && m.bottom() <= plot.bottom()))
      __builtin_trap();
  }
}

}  // namespace

// The font library keeps its caches to the end of the process; that is not
// ours to find.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t length) {
  zv::fuzz::EnsureApplication();
  Input in(data, length);
  const uint8_t head = in.byte();
  static const zv::ChartType kTypes[] = {zv::ChartType::Bar, zv::ChartType::Bar3D, zv::ChartType::Line,
                                         zv::ChartType::Pie};
  zv::ChartGraph g;
  g.type = kTypes[head & 3];
  g.legend = head & 4;
  const bool cardTexts = head & 8;
  const bool rawScale = head & 16;
  const bool printed = head & 32;
  const QSize size(1 + in.byte() * 4, 1 + in.byte() * 3);  // up to 1021 x 766

  const int count = in.byte() % 65;  // the program draws at most 40
  for (int i = 0; i < count; ++i) {
    double v = 0;
    if (cardTexts) {
      v = zv::NumberValue(in.text());
    } else {
      const uint8_t choice = in.byte();
      v = choice < 2 * kHardCount ? kHard[choice % kHardCount] : choice < 250 ? double(choice) - 128 : in.number();
    }
    g.values.append(v);
  }

  double largest = -99999999, smallest = 0;
  for (int i = 0; i < g.values.size(); ++i) {
    largest = std::max(largest, g.values[i]);
    smallest = i == 0 ? g.values[i] : std::min(smallest, g.values[i]);
  }
  if (rawScale) {
    g.scale.minimum = in.number();
    g.scale.maximum = in.number();
    g.scale.majorDivisions = in.whole();
  } else if (!zv::ValueScale(largest, smallest, &g.scale)) {
    g.scale = zv::ChartScale{};
  }

  g.title = in.text();
  g.xTitle = in.text();
  g.yTitle = in.text();
  g.seriesLabel = in.text();
  for (int i = 0; i < count; ++i) g.labels.append(in.text());

  zv::Chart chart;
  chart.resize(size);
  chart.setGraph(g);
  // The layout of the picture's drawing: a small picture gets the chart laid out
  // at its smallest and shrunk.
  const double f = std::min({1.0, size.width() / 400.0, size.height() / 300.0});
  const QSizeF laidOut = QSizeF(size) / f;
  CheckLayout(chart.layoutFor(laidOut), laidOut, g);

  if (!printed) {
    // The screen's and the copy's drawing.
    const QImage picture = chart.picture();
    (void)picture;
  } else {
    // A printed page: the chart drawn through a scale onto a device of another
    // resolution, played back onto a picture.
    QPicture page;
    {
      QPainter p(&page);
      p.scale(0.05 + (head >> 6) * 0.6, 0.05 + (head >> 6) * 0.6);
      chart.render(p, QRectF(QPointF(0, 0), QSizeF(size) * 1.5));
    }
    QImage paper(QSize(std::min(size.width() * 2, 1200), std::min(size.height() * 2, 900)), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter p(&paper);
    page.play(&p);
  }
  return 0;
}
