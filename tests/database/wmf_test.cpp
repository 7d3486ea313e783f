// The metafile reader and the guarded picture loader: files written here by
// a small metafile writer (support/wmf_bytes.h), each record kind on its
// pixels, dashed outlines as Qt draws them, hostile dashed lines, damaged files
// failing with a reason, and a fixed seeded run of mutations.
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "database/imageload.h"
#include "database/wmf.h"
#include "support/test_support.h"
#include "support/wmf_bytes.h"

using namespace zv;
using zvtest::WmfWriter;

namespace {

// Checks the metafile player PlayWmf and the guarded image loader by playing files built with
// WmfWriter onto a white 318 x 240 picture and reading back pixels. Each test chains writer calls
// to make records, plays the bytes through Play, and checks chosen pixels, counts of one colour,
// or a pixel-for-pixel match with QPainter drawing the same shape. Damaged, cut and randomly
// mutated files must either play or fail with a non-empty reason. Very long dashed lines are drawn
// in a child process whose peak memory is measured. The loader tests cover several image formats,
// refused files that must leave the output unchanged, and previews fitted to a box.
const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kBlack = qRgb(0, 0, 0),
           kWhite = qRgb(255, 255, 255), kYellow = qRgb(255, 255, 0);

// Every play starts from a fresh white RGB32 picture, so any other colour was put there by the
// file; ok and error copy PlayWmf's Result, and the picture is returned even when playing failed.
QImage Play(const QByteArray& bytes, bool* ok = nullptr, QString* error = nullptr) {
  QImage img(318, 240, QImage::Format_RGB32);
  img.fill(Qt::white);
  const Result played = PlayWmf(bytes, &img);
  if (ok) *ok = played.ok;
  if (error) *error = played.message;
  return img;
}

// Pixels of one colour in a rectangle.
int Count(const QImage& img, QRect r, QRgb c) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
  return n;
}

// Turns integer points into the floating polygon QPainter draws, so Qt gets the same coordinates
// the writer stored.
QPolygonF Polygon(const std::vector<QPoint>& points) {
  QPolygonF polygon;
  for (QPoint p : points) polygon << p;
  return polygon;
}

// A small file that uses every record kind: the seed of the cuts and mutations.
QByteArray Sample() {
  // Objects are numbered in the order they are made: pen 0, brush 1, font 2, which the three
  // selects pick; the last record deletes object 1.
  WmfWriter w;
  w.window(0, 0, 318, 240)
      .pen(0, 1, kBlack)
      .brush(0, kRed)
      .font(-20, "Arial")
      .select(0)
      .select(1)
      .select(2)
      .rect(10, 10, 50, 40)
      .ellipse(100, 100, 160, 140)
      .poly(0x0324, {{200, 200}, {240, 200}, {220, 230}})
      .poly(0x0325, {{0, 239}, {317, 239}})
      .words(0x0214, {60, 60})
      .words(0x0213, {60, 90})
      .words(0x0209, {int(WmfWriter::Ref(kBlue) & 0xFFFF), int(WmfWriter::Ref(kBlue) >> 16)})
      .raw(0x0521, QByteArray("\x02\x00Hi\x0A\x00\xC8\x00", 8))
      .stretchDib(QRect(260, 10, 40, 40), 2, 2, [](int x, int y) { return x == y ? kGreen : kYellow; })
      .words(0x01F0, {1});
  return w.file();
}

}  // namespace

