#include "controls/chart.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/showntext.h"
#include "database/textutil.h"

namespace zv {

namespace {

constexpr double kMargin = 8;
constexpr double kSwatch = 10;
constexpr double kSwatchGap = 5;
// The smallest drawing (in chart pixels) a graph is laid out in; a smaller
// target gets the whole graph shrunk.
constexpr double kMinWidth = 400;
constexpr double kMinHeight = 300;

QFont ChartFont(int pixels, bool bold) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}
QFont TitleFont() { return ChartFont(18, true); }
QFont AxisTitleFont() { return ChartFont(13, true); }
QFont TextFont() { return ChartFont(12, false); }
// The smallest sizes a long title is brought down to before lines are left out.
constexpr int kSmallestTitle = 10;
constexpr int kSmallestAxisTitle = 8;

// How many characters taking room a box of `width` x `height` chart pixels
// shows of a text in `font` (see RoomIn).
qsizetype RoomFor(double width, double height, const QFont& font) {
  auto pixels = [](double v) { return v > 0 ? int(std::min(std::ceil(v), 1e6)) : 0; };
  return RoomIn(QSize(pixels(width), pixels(height)), font);
}

// `text` broken into lines no wider than `width`: between words, and inside a
// word only where the word alone is wider than a line.
QStringList WrapLines(const QString& text, const QFont& font, double width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(1.0, width));
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  if (lines.isEmpty()) lines << QString();
  return lines;
}

// A title wrapped at `width`, its font made smaller step by step until its
// lines take no more than `room` in height. Only a text too long even at the
// smallest size loses lines, the last one kept ending in "...".
ChartText FitText(const QString& text, QFont font, double width, double room, int smallest) {
  ChartText t;
  for (int px = font.pixelSize();; --px) {
    font.setPixelSize(px);
    t.lines = WrapLines(text, font, width);
    if (t.lines.size() * QFontMetricsF(font).lineSpacing() <= room || px <= smallest) break;
  }
  t.pixelSize = font.pixelSize();
  const QFontMetricsF fm(font);
  const int fits = std::max(1, int(room / fm.lineSpacing()));
  if (t.lines.size() > fits) {
    const QString rest = t.lines.mid(fits - 1).join(QLatin1Char(' '));
    t.lines = t.lines.mid(0, fits - 1);
    t.lines << fm.elidedText(rest, Qt::ElideRight, width);
  }
  return t;
}