TEST(WmfReader, EachRecordKindLandsOnItsPixels) {
  struct Case {
    const char* what;
    std::function<void(WmfWriter&)> write;
    std::vector<std::pair<QPoint, QRgb>> expect;
  };
  // Points just inside or outside an edge pin each shape's extent: the filled rectangle from 10,10
  // to 50,40 is red at 11,11 but white at 60,25 and 30,45.
  const std::vector<Case> cases = {
      {"filled rectangle",
       [](WmfWriter& w) { w.pen(5, 0, kBlack).brush(0, kRed).select(0).select(1).rect(10, 10, 50, 40); },
       {{{30, 25}, kRed}, {{11, 11}, kRed}, {{60, 25}, kWhite}, {{30, 45}, kWhite}}},
      {"outlined rectangle, hollow brush",
       [](WmfWriter& w) { w.pen(0, 1, kBlue).brush(1, kRed).select(0).select(1).rect(10, 10, 50, 40); },
       {{{10, 25}, kBlue}, {{30, 10}, kBlue}, {{30, 25}, kWhite}}},
      {"ellipse",
       [](WmfWriter& w) { w.pen(5, 0, kBlack).brush(0, kBlue).select(0).select(1).ellipse(100, 100, 160, 140); },
       {{{130, 120}, kBlue}, {{101, 101}, kWhite}, {{158, 138}, kWhite}, {{102, 120}, kBlue}}},
      {"polygon",
       [](WmfWriter& w) {
         w.pen(5, 0, kBlack).brush(0, kGreen).select(0).select(1).poly(0x0324, {{200, 200}, {240, 200}, {220, 230}});
       },
       {{{220, 210}, kGreen}, {{202, 228}, kWhite}}},
      {"polyline and a wide pen",
       [](WmfWriter& w) { w.pen(0, 6, kRed).select(0).poly(0x0325, {{20, 100}, {120, 100}}); },
       {{{70, 98}, kRed}, {{70, 101}, kRed}, {{70, 105}, kWhite}}},
      {"two polygons in one record",
       [](WmfWriter& w) {
         // The record body is a count of 2 polygons, 4 points for each, then the eight points as
         // x, y words; the gap between x 30 and 50 stays white.
         QByteArray p;
         WmfWriter::put16(p, 2);
         WmfWriter::put16(p, 4);
         WmfWriter::put16(p, 4);
         for (QPoint q : {QPoint(10, 150), QPoint(30, 150), QPoint(30, 170), QPoint(10, 170), QPoint(50, 150),
                          QPoint(70, 150), QPoint(70, 170), QPoint(50, 170)})
           WmfWriter::put16(p, quint16(q.x())), WmfWriter::put16(p, quint16(q.y()));
         w.pen(5, 0, kBlack).brush(0, kBlue).select(0).select(1).raw(0x0538, p);
       },
       {{{20, 160}, kBlue}, {{60, 160}, kBlue}, {{40, 160}, kWhite}}},
      {"move and line",
       [](WmfWriter& w) { w.pen(0, 1, kRed).select(0).words(0x0214, {60, 20}).words(0x0213, {60, 90}); },
       {{{50, 60}, kRed}, {{10, 60}, kWhite}, {{50, 62}, kWhite}}},
      {"window origin and extent",
       [](WmfWriter& w) {
         // The extent's words come height first: 480 high and 636 wide. With origin 100,100 each
         // unit is half a pixel, so the rectangle 100..200 lands on pixels 0..50, between the red
         // 48 and the white 53.
         w.words(0x020B, {100, 100}).words(0x020C, {480, 636});
         w.pen(5, 0, kBlack).brush(0, kRed).select(0).select(1).rect(100, 100, 200, 200);
       },
       {{{25, 25}, kRed}, {{48, 48}, kRed}, {{53, 25}, kWhite}, {{100, 100}, kWhite}}},
      {"bitmap stretched",
       [](WmfWriter& w) {
         // The callback gives bitmap pixel x, y; row 0 is expected at the top, green at the left
         // and red at the right, each pixel stretched to 20 x 20.
         w.stretchDib(QRect(0, 200, 40, 40), 2, 2, [](int x, int y) { return y == 0 ? (x ? kRed : kGreen) : kBlue; });
       },
       {{{5, 205}, kGreen}, {{35, 205}, kRed}, {{5, 235}, kBlue}, {{35, 235}, kBlue}, {{45, 205}, kWhite}}},
      {"an unknown record is skipped",
       [](WmfWriter& w) {
         // A record of an unknown function, even one holding a 0xFFFF word, is passed over by its
         // length, and the records after it still draw.
         w.words(0x0999, {1, 2, 3, 0xFFFF}).pen(5, 0, kBlack).brush(0, kRed).select(0).select(1).rect(0, 0, 20, 20);
       },
       {{{10, 10}, kRed}}},
      {"deleting and making again reuses the place",
       [](WmfWriter& w) {
         // The red brush becomes object 0 and is deleted, so the green brush takes slot 0 again
         // and the pen slot 1; selecting 0 must give green, not red.
         w.brush(0, kRed).words(0x01F0, {0}).brush(0, kGreen).select(0).pen(5, 0, kBlack).select(1).rect(0, 0, 20, 20);
       },
       {{{10, 10}, kGreen}}},
  };
  // One unit per pixel, so the expected points are picture pixels.
  for (const Case& c : cases) {
    WmfWriter w;
    w.window(0, 0, 318, 240);
    c.write(w);
    bool ok = false;
    QString error;
    const QImage img = Play(w.file(), &ok, &error);
    EXPECT_TRUE(ok) << c.what << ": " << error.toStdString();
    for (auto [p, colour] : c.expect)
      EXPECT_EQ(img.pixel(p) & 0xFFFFFF, colour & 0xFFFFFF) << c.what << " at " << p.x() << "," << p.y();
  }
}

TEST(WmfReader, TextAndPlaceableBoundsAndAPlainFile) {
  // Text: letters in the text colour inside their place, nothing outside.
  WmfWriter w;
  // Text colour blue; the next record makes the background transparent so only the letters are
  // painted.
  w.window(0, 0, 318, 240).font(-30, "Arial").select(0).words(0x0209, {int(WmfWriter::Ref(kBlue) & 0xFFFF), int(WmfWriter::Ref(kBlue) >> 16)});
  w.words(0x0102, {1});                                  // transparent background
  // The body is a count of 3, the letters padded with a zero byte to an even length, then the two
  // coordinates of 20.
  w.raw(0x0521, QByteArray("\x03\x00" "ABC" "\x00" "\x14\x00" "\x14\x00", 10));  // at (20, 20)
  bool ok = false;
  QImage img = Play(w.file(), &ok);
  EXPECT_TRUE(ok);
  // Blue only inside the box from 20,20 and nowhere from row 60 down or above row 18, so the
  // letters lie below and right of their point.
  EXPECT_GT(Count(img, QRect(20, 20, 60, 32), kBlue), 40);
  EXPECT_EQ(Count(img, QRect(0, 60, 318, 180), kBlue), 0);
  EXPECT_EQ(Count(img, QRect(0, 0, 318, 18), kBlue), 0);

  // ExtTextOut with an opaque rectangle fills it with the background colour.
  WmfWriter e;
  e.window(0, 0, 318, 240).words(0x0201, {int(WmfWriter::Ref(kYellow) & 0xFFFF), int(WmfWriter::Ref(kYellow) >> 16)});
  QByteArray p;
  for (int v : {100, 100, 2, 2, 100, 100, 200, 150}) WmfWriter::put16(p, quint16(v));
  p.append("Hi");
  e.raw(0x0A32, p);
  img = Play(e.file(), &ok);
  EXPECT_TRUE(ok);
  // 190,145 lies inside the rectangle from 100,100 to 200,150 given in the body; 205,145 lies just
  // to its right.
  EXPECT_EQ(img.pixel(190, 145) & 0xFFFFFF, kYellow & 0xFFFFFF);
  EXPECT_EQ(img.pixel(205, 145) & 0xFFFFFF, kWhite & 0xFFFFFF);

  // Without a window extent the placeable bounds map onto the picture.
  WmfWriter b;
  b.pen(5, 0, kBlack).brush(0, kRed).select(0).select(1).rect(1000, 1000, 1500, 1500);
  // The bounds 1000..2000 each way stand in for a window, so a unit is 0.318 pixel across and 0.24
  // down; the rectangle 1000..1500 covers pixels 0..159 by 0..120.
  img = Play(b.file(true, QRect(1000, 1000, 1000, 1000)), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(img.pixel(80, 60) & 0xFFFFFF, kRed & 0xFFFFFF);
  EXPECT_EQ(img.pixel(240, 60) & 0xFFFFFF, kWhite & 0xFFFFFF);
  // A plain file without the placeable header plays too.
  WmfWriter plain;
  plain.window(0, 0, 318, 240).pen(5, 0, kBlack).brush(0, kGreen).select(0).select(1).rect(0, 0, 318, 240);
  // Without the placeable header, the window record alone sets the mapping.
  img = Play(plain.file(false), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(img.pixel(150, 100) & 0xFFFFFF, kGreen & 0xFFFFFF);
}

// A dashed outline the reader draws shows, wherever the picture shows it,
// the very pixels Qt draws for the same shape with the same pen: the dashes
// in place, whatever part of the outline lies beyond the picture.
TEST(WmfReader, DashedOutlinesShowTheirDashesWhereThePictureShowsThem) {
  struct Case {
    const char* what;
    int style;  // of the pen record
    int width;
    QRect window;  // origin and extent
    std::function<void(WmfWriter&)> write;  // the shape's record
    QPen pen;  // the record's pen as Qt's, but for its width
    std::function<void(QPainter&)> draw;  // the same shape drawn by Qt
  };
  const QRect picture(0, 0, 318, 240);
  // Pens for Qt's drawing, always blue; the width 1 is replaced by the case's width before
  // drawing.
  auto styled = [](Qt::PenStyle style, Qt::PenCapStyle cap = Qt::RoundCap, Qt::PenJoinStyle join = Qt::RoundJoin) {
    return QPen(QColor(kBlue), 1, style, cap, join);
  };
  // Both halves of a case come from one point list: the writer's polyline record and Qt's
  // drawPolyline of the same points.
  auto line = [](std::vector<QPoint> points) {
    return std::make_pair([points](WmfWriter& w) { w.poly(0x0325, points); },
                          [points](QPainter& p) { p.drawPolyline(Polygon(points)); });
  };
  // Shapes reaching thousands of units past the picture, so most of their outline is clipped away.
  const std::vector<QPoint> triangle = {{-4000, 100}, {200, -3000}, {250, 200}};
  const std::vector<QPoint> square = {{150, 150}, {3000, 150}, {3000, 3000}, {150, 3000}};
  const auto shortLine = line({{20, 20}, {300, 40}, {150, 200}});
  const auto fromFar = line({{-20000, -15000}, {300, 200}, {30000, -100}});
  const auto across = line({{-30000, 100}, {30000, 140}});
  const auto inAndOut = line({{-500, 0}, {150, 120}, {800, 30}, {160, 230}, {-900, 200}});
  const auto wideFromFar = line({{-3000, 60}, {500, 180}});
  const auto bent = line({{-3000, 20}, {200, 120}, {-2000, 230}});
  const auto flipped = line({{-20000, 600}, {700, 700}, {900, 30000}});
  const auto stretched = line({{-5000, 10}, {600, 100}, {50, 5000}});
  const auto fine = line({{-20000, 300}, {1200, 900}, {-100, 30000}});
  const std::vector<Case> cases = {
      {"a short dashed line inside the picture", 1, 3, picture, shortLine.first, styled(Qt::DashLine), shortLine.second},
      {"a solid line from far outside", 0, 3, picture, fromFar.first, styled(Qt::SolidLine), fromFar.second},
      {"a dotted line from far outside", 2, 3, picture, fromFar.first, styled(Qt::DotLine), fromFar.second},
      {"dash and dot, across the picture from end to end", 3, 4, picture, across.first, styled(Qt::DashDotLine),
       across.second},
      {"dash, dot and dot, in and out of the picture", 4, 3, picture, inAndOut.first, styled(Qt::DashDotDotLine),
       inAndOut.second},
      {"a wide pen with flat ends", 1 | 0x0200, 14, picture, wideFromFar.first, styled(Qt::DashLine, Qt::FlatCap),
       wideFromFar.second},
      {"a wide pen with square ends and mitred corners", 1 | 0x0100 | 0x2000, 10, picture, bent.first,
       styled(Qt::DashLine, Qt::SquareCap, Qt::MiterJoin), bent.second},
      {"a filled polygon reaching far outside", 1, 3, picture,
       [&](WmfWriter& w) { w.poly(0x0324, triangle); },
       styled(Qt::DashLine),
       [&](QPainter& p) { p.drawPolygon(Polygon(triangle), Qt::OddEvenFill); }},
      {"two polygons in one record", 3, 3, picture, [&](WmfWriter& w) { w.polys({triangle, square}); },
       styled(Qt::DashDotLine),
       [&](QPainter& p) {
         QPainterPath path;
         path.setFillRule(Qt::OddEvenFill);
         for (const auto* part : {&triangle, &square}) {
           path.addPolygon(Polygon(*part));
           path.closeSubpath();
         }
         p.drawPath(path);
       }},
      {"a rectangle reaching far outside", 1, 3, picture, [](WmfWriter& w) { w.rect(-1000, 50, 200, 5000); },
       styled(Qt::DashLine), [](QPainter& p) { p.drawRect(QRectF(-1000, 50, 1200, 4950)); }},
      {"an ellipse reaching outside", 2, 3, picture, [](WmfWriter& w) { w.ellipse(-200, -100, 250, 200); },
       styled(Qt::DotLine),
       [](QPainter& p) {
         QPainterPath path;
         path.addEllipse(QRectF(-200, -100, 450, 300));
         p.drawPath(path);
       }},
      {"a line to a point far outside", 1, 4, picture,
       [](WmfWriter& w) { w.words(0x0214, {100, 100}).words(0x0213, {15000, 20000}); }, styled(Qt::DashLine),
       [](QPainter& p) { p.drawLine(QPointF(100, 100), QPointF(20000, 15000)); }},
      {"a window of its own origin, turned over left to right", 1, 6, QRect(1000, 500, -636, 480), flipped.first,
       styled(Qt::DashLine), flipped.second},
      {"a window stretched more one way than the other", 4, 2, QRect(0, 0, 636, 120), stretched.first,
       styled(Qt::DashDotDotLine), stretched.second},
      {"a pen under a pixel wide on the picture", 1, 3, QRect(0, 0, 1272, 960), fine.first, styled(Qt::DashLine),
       fine.second},
  };
  for (const Case& c : cases) {
    WmfWriter w;
    // Pen and yellow brush become objects 0 and 1 and are selected before the shape. The style
    // word's low value picks the dash kind, and the case names give the extra bits: 0x0200 for
    // flat ends, 0x0100 with 0x2000 for square ends and mitred corners.
    w.window(c.window.x(), c.window.y(), c.window.width(), c.window.height())
        .pen(c.style, c.width, kBlue)
        .brush(0, kYellow)
        .select(0)
        .select(1);
    c.write(w);
    bool ok = false;
    QString error;
    const QImage drawn = Play(w.file(), &ok, &error);
    EXPECT_TRUE(ok) << c.what << ": " << error.toStdString();

    // Qt's own drawing, on a picture three times as large around this one:
    // Qt too leaves out dashes it finds beyond its picture, and may lose its
    // place in the pattern doing so.
    QImage around(3 * 318, 3 * 240, QImage::Format_RGB32);
    around.fill(Qt::white);
    QPainter p(&around);
    // A point p goes to (p - origin) scaled by 318/width and 240/height, then is shifted by
    // 318,240 into the middle third. For the turned-over window at 1000,500 with width -636, x 700
    // maps to (700 - 1000) x -0.5 = 150.
    p.setTransform(QTransform()
                       .scale(318.0 / c.window.width(), 240.0 / c.window.height())
                       .translate(-c.window.x(), -c.window.y()) *
                   QTransform::fromTranslate(318, 240));
    QPen pen = c.pen;
    // The width is in window units and scales with the transform: in the last case 3 units at
    // 318/1272 = 0.25 make a 0.75-pixel pen.
    pen.setWidth(c.width);
    p.setPen(pen);
    p.setBrush(QColor(kYellow));
    c.draw(p);
    p.end();
    // The middle third covers exactly the picture the reader drew on.
    const QImage qt = around.copy(318, 240, 318, 240);

    int differ = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 318; ++x) differ += drawn.pixel(x, y) != qt.pixel(x, y);
    EXPECT_EQ(differ, 0) << c.what;
    // Pixels neither white nor yellow are pen ink. At least 40 must exist, so a case where neither
    // side drew any outline can't pass by matching blank pictures.
    const int inked = 318 * 240 - Count(qt, picture, kWhite) - Count(qt, picture, kYellow);  // a thin pen is paler
    EXPECT_GT(inked, 40) << c.what << ": the pen is not seen";
  }
}

// Files of a quarter of a megabyte: a dashed line zigzagging 65,535 times
// between the corners of the whole coordinate range, its pen a pixel and a
// half or two wide on the picture, the picture showing all of the range or
// its own 318 x 240 units. Qt lays out and keeps every dash of a line before
// drawing it, gigabytes of them for a picture of 318 x 240 pixels. Each file
// is drawn in a process of its own, whose peak memory tells (its address
// space held to a gigabyte more than it had, so that a fault cannot take the
// machine's memory, but ends the process).
TEST(WmfReader, ADashedLineFarLongerThanThePictureCostsNoMoreThanThePictureShows) {
  // 65,535 points; for the polygons record they are split into runs of 8192, giving eight parts,
  // the last of 8191.
  const std::vector<QPoint> zigzag = zvtest::Zigzag(65535);
  std::vector<std::vector<QPoint>> parts;
  for (size_t at = 0; at < zigzag.size(); at += 8192)
    parts.emplace_back(zigzag.begin() + long(at), zigzag.begin() + long(std::min(zigzag.size(), at + 8192)));
  // With ownWindow false, the placeable bounds of the whole range fill the picture and the line is
  // all in view. With it true, the 318 x 240 unit window shows a small corner and nearly all the
  // line lies beyond it. The hollow brush, style 1, leaves polygon insides unpainted.
  auto file = [](int penWidth, bool ownWindow, const std::function<void(WmfWriter&)>& shape) {
    WmfWriter w;
    if (ownWindow) w.window(0, 0, 318, 240);
    w.pen(1, penWidth, kBlue).brush(1, kWhite).select(0).select(1);
    shape(w);
    return w.file(true, zvtest::WholeRange());
  };
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"a line all in the picture", file(300, false, [&](WmfWriter& w) { w.poly(0x0325, zigzag); })},
      {"a polygon all in the picture", file(300, false, [&](WmfWriter& w) { w.poly(0x0324, zigzag); })},
      {"polygons in one record all in the picture", file(300, false, [&](WmfWriter& w) { w.polys(parts); })},
      {"a line nearly all beyond the picture", file(2, true, [&](WmfWriter& w) { w.poly(0x0325, zigzag); })},
  };
  // A short zigzag in the same setup, played first in the child so memory Qt keeps after its first
  // drawing isn't counted against a case.
  const QByteArray warmUp = file(300, false, [](WmfWriter& w) { w.poly(0x0325, zvtest::Zigzag(64)); });
  // The threadsafe style re-runs the test binary for the child instead of forking a process that
  // may hold other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The body runs in a child process whose exit code is its count of failed cases, and only 0
  // passes. std::_Exit skips flushing, so stderr is flushed by hand first.
  EXPECT_EXIT(
      {
        rlimit space{};
        getrlimit(RLIMIT_AS, &space);
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
          if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
          std::fclose(statm);
        }
        const rlim_t held = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
        if (pages > 0 && (space.rlim_cur == RLIM_INFINITY || space.rlim_cur > held)) {
          // The cap is the process's current size (statm's first field, in pages) plus 1 GiB. It
          // only lowers an absent or higher limit; if statm can't be read, pages stays 0 and
          // nothing is changed.
          space.rlim_cur = held;
          setrlimit(RLIMIT_AS, &space);
        }
        Play(warmUp);  // what Qt sets aside for good the first time it draws
        int failures = 0;
        for (const auto& c : cases) {
          std::fprintf(stderr, "%s:\n", c.what);  // named before it is drawn, should it take the process down
          const long before = zvtest::PeakMegabytes();
          bool ok = false;
          QString error;
          const QImage drawn = Play(c.bytes, &ok, &error);
          const long grew = zvtest::PeakMegabytes() - before;
          const int seen = Count(drawn, drawn.rect(), kBlue);
          // A case passes when it played, left more than 200 blue pixels and raised the peak by
          // under 128 MB; otherwise its result, pixel count and growth are printed.
          if (ok && seen > 200 && grew < 128) continue;
          std::fprintf(stderr, "  %s, %d pixels of the pen, %ld MB more at the peak\n", ok ? "drawn" : qPrintable(error),
                       seen, grew);
          ++failures;
        }
        std::fflush(stderr);
        std::_Exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(WmfReader, DamagedFilesFailWithAReason) {
  // One record after a window and a pen made as object 0, so the record's own flaw is the only
  // thing wrong.
  auto withRecord = [](quint16 function, QByteArray params) {
    WmfWriter w;
    w.window(0, 0, 318, 240).pen(0, 1, kBlack).raw(function, params);
    return w.file();
  };
  QByteArray lyingLength = Sample();
  WmfWriter::put32(lyingLength, 0);  // trailing junk is not read: put a lie inside instead
  lyingLength = Sample();
  lyingLength[22 + 18] = char(0xFF);  // the first record claims 0x..FF words
  lyingLength[22 + 19] = char(0x7F);
  // A record of no length would not move the reader on, so it must be refused.
  QByteArray zeroLength = Sample();
  zeroLength[22 + 18] = 0;
  QByteArray hugeHeader = Sample();
  hugeHeader[22 + 6] = char(0xFF), hugeHeader[22 + 7] = char(0xFF), hugeHeader[22 + 8] = char(0xFF);
  QByteArray countTooBig;
  // Claims 500 points but holds one.
  WmfWriter::put16(countTooBig, 500);
  WmfWriter::put16(countTooBig, 1);
  WmfWriter::put16(countTooBig, 1);
  QByteArray polysTooMany;
  // Claims 65535 polygons with nothing after the count.
  WmfWriter::put16(polysTooMany, 0xFFFF);
  QByteArray textTooLong;
  // Claims 32767 characters but holds two.
  WmfWriter::put16(textTooLong, 0x7FFF);
  textTooLong.append("ab");
  QByteArray badSelect;
  // Selects object 7 when only the pen, object 0, exists.
  WmfWriter::put16(badSelect, 7);
  QByteArray badDib;
  for (int v : {0x20, 0xCC, 0, 2, 2, 0, 0, 10, 10, 0, 0}) WmfWriter::put16(badDib, quint16(v));
  QByteArray dib = WmfWriter::Dib(2, 2, [](int, int) { return kRed; });
  dib[4] = char(0xFF), dib[5] = char(0xFF), dib[6] = char(0xFF);  // width 16 million
  badDib += dib;
  QByteArray shortDib;
  for (int v : {0x20, 0xCC, 0, 2, 2, 0, 0, 10, 10, 0, 0}) WmfWriter::put16(shortDib, quint16(v));
  // A 40 x 40 bitmap cut to its first 200 bytes.
  shortDib += WmfWriter::Dib(40, 40, [](int, int) { return kRed; }).left(200);

  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", {}},
      {"not a metafile", "GIF89a and more bytes to fill a header"},
      {"a record longer than the file", lyingLength},
      {"a record of length 0", zeroLength},
      {"a header size past the end", hugeHeader},
      {"cut inside the placeable header", Sample().left(10)},
      {"cut inside a record", Sample().left(Sample().size() - 30)},
      {"a polygon with more points than its record", withRecord(0x0324, countTooBig)},
      {"a polypolygon with more parts than its record", withRecord(0x0538, polysTooMany)},
      {"a text longer than its record", withRecord(0x0521, textTooLong)},
      {"a select of a missing object", withRecord(0x012D, badSelect)},
      {"a bitmap too large", withRecord(0x0F43, badDib)},
      {"a bitmap cut short", withRecord(0x0F43, shortDib)},
  };
  for (const auto& c : cases) {
    // ok starts true, so a case passes only if Play reports failure.
    bool ok = true;
    QString error;
    Play(c.bytes, &ok, &error);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
  }
  // The untouched sample plays, so the failures above come from the damage alone.
  bool ok = false;
  Play(Sample(), &ok);
  EXPECT_TRUE(ok);
}