double LineHeight(const ChartText& t, bool bold) { return QFontMetricsF(ChartFont(t.pixelSize, bold)).lineSpacing(); }
double LinesHeight(const ChartText& t, bool bold) { return t.lines.size() * LineHeight(t, bold); }
double LongestLine(const ChartText& t, bool bold) {
  const QFontMetricsF fm(ChartFont(t.pixelSize, bold));
  double w = 0;
  for (const QString& line : t.lines) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

// Draws the lines of `t` one under another in `box`, each centred across it,
// the block centred in its height.
void DrawLines(QPainter& painter, const ChartText& t, const QRectF& box, bool bold) {
  painter.setFont(ChartFont(t.pixelSize, bold));
  const double lh = LineHeight(t, bold);
  double y = box.top() + (box.height() - t.lines.size() * lh) / 2;
  for (const QString& line : t.lines) {
    painter.drawText(QRectF(box.left(), y, box.width(), lh), Qt::AlignHCenter | Qt::AlignVCenter, line);
    y += lh;
  }
}

bool HasAxes(ChartType t) { return t != ChartType::Pie; }

// The 3-D bars' depth for a category slot of width `slot`.
double Depth(ChartType t, double slot) { return t == ChartType::Bar3D ? std::clamp(slot * 0.3, 3.0, 14.0) : 0; }

QString TickText(double v) { return FormatNumber(v == 0 ? 0.0 : v); }

// The value axis as drawn: a graph's scale, or 0 to 1 when its ends are not two
// increasing finite numbers; at most kMaxDivisions steps.
constexpr int kMaxDivisions = 1000;
ChartScale AxisOf(const ChartScale& s) {
  ChartScale a = s;
  if (!std::isfinite(a.minimum) || !std::isfinite(a.maximum) || !(a.maximum > a.minimum)) {
    a.minimum = 0;
    a.maximum = 1;
  }
  a.majorDivisions = std::clamp(a.majorDivisions, 1, kMaxDivisions);
  return a;
}

// Where `v` stands between the axis' ends, 0 at the minimum and 1 at the
// maximum (values beyond an end stand at it); not a number for a value that is
// not finite. Halved first, so that ends near the largest numbers do not
// overflow.
double AxisFraction(const ChartScale& a, double v) {
  if (!std::isfinite(v)) return std::numeric_limits<double>::quiet_NaN();
  const double span = a.maximum / 2 - a.minimum / 2;
  if (!(span > 0)) return 0;
  return std::clamp((std::clamp(v, a.minimum, a.maximum) / 2 - a.minimum / 2) / span, 0.0, 1.0);
}

// The number at step i of the axis' divisions.
double AxisTick(const ChartScale& a, int i) {
  if (i <= 0) return a.minimum;
  if (i >= a.majorDivisions) return a.maximum;
  const double k = double(i) / a.majorDivisions;
  return a.minimum * (1 - k) + a.maximum * k;
}

// The part of `line` inside `r`; false when none is (Liang and Barsky's clip).
bool ClipLine(QLineF* line, const QRectF& r) {
  const double x0 = line->x1(), y0 = line->y1(), dx = line->dx(), dy = line->dy();
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(dx) || !std::isfinite(dy)) return false;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  *line = QLineF(x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy);
  return true;
}

}  // namespace

Chart::Chart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MSChart"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Chart::setGraph(const ChartGraph& graph) {
  graph_ = graph;
  hasGraph_ = true;
  update();
}

QColor Chart::seriesColour() { return QColor(0x2f, 0x6f, 0xd0); }

QColor Chart::sliceColour(int i, int count) {
  static const QRgb kPalette[] = {0x2f6fd0, 0xe0402f, 0x3aa84a, 0xf2b705, 0x8e44ad, 0x17a2b8,
                                  0xf07f1c, 0xd63384, 0x6c8e23, 0x795548, 0x5c6bc0, 0x9e9e9e};
  constexpr int kFixed = int(sizeof kPalette / sizeof kPalette[0]);
  if (count <= kFixed) return QColor(kPalette[((i % kFixed) + kFixed) % kFixed]);
  // Many slices: hues round the circle, neighbours told apart by their lightness.
  const int hue = int(std::lround(i * 360.0 / count)) % 360;
  return i % 2 ? QColor::fromHsv(hue, 255, 170) : QColor::fromHsv(hue, 170, 245);
}