TEST(WmfReader, CutsAndSeededMutationsEndInAPictureOrAReason) {
  const QByteArray sample = Sample();
  // A damaged file may still play; it only has to give a reason when it doesn't.
  auto check = [](const QByteArray& bytes, const std::string& what) {
    bool ok = false;
    QString error;
    Play(bytes, &ok, &error);
    if (!ok) { EXPECT_FALSE(error.isEmpty()) << what; }
  };
  // Every prefix, from 0 bytes to one byte short of the whole file.
  for (int n = 0; n < sample.size(); ++n) check(sample.left(n), "cut at " + std::to_string(n));

  // A fixed seed makes the 3000 mutations the same on every run, so a failing round can be
  // replayed.
  std::mt19937 random(20261213);
  const quint32 values[] = {0, 1, 0x7FFF, 0xFFFF, 0xFFFFFFFFu};
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes = sample;
    // Kind 0 overwrites 1 to 4 random bytes; kinds 1 and 2 write a boundary value from values,
    // little-endian, as a 16- or 32-bit word.
    const int kind = int(random() % 3);
    if (kind == 0) {
      for (int k = 0, flips = 1 + int(random() % 4); k < flips; ++k)
        bytes[int(random() % bytes.size())] = char(random() & 0xFF);
    } else {
      // size - 4 keeps all four bytes inside the file; & ~1 rounds down to an even offset.
      const int at = int(random() % (bytes.size() - 4)) & ~1;
      const quint32 v = values[random() % 5];
      bytes[at] = char(v & 0xFF);
      bytes[at + 1] = char((v >> 8) & 0xFF);
      if (kind == 2) {
        bytes[at + 2] = char((v >> 16) & 0xFF);
        bytes[at + 3] = char((v >> 24) & 0xFF);
      }
    }
    check(bytes, "mutation " + std::to_string(round));
  }
}