ChartLayout Chart::layoutFor(const QSizeF& size) const {
  ChartLayout l;
  const ChartGraph& g = graph_;
  const double W = size.width(), H = size.height();
  const int n = int(std::min<qsizetype>(g.labels.size(), g.values.size()));
  const QFontMetricsF axisFm(AxisTitleFont()), textFm(TextFont());

  // The title: as many lines as it takes, at most a third of the height.
  double top = kMargin;
  if (!g.title.isEmpty()) {
    const double width = std::max(1.0, W - 2 * kMargin);
    l.title = FitText(g.title, TitleFont(), width, H / 3, kSmallestTitle);
    const double height =
        LinesHeight(l.title, true) + QFontMetricsF(ChartFont(l.title.pixelSize, true)).height() * 0.3;
    l.title.box = QRectF(kMargin, kMargin, width, height);
    top = l.title.box.bottom() + 4;
  }
  double areaRight = W - kMargin;

  // The legend: a column of entries at the right, in more columns when they do not fit.
  if (g.legend) {
    if (g.type == ChartType::Pie)
      l.legendTexts = g.labels.mid(0, n);
    else
      l.legendTexts = QStringList{g.seriesLabel};
  }
  if (!l.legendTexts.isEmpty()) {
    const double itemH = textFm.height() + 4;
    const int count = int(l.legendTexts.size());
    const int rows = std::max(1, std::min(count, int((H - top - kMargin) / itemH)));
    const int cols = (count + rows - 1) / rows;
    const double pad = 8;
    const double maxColW = std::max(kSwatch + kSwatchGap + 10, W * 0.45 / cols);
    // An entry's text is measured and shown only as far as its column can show it.
    const qsizetype room = RoomFor(maxColW, itemH, TextFont());
    double textW = 0;
    for (QString& t : l.legendTexts) {
      t = ShownBeginning(t, room);
      textW = std::max(textW, textFm.horizontalAdvance(t));
    }
    const double colW = std::min(kSwatch + kSwatchGap + textW + pad, maxColW);
    const double legendW = cols * colW + 8;
    const double legendH = rows * itemH + 8;
    const double legendTop = top + std::max(0.0, (H - kMargin - top - legendH) / 2);
    l.legend = QRectF(W - kMargin - legendW, legendTop, legendW, legendH);
    // Neighbours share their edges exactly, so no two entries overlap.
    auto x = [&](int col) { return l.legend.left() + 4 + col * colW; };
    auto y = [&](int row) { return l.legend.top() + 4 + row * itemH; };
    for (int i = 0; i < count; ++i)
      l.legendItems.append(QRectF(QPointF(x(i / rows), y(i % rows)), QPointF(x(i / rows + 1), y(i % rows + 1))));
    areaRight = l.legend.left() - 10;
  }

  if (!HasAxes(g.type)) {
    const QRectF area(kMargin, top, std::max(0.0, areaRight - kMargin), std::max(0.0, H - kMargin - top));
    const double side = std::min(area.width(), area.height()) * 0.92;
    l.plot = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    // Shares of the largest value, so that a sum of huge values stays finite;
    // values that are not finite get no slice.
    auto counts = [](double v) { return std::isfinite(v) && v > 0; };
    double largest = 0;
    for (int i = 0; i < n; ++i)
      if (counts(g.values[i])) largest = std::max(largest, g.values[i]);
    double total = 0;
    for (int i = 0; i < n; ++i)
      if (counts(g.values[i])) total += g.values[i] / largest;
    for (int i = 0; i < n; ++i)
      l.sliceSpans.append(total > 0 && counts(g.values[i]) ? g.values[i] / largest / total * 360.0 : 0.0);
    return l;
  }

  // The value axis' numbers.
  const ChartScale s = AxisOf(g.scale);
  const int divisions = s.majorDivisions;
  for (int i = 0; i <= divisions; ++i) l.ticks.append(AxisTick(s, i));
  double tickW = 0;
  for (double v : l.ticks) tickW = std::max(tickW, textFm.horizontalAdvance(TickText(v)));

  // The Y axis title reads upwards beside the numbers, wrapped at about the
  // plot's height; its lines stand side by side, in at most a sixth of the width.
  double yTitleW = 0;
  if (!g.yTitle.isEmpty()) {
    const double xTitleGuess = g.xTitle.isEmpty() ? 0 : axisFm.lineSpacing() + 6;
    const double along = std::max(40.0, H - kMargin - top - textFm.height() * 1.5 - 6 - xTitleGuess);
    l.yTitle = FitText(g.yTitle, AxisTitleFont(), std::min(along, H - kMargin - top), W / 6, kSmallestAxisTitle);
    yTitleW = LinesHeight(l.yTitle, true) + 6;
  }
  const double left = kMargin + yTitleW + tickW + 8;
  const double plotWGuess = std::max(1.0, areaRight - left);
  const double slotGuess = n > 0 ? plotWGuess / n : plotWGuess;
  const double depth = Depth(g.type, slotGuess);
  const double right = std::max(left + 1, areaRight - depth);
  const double slot = n > 0 ? (right - left) / n : right - left;

  // The X axis title under the category labels, as wide as the plot, in at most
  // a sixth of the height.
  double xTitleH = 0;
  if (!g.xTitle.isEmpty()) {
    l.xTitle = FitText(g.xTitle, AxisTitleFont(), right - left, H / 6, kSmallestAxisTitle);
    xTitleH = LinesHeight(l.xTitle, true) + 6;
  }

  // Category labels lie across when they fit their slot, else stand upright (at
  // most a third of the height long); each is measured and shown only as far as
  // the longer of the two can show it.
  const qsizetype labelRoom = RoomFor(std::max(slot, H * 0.3), textFm.height(), TextFont());
  double labelW = 0;
  for (int i = 0; i < n; ++i) {
    l.categoryTexts.append(ShownBeginning(g.labels[i], labelRoom));
    labelW = std::max(labelW, textFm.horizontalAdvance(l.categoryTexts[i]));
  }
  const bool upright = labelW > slot - 2;
  const double labelH = upright ? std::min(labelW, H * 0.3) + 6 : textFm.height() + 6;
  const double plotTop = top + depth + textFm.height() / 2;
  const double plotBottom = std::max(plotTop + 1, H - kMargin - xTitleH - labelH);
  l.plot = QRectF(QPointF(left, plotTop), QPointF(right, plotBottom));
  if (!g.xTitle.isEmpty())
    l.xTitle.box = QRectF(left, H - kMargin - (xTitleH - 4), right - left, xTitleH - 4);
  if (!g.yTitle.isEmpty()) {
    // Beside the plot's middle, and never past the title or the foot.
    const double length = LongestLine(l.yTitle, true);
    const double low = top + length / 2, high = H - kMargin - length / 2;
    const double middle = low <= high ? std::clamp(l.plot.center().y(), low, high) : (top + H - kMargin) / 2;
    l.yTitle.box = QRectF(kMargin, middle - length / 2, yTitleW - 6, length);
  }

  // Numbers are left out evenly where they would overlap.
  const double step = l.plot.height() / divisions;
  const int every = std::max(1, int(std::ceil(textFm.height() / std::max(step, 1e-9))));
  for (int i = 0; i <= divisions; ++i) l.tickTexts.append(i % every == 0 ? TickText(l.ticks[i]) : QString());

  auto yOf = [&](double v) { return l.plot.bottom() - AxisFraction(s, v) * l.plot.height(); };
  const double base = yOf(0);
  for (int i = 0; i < n; ++i) {
    const double cx = l.plot.left() + slot * (i + 0.5);
    if (upright)
      l.categoryLabels.append(QRectF(cx - textFm.height() / 2, l.plot.bottom() + 4, textFm.height(), labelH - 6));
    else
      l.categoryLabels.append(QRectF(cx - slot / 2, l.plot.bottom() + 3, slot, textFm.height()));
    const double y = yOf(g.values[i]);
    if (!std::isfinite(y)) {
      l.marks.append(QRectF());  // a value that is not a number is left out
    } else if (g.type == ChartType::Line) {
      l.marks.append(QRectF(cx - 3, y - 3, 6, 6));
    } else {
      const double bw = slot * 0.6;
      l.marks.append(QRectF(QPointF(cx - bw / 2, std::min(y, base)), QPointF(cx + bw / 2, std::max(y, base))));
    }
  }
  return l;
}

void Chart::render(QPainter& painter, const QRectF& target) const {
  if (target.width() <= 0 || target.height() <= 0) return;
  painter.save();
  // Chart pixels to target units: the device's dots per inch against the
  // screen's 96, through whatever transformation the painter already holds.
  double f = 1;
  if (QPaintDevice* d = painter.device()) {
    const int type = d->devType();
    if (type != QInternal::Image && type != QInternal::Widget && type != QInternal::Pixmap) {
      const double worldScale = std::sqrt(std::abs(painter.combinedTransform().determinant()));
      if (worldScale > 0) f = d->logicalDpiY() / 96.0 / worldScale;
    }
  }
  f = std::min({f, target.width() / kMinWidth, target.height() / kMinHeight});
  const QSizeF size(target.width() / f, target.height() / f);

  painter.fillRect(target, Qt::white);
  painter.setClipRect(target, Qt::IntersectClip);
  painter.translate(target.topLeft());
  painter.scale(f, f);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);

  const ChartGraph& g = graph_;
  const ChartLayout l = layoutFor(size);
  const int n = int(std::min<qsizetype>(g.labels.size(), g.values.size()));
  const QFontMetricsF textFm(TextFont());
  const QPen black(Qt::black, 1);

  if (!l.title.box.isEmpty()) {
    painter.setPen(Qt::black);
    DrawLines(painter, l.title, l.title.box, true);
  }

  if (HasAxes(g.type) && n > 0) {
    const QRectF& p = l.plot;
    const double slot = p.width() / n;
    const double depth = Depth(g.type, slot);
    const ChartScale s = AxisOf(g.scale);
    auto yOf = [&](double v) { return p.bottom() - AxisFraction(s, v) * p.height(); };
    // The back wall and floor of a 3-D chart; the grid lies on the back wall.
    if (depth > 0) {
      painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1));
      painter.setBrush(QColor(0xf4, 0xf4, 0xf4));
      painter.drawRect(p.translated(depth, -depth));
      painter.setBrush(QColor(0xe2, 0xe2, 0xe2));
      painter.drawPolygon(QPolygonF({p.bottomLeft(), p.bottomRight(), p.bottomRight() + QPointF(depth, -depth),
                                     p.bottomLeft() + QPointF(depth, -depth)}));
      painter.drawLine(p.topLeft(), p.topLeft() + QPointF(depth, -depth));
      painter.setBrush(Qt::NoBrush);
    }
    painter.setFont(TextFont());
    for (int i = 0; i < l.ticks.size(); ++i) {
      const double y = yOf(l.ticks[i]);
      if (!std::isfinite(y)) continue;
      painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1));
      painter.drawLine(QPointF(p.left() + depth, y - depth), QPointF(p.right() + depth, y - depth));
      painter.setPen(black);
      painter.drawLine(QPointF(p.left() - 4, y), QPointF(p.left(), y));
      if (!l.tickTexts[i].isEmpty())
        painter.drawText(QRectF(0, y - textFm.height() / 2, p.left() - 7, textFm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, l.tickTexts[i]);
    }
    painter.setPen(black);
    painter.drawLine(p.topLeft(), p.bottomLeft());
    const double base = yOf(0);
    painter.drawLine(QPointF(p.left(), p.bottom()), QPointF(p.right(), p.bottom()));
    if (base < p.bottom() - 0.5) painter.drawLine(QPointF(p.left(), base), QPointF(p.right(), base));

    // Category labels; upright ones narrower than their slot are left out evenly.
    const int everyLabel = int(std::clamp(std::ceil(textFm.height() / std::max(slot, 1e-9)), 1.0, 1e6));
    for (int i = 0; i < n; ++i) {
      const QRectF r = l.categoryLabels[i];
      const bool uprightLabel = r.width() < r.height() && r.height() > textFm.height();
      if (uprightLabel && i % everyLabel != 0) continue;
      if (!uprightLabel) {
        painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop,
                         textFm.elidedText(l.categoryTexts[i], Qt::ElideRight, r.width()));
      } else {
        painter.save();
        painter.translate(r.center());
        painter.rotate(-90);
        const QRectF u(-r.height() / 2, -r.width() / 2, r.height(), r.width());
        painter.drawText(u, Qt::AlignRight | Qt::AlignVCenter,
                         textFm.elidedText(l.categoryTexts[i], Qt::ElideRight, r.height()));
        painter.restore();
      }
    }

    // The values, each cut to the plot before it reaches the painter; a value
    // that is not a number has no mark and breaks the line.
    const QColor c = seriesColour();
    const QRectF inside = p.adjusted(-0.5, -0.5, 0.5, 0.5);
    if (g.type == ChartType::Line) {
      painter.setPen(QPen(c, 2.5));
      for (int i = 1; i < l.marks.size(); ++i) {
        if (l.marks[i - 1].isNull() || l.marks[i].isNull()) continue;
        QLineF segment(l.marks[i - 1].center(), l.marks[i].center());
        if (ClipLine(&segment, inside)) painter.drawLine(segment);
      }
      painter.setPen(QPen(c.darker(140), 1));
      painter.setBrush(c);
      for (const QRectF& m : l.marks)
        if (!m.isNull() && inside.contains(m.center())) painter.drawRect(m);
    } else {
      painter.setRenderHint(QPainter::Antialiasing, false);
      for (const QRectF& bar : l.marks) {
        if (bar.isNull()) continue;
        const QRectF m(QPointF(std::max(bar.left(), inside.left()), std::max(bar.top(), inside.top())),
                       QPointF(std::min(bar.right(), inside.right()), std::min(bar.bottom(), inside.bottom())));
        if (!(m.width() >= 0 && m.height() >= 0)) continue;
        if (depth > 0) {
          const QPointF d(depth, -depth);
          painter.setPen(QPen(c.darker(170), 1));
          painter.setBrush(c.lighter(135));
          painter.drawPolygon(QPolygonF({m.topLeft(), m.topRight(), m.topRight() + d, m.topLeft() + d}));
          painter.setBrush(c.darker(135));
          painter.drawPolygon(QPolygonF({m.topRight(), m.bottomRight(), m.bottomRight() + d, m.topRight() + d}));
        }
        painter.setPen(QPen(c.darker(170), 1));
        painter.setBrush(c);
        painter.drawRect(m);
      }
      painter.setRenderHint(QPainter::Antialiasing, true);
    }
    painter.setBrush(Qt::NoBrush);

    // Axis titles.
    painter.setPen(Qt::black);
    if (!l.xTitle.box.isEmpty()) DrawLines(painter, l.xTitle, l.xTitle.box, true);
    if (!l.yTitle.box.isEmpty()) {
      const QRectF& b = l.yTitle.box;
      painter.save();
      painter.translate(b.center());
      painter.rotate(-90);
      DrawLines(painter, l.yTitle, QRectF(-b.height() / 2, -b.width() / 2, b.height(), b.width()), true);
      painter.restore();
    }
  } else if (!HasAxes(g.type)) {
    painter.setPen(QPen(Qt::black, 1));
    double start = 90 * 16;
    for (int i = 0; i < l.sliceSpans.size(); ++i) {
      const double span = -l.sliceSpans[i] * 16;
      if (span == 0) continue;
      painter.setBrush(sliceColour(i, n));
      if (l.sliceSpans[i] >= 359.999)
        painter.drawEllipse(l.plot);
      else
        painter.drawPie(l.plot, int(std::lround(start)), int(std::lround(span)));
      start += span;
    }
    painter.setBrush(Qt::NoBrush);
    if (std::all_of(l.sliceSpans.begin(), l.sliceSpans.end(), [](double s) { return s == 0; }))
      painter.drawEllipse(l.plot);
  }

  // The legend.
  if (!l.legend.isEmpty()) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(l.legend);
    painter.setFont(TextFont());
    const bool pie = g.type == ChartType::Pie;
    for (int i = 0; i < l.legendItems.size(); ++i) {
      const QRectF r = l.legendItems[i];
      const QRectF sw(r.left(), r.center().y() - kSwatch / 2, kSwatch, kSwatch);
      painter.setBrush(pie ? sliceColour(i, int(l.legendItems.size())) : seriesColour());
      painter.drawRect(sw);
      const QRectF tr(sw.right() + kSwatchGap, r.top(), r.right() - sw.right() - kSwatchGap - 4, r.height());
      painter.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter,
                       textFm.elidedText(l.legendTexts[i], Qt::ElideRight, tr.width()));
    }
  }
  painter.restore();
}

QImage Chart::picture() const {
  QImage img(size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  render(p, QRectF(QPointF(0, 0), QSizeF(size())));
  p.end();
  return img;
}

void Chart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  render(p, QRectF(rect()));
}

}  // namespace zv