class ImageLoadTest : public zvtest::ZvTest {};

TEST_F(ImageLoadTest, LoadsEachFormatAndRefusesDamagedAndHugeFiles) {
  // Red top left, green top right, blue bottom left, yellow bottom right.
  QImage four(100, 100, QImage::Format_RGB32);
  four.fill(Qt::white);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) four.setPixel(x, y, y < 50 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kYellow));
  for (const char* format : {"bmp", "gif", "jpg", "png"}) {
    const QString path = tempPath(QStringLiteral("four.") + format);
    if (QByteArray(format) == "gif")
      zvtest::WriteBytes(path, zvtest::GifOf(four));  // Qt writes no GIF
    else
      ASSERT_TRUE(four.save(path, format)) << format;
    QImage out;
    const Result loaded = LoadImageGuarded(path, &out);
    ASSERT_TRUE(loaded) << format << loaded.message.toStdString();
    EXPECT_EQ(out.size(), QSize(100, 100));
    // 90,10 lies in the green quadrant; red's distance from 0 plus green's from 255 must stay
    // under 40, leaving room for JPEG's loss.
    EXPECT_LT(qAbs(qRed(out.pixel(90, 10)) - 0) + qAbs(qGreen(out.pixel(90, 10)) - 255), 40) << format;
  }
  // A PNG whose header claims 20000 x 20000 (and whose data is one empty chunk):
  // refused from its header alone.
  auto chunk = [](const char* type, QByteArray data) {
    QByteArray body = QByteArray(type) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : body) {
      crc ^= quint8(ch);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc = ~crc;
    QByteArray out;
    const quint32 n = quint32(data.size());
    for (quint32 v : {n}) out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    out += body;
    out.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return out;
  };
  QByteArray ihdr;
  // Width and height 20000 as big-endian words, then bit depth 8, colour type 2 and zero
  // compression, filter and interlace.
  for (quint32 v : {20000u, 20000u}) ihdr.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
  ihdr.append("\x08\x02\x00\x00\x00", 5);
  const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", {}) + chunk("IEND", {});
  const QString huge = tempPath(QStringLiteral("huge.png"));
  zvtest::WriteBytes(huge, png);
  const QString text = tempPath(QStringLiteral("notes.png"));
  zvtest::WriteBytes(text, "just some words");
  const QString badWmf = tempPath(QStringLiteral("bad.wmf"));
  zvtest::WriteBytes(badWmf, Sample().left(60));
  const struct {
    QString path;
    const char* reason;
  } refused[] = {{huge, "too large"}, {text, "can't be opened"}, {badWmf, "cut short"},
                 {tempPath(QStringLiteral("missing.bmp")), "can't be opened"}};
  // out must equal its earlier copy, so a refused load leaves the caller's image as it was. The
  // reason must contain the listed words, and a preview of the same file fails too.
  for (const auto& r : refused) {
    QImage out(3, 3, QImage::Format_RGB32);
    out.fill(Qt::black);
    const QImage before = out;
    const Result loaded = LoadImageGuarded(r.path, &out);
    EXPECT_FALSE(loaded) << r.path.toStdString();
    EXPECT_TRUE(loaded.message.contains(QLatin1String(r.reason))) << loaded.message.toStdString();
    EXPECT_EQ(out, before);
    QImage preview;
    EXPECT_FALSE(PreviewImage(r.path, QSize(200, 160), &preview));
  }
  // A metafile is drawn at the size asked for; the preview fits its box.
  const QString wmf = tempPath(QStringLiteral("sample.WMF"));
  zvtest::WriteBytes(wmf, Sample());
  QImage out;
  // At 318 x 240, the sample's red rectangle from 10,10 to 50,40 covers pixel 30,25; the file's
  // name has an upper-case extension.
  ASSERT_TRUE(LoadImageGuarded(wmf, &out, QSize(318, 240)));
  EXPECT_EQ(out.pixel(30, 25) & 0xFFFFFF, kRed & 0xFFFFFF);
  QImage preview;
  ASSERT_TRUE(PreviewImage(tempPath(QStringLiteral("four.png")), QSize(200, 160), &preview));
  // The 100 x 100 image fitted to a 200 x 160 box keeps its square shape, so the smaller side sets
  // it: 160 x 160, larger than the image itself.
  EXPECT_EQ(preview.size(), QSize(160, 160));
}
