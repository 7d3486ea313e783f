// The picture editor: its rules, every drawing tool on the canvas pixel by
// pixel, the overlays, tools and palette, Undo, the window's life, and a
// pupil drawing a card picture from the main window.
#include <QFile>
#include <QKeyEvent>

#include <cmath>
#include <vector>

#include "editing/picedit_support.h"
#include "support/card_images.h"

using namespace zv;
using namespace zvtest;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(192, 0, 0);  // swatch 0, the colour each opening starts with

struct Pix {
  int x, y;
};

void ExpectPixels(const QImage& img, const std::vector<Pix>& on, const std::vector<Pix>& off, const QColor& c,
                  const std::string& what) {
  for (const Pix& p : on) EXPECT_EQ(img.pixelColor(p.x, p.y), c) << what << " should colour " << p.x << "," << p.y;
  for (const Pix& p : off) EXPECT_EQ(img.pixelColor(p.x, p.y), kWhite) << what << " should leave " << p.x << "," << p.y;
}

}  // namespace

TEST(PicEditRules, SnappingConstrainingAndPalette) {
  const struct {
    double v, snapped;
  } snaps[] = {{-6, 0}, {-6.01, -12}, {6, 12}, {5.99, 0}, {20, 24}, {45, 48}, {53, 48}, {54, 60}, {317, 312}};
  for (auto s : snaps) EXPECT_EQ(SnapToGrid(s.v, 12), s.snapped) << s.v;

  const struct {
    QPointF from, to, end;
  } lines[] = {
      {{24, 24}, {96, 48}, {99.9, 24}},   // 0.3217 rad rounds to 0, the length 75.9 kept
      {{48, 48}, {48, 12}, {48, 12}},     // straight up: 3 pi / 2
      {{48, 48}, {12, 48}, {12, 48}},     // to the left: pi
      {{48, 48}, {84, 96}, {90.43, 90.43}}, // 53 degrees turns to 45, length 60
      {{48, 48}, {12, 36}, {10.05, 48}},  // up and left, a shallow slope: pi
  };
  for (auto l : lines) {
    const QPointF end = ConstrainLine(l.from, l.to);
    EXPECT_NEAR(end.x(), l.end.x(), 0.06) << l.to.x() << "," << l.to.y();
    EXPECT_NEAR(end.y(), l.end.y(), 0.06) << l.to.x() << "," << l.to.y();
  }

  // The palette: colours and places, with the columns out of order in the middle.
  const struct {
    int i, r, g, b, row, column;
  } swatches[] = {{0, 192, 0, 0, 1, 0},     {5, 255, 255, 128, 1, 5}, {8, 0, 0, 128, 1, 9},
                  {9, 128, 255, 128, 1, 8}, {12, 192, 64, 0, 2, 6},  {13, 255, 128, 0, 2, 7},
                  {14, 192, 255, 255, 1, 12}, {15, 128, 0, 128, 2, 0}, {20, 255, 255, 255, 2, 5},
                  {21, 255, 165, 74, 2, 8}, {25, 255, 149, 149, 2, 12}};
  for (auto s : swatches) {
    EXPECT_EQ(SwatchColour(s.i), QColor(s.r, s.g, s.b)) << s.i;
    EXPECT_EQ(SwatchCell(s.i), QPoint(s.column, s.row)) << s.i;
  }
  // Every place of the two rows holds exactly one swatch.
  QSet<int> cells;
  for (int i = 0; i < kSwatchCount; ++i) cells.insert(SwatchCell(i).y() * 100 + SwatchCell(i).x());
  EXPECT_EQ(cells.size(), kSwatchCount);
}

TEST(PicEditRules, ToolButtonsAreNumberedZeroToSevenNineAndEleven) {
  const struct {
    int button;
    std::optional<PicTool> tool;
  } buttons[] = {
      {0, PicTool::Pen},      {1, PicTool::ThickPen},      {2, PicTool::Rectangle}, {3, PicTool::FilledRectangle},
      {4, PicTool::Ellipse},  {5, PicTool::FilledEllipse}, {6, PicTool::Line},      {7, PicTool::Text},
      {8, std::nullopt},      {9, PicTool::FloodFill},     {10, std::nullopt},      {11, PicTool::Spray},
      {12, std::nullopt},     {-1, std::nullopt},
  };
  for (auto b : buttons) {
    EXPECT_EQ(ToolAt(b.button), b.tool) << b.button;
    if (b.tool) { EXPECT_EQ(ToolIndex(*b.tool), b.button) << b.button; }
  }
}

TEST(PicEditRules, CopyInDoublesAndCopyBackAverages) {
  const QImage card = PatternPicture();
  const QImage canvas = DoublePicture(card);
  ASSERT_EQ(canvas.size(), QSize(318, 240));
  EXPECT_EQ(canvas.pixel(2 * 37 + 1, 2 * 50 + 1), card.pixel(37, 50));
  // An untouched picture comes back byte for byte.
  EXPECT_EQ(HalvePicture(canvas), card.convertToFormat(QImage::Format_RGB32));
  // A mixed block halves to its average, rounded; a one-pixel detail stays as a tint.
  QImage mixed = canvas;
  mixed.setPixel(0, 0, qRgb(0, 0, 0));
  mixed.setPixel(1, 0, qRgb(255, 255, 255));
  mixed.setPixel(0, 1, qRgb(100, 0, 10));
  mixed.setPixel(1, 1, qRgb(101, 2, 11));
  mixed.setPixel(10, 10, qRgb(0, 0, 0));
  const QImage back = HalvePicture(mixed);
  EXPECT_EQ(back.pixel(0, 0), qRgb(114, 64, 69));
  const QRgb was = card.pixel(5, 5);
  EXPECT_EQ(back.pixel(5, 5), qRgb((3 * qRed(was) + 2) / 4, (3 * qGreen(was) + 2) / 4, (3 * qBlue(was) + 2) / 4));
}

class PicEditCanvas : public PicEditTest {};

TEST_F(PicEditCanvas, ShapeToolsDrawOnTheExpectedPixels) {
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
  struct Case {
    const char* what;
    int tool;
    QPointF from, to;
    Qt::KeyboardModifiers mods;
    std::vector<Pix> on, off;
  };
  // A 2-pixel outline on a grid line at v covers pixels v - 1 and v.
  const std::vector<Case> cases = {
      {"rectangle snapped to 24..48", 2, {20, 20}, {50, 45}, none,
       {{23, 30}, {24, 30}, {36, 23}, {36, 24}, {47, 36}, {48, 36}, {36, 48}},
       {{25, 30}, {36, 36}, {22, 30}, {49, 36}, {36, 49}, {50, 45}}},
      {"rectangle to 54 snaps up to 60", 2, {20, 20}, {54, 45}, none, {{59, 36}, {60, 36}}, {{48, 36}, {61, 36}}},
      {"rectangle to 53 stays at 48", 2, {20, 20}, {53, 45}, none, {{48, 36}}, {{59, 36}, {60, 36}}},
      {"filled rectangle", 3, {24, 24}, {48, 48}, none, {{23, 23}, {36, 36}, {48, 48}}, {{50, 36}, {36, 50}}},
      {"square to the right and down", 2, {24, 24}, {84, 48}, shift, {{48, 36}, {36, 48}}, {{60, 36}, {84, 48}, {72, 24}}},
      {"square up and left", 2, {60, 60}, {12, 36}, shift, {{36, 48}, {48, 36}, {60, 48}}, {{24, 48}, {12, 36}}},
      {"square up and right", 3, {60, 60}, {96, 36}, shift, {{72, 48}, {84, 36}}, {{90, 48}, {72, 62}}},
      {"square down and left", 3, {60, 60}, {24, 84}, shift, {{48, 72}, {36, 84}}, {{30, 72}, {48, 58}}},
      {"square with Ctrl", 2, {24, 24}, {84, 48}, Qt::ControlModifier, {{48, 36}}, {{60, 36}, {84, 47}}},
      {"square with Alt", 2, {24, 24}, {84, 48}, Qt::AltModifier, {{48, 36}}, {{60, 36}, {84, 47}}},
      {"ellipse outline", 4, {24, 24}, {72, 48}, none, {{23, 36}, {24, 36}, {48, 23}, {72, 36}, {48, 48}},
       {{48, 36}, {26, 26}, {70, 26}, {20, 36}}},
      {"filled ellipse", 5, {24, 24}, {72, 48}, none, {{48, 36}, {30, 36}, {48, 26}}, {{26, 26}, {70, 46}}},
      {"circle down and right", 4, {60, 60}, {96, 84}, shift, {{72, 59}, {72, 84}, {59, 72}, {84, 72}},
       {{72, 72}, {96, 84}, {90, 72}}},
      {"circle up and left", 5, {60, 60}, {24, 36}, shift, {{48, 48}, {48, 36}, {36, 48}}, {{48, 62}, {30, 48}}},
      {"circle up and right", 4, {60, 60}, {96, 36}, shift, {{72, 36}, {72, 59}}, {{72, 48}, {72, 62}}},
      {"circle down and left", 4, {60, 60}, {24, 84}, shift, {{48, 59}, {48, 84}}, {{48, 72}, {48, 86}}},
      {"circle with Ctrl", 4, {60, 60}, {96, 84}, Qt::ControlModifier, {{72, 84}}, {{72, 96}, {78, 90}}},
      {"radius 1 circle at the snapped press", 4, {22, 26}, {22, 26}, none, {{23, 23}, {24, 24}, {25, 24}, {22, 24}},
       {{26, 24}, {21, 24}, {24, 27}}},
      {"Shift release on the press row: a dot", 5, {24, 24}, {60, 24}, shift, {{23, 23}, {24, 24}},
       {{25, 24}, {22, 24}, {42, 24}, {60, 24}}},
      {"Shift release on the press column: a dot", 4, {24, 24}, {24, 60}, shift, {{23, 24}, {24, 23}},
       {{24, 26}, {24, 42}}},
  };
  WithEditor([&](picEdit& w) {
    for (const Case& c : cases) {
      Clear(w);
      w.ToolPic_Click(c.tool);
      Drag(w, c.from, c.to, c.mods);
      ExpectPixels(Canvas(w).image, c.on, c.off, kRed, c.what);
      EXPECT_FALSE(Canvas(w).boxShown) << c.what;
    }
  });
}

TEST_F(PicEditCanvas, PensAndLinesDrawOnTheExpectedPixels) {
  WithEditor([&](picEdit& w) {
    const QImage& img = Canvas(w).image;
    // The thin pen: a dot of width 2 on the press, one straight segment for a fast move.
    w.ToolPic_Click(0);
    Press(w, {10, 10});
    ExpectPixels(img, {{9, 9}, {10, 10}}, {{11, 10}, {8, 10}}, kRed, "thin dot");
    Release(w, {10, 10});
    Clear(w);
    Press(w, {5, 5});
    Move(w, {80, 80});
    Release(w, {80, 80});
    ExpectPixels(img, {{5, 5}, {40, 40}, {79, 79}}, {{40, 43}, {43, 40}, {80, 5}, {82, 82}}, kRed, "fast stroke");
    // Moves without a button draw nothing.
    Clear(w);
    Move(w, {100, 100}, Qt::NoButton);
    Move(w, {120, 100}, Qt::NoButton);
    ExpectPixels(img, {}, {{110, 100}, {100, 100}}, kRed, "hover");

    // The thick pen: width 8.
    Clear(w);
    w.ToolPic_Click(1);
    Press(w, {50, 50}, Qt::NoModifier, Qt::RightButton);  // any button draws
    Release(w, {50, 50}, Qt::NoModifier, Qt::RightButton);
    ExpectPixels(img, {{46, 50}, {53, 50}, {50, 46}, {50, 53}}, {{45, 50}, {54, 50}, {50, 54}}, kRed, "thick dot");
    // A stroke leaving the canvas is drawn up to the edge.
    Clear(w);
    Press(w, {300, 100});
    Move(w, {400, 100});
    Move(w, {400, -50});
    Release(w, {400, -50});
    ExpectPixels(img, {{310, 100}, {317, 100}}, {{310, 110}}, kRed, "leaving stroke");

    // The line tool with Shift: 0.32 rad rounds to 0, the end at (99.9, 24).
    Clear(w);
    w.ToolPic_Click(6);
    Drag(w, {24, 24}, {96, 48}, Qt::ShiftModifier);
    ExpectPixels(img, {{24, 23}, {60, 24}, {98, 23}, {100, 24}}, {{60, 36}, {96, 47}, {102, 24}, {60, 26}}, kRed,
                 "Shift line");
    Clear(w);
    Drag(w, {48, 48}, {50, 10}, Qt::ShiftModifier);  // straight up
    ExpectPixels(img, {{47, 30}, {48, 30}, {48, 13}}, {{50, 12}, {49, 30}, {48, 9}}, kRed, "line up");
    Clear(w);
    Drag(w, {48, 48}, {10, 46}, Qt::ShiftModifier);  // to the left
    ExpectPixels(img, {{30, 47}, {30, 48}, {13, 48}}, {{12, 44}, {30, 50}}, kRed, "line left");
    // The line ends where the preview ended, not at the release point.
    Clear(w);
    Press(w, {24, 24});
    Move(w, {96, 48});
    Release(w, {150, 150});
    ExpectPixels(img, {{60, 36}, {96, 48}}, {{120, 120}, {144, 144}, {100, 52}}, kRed, "line to the preview");
    EXPECT_FALSE(Canvas(w).lineShown);
    // A line dragged off the canvas is cut at its edge.
    Clear(w);
    Drag(w, {288, 120}, {400, 120});
    ExpectPixels(img, {{300, 120}, {317, 119}}, {{300, 123}}, kRed, "line off the canvas");
    // A rectangle dragged off the top-left corner.
    Clear(w);
    w.ToolPic_Click(2);
    Drag(w, {12, 12}, {-30, -30});
    ExpectPixels(img, {{5, 11}, {5, 12}, {11, 5}, {12, 5}}, {{5, 5}, {14, 5}}, kRed, "rectangle off the corner");
  });
}

TEST_F(PicEditCanvas, OverlaysFollowThePointerAndStayOffThePicture) {
  WithEditor([&](picEdit& w) {
    PicCanvas& c = Canvas(w);
    // The guides show for tools 2 to 6 only and follow the pointer to the grid.
    const struct {
      int tool;
      bool guided;
    } tools[] = {{0, false}, {1, false}, {2, true},  {3, true},  {4, true},
                 {5, true},  {6, true},  {7, false}, {9, false}, {11, false}};
    for (const auto [t, guided] : tools) {
      w.ToolPic_Click(t);
      EXPECT_EQ(c.guidesShown, guided) << t;
      Move(w, {29, 31}, Qt::NoButton);
      if (guided) { EXPECT_EQ(QPointF(c.vertX, c.horzY), QPointF(24, 36)) << t; }
      Move(w, {119, 5}, Qt::NoButton);
      if (guided) { EXPECT_EQ(QPointF(c.vertX, c.horzY), QPointF(120, 0)) << t; }
    }
    // The rubber band spans press and pointer, or the square towards the pointer with Shift.
    const struct {
      int tool;
      QPointF to;
      Qt::KeyboardModifiers mods;
      QRectF band;
      bool oval;
    } bands[] = {
        {2, {61, 47}, Qt::NoModifier, {24, 24, 36, 24}, false},    {3, {0, 13}, Qt::NoModifier, {0, 12, 24, 12}, false},
        {4, {61, 47}, Qt::ShiftModifier, {24, 24, 24, 24}, true}, {5, {0, 13}, Qt::ShiftModifier, {12, 12, 12, 12}, true},
    };
    for (auto b : bands) {
      w.ToolPic_Click(b.tool);
      Press(w, {25, 23});
      EXPECT_TRUE(c.boxShown);
      EXPECT_EQ(c.box, QRectF(24, 24, 0, 0));
      Move(w, b.to, Qt::LeftButton, b.mods);
      EXPECT_EQ(c.box, b.band) << b.tool;
      EXPECT_EQ(c.boxOval, b.oval) << b.tool;
      Release(w, {25, 23}, b.mods);  // back on the press point: nothing much drawn
    }
    // The line preview runs from the snapped press point to the (constrained) pointer.
    w.ToolPic_Click(6);
    Press(w, {23, 25});
    Move(w, {95, 49}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(c.lineShown);
    EXPECT_EQ(c.lineStart, QPointF(24, 24));
    EXPECT_NEAR(c.lineEnd.x(), 99.9, 0.05);
    EXPECT_NEAR(c.lineEnd.y(), 24, 0.05);
    // Overlays are painted on screen over the picture, never into it.
    Clear(w);
    w.ToolPic_Click(2);
    Press(w, {48, 48});
    Move(w, {120, 96});
    EXPECT_EQ(Canvas(w).image.pixelColor(48, 60), kWhite);
    EXPECT_EQ(Canvas(w).image.pixelColor(80, 96), kWhite);
    const QImage shown = Canvas(w).grab().toImage();
    int marked = 0;  // the band is on the screen: its dotted left side
    for (int y = 50; y < 94; ++y) marked += shown.pixelColor(At({48, double(y)})) != kWhite;
    EXPECT_GT(marked, 10);
    Release(w, {120, 96});
  });
}

TEST_F(PicEditCanvas, ToolsSetCursorWidthAndBorderAndColoursTheSquares) {
  const struct {
    int tool, width;
    QPoint hot;
  } tools[] = {{0, 2, {3, 28}},    {1, 8, {3, 28}},    {2, 2, {10, 10}}, {3, 2, {10, 10}}, {4, 2, {10, 10}},
               {5, 2, {10, 10}},   {6, 2, {10, 10}},   {7, 2, {4, 16}},  {9, 1, {4, 26}},  {11, 2, {5, 6}}};
  const QPoint places[] = {{8, 16}, {44, 16}, {8, 56}, {44, 56}, {8, 88}, {44, 88}, {8, 120}, {44, 120}, {}, {44, 160}, {}, {8, 160}};
  WithEditor([&](picEdit& w) {
    for (auto t : tools) {
      w.ToolPic_Click(t.tool);
      EXPECT_EQ(w.currentTool(), ToolAt(t.tool));
      EXPECT_EQ(Canvas(w).penWidth, t.width) << t.tool;
      const QCursor cur = Canvas(w).cursor();
      EXPECT_EQ(cur.hotSpot(), t.hot) << t.tool;
      // The drawing point of the cursor lies on its picture.
      const QImage pic = cur.pixmap().toImage();
      int opaque = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) opaque += qAlpha(pic.pixel(t.hot + QPoint(dx, dy))) > 0;
      EXPECT_GT(opaque, 0) << t.tool;
      EXPECT_EQ(ToolPic(w, t.tool)->pos(), places[t.tool]) << t.tool;
      EXPECT_EQ(Child<PicSquare>(&w, "backButCol", t.tool)->geometry(), ToolPic(w, t.tool)->geometry());
      for (int o : {0, 1, 2, 3, 4, 5, 6, 7, 9, 11}) EXPECT_EQ(ToolPic(w, o)->border(), o == t.tool ? 1 : 0);
    }
    // Each swatch in its place; the chosen one framed; the squares behind the tools take its colour.
    for (int i = 0; i < kSwatchCount; ++i) {
      const QPoint cell = SwatchCell(i);
      EXPECT_EQ(Swatch(w, i)->geometry(), QRect(88 + 24 * cell.x(), cell.y() == 1 ? 276 : 300, 24, 24)) << i;
      EXPECT_EQ(Swatch(w, i)->fill(), SwatchColour(i));
    }
    QTest::mouseClick(Swatch(w, 20), Qt::LeftButton);
    EXPECT_EQ(Canvas(w).penColour, kWhite);
    EXPECT_EQ(Canvas(w).fillColour, kWhite);
    for (int o : {0, 1, 2, 3, 4, 5, 6, 7, 9, 11}) EXPECT_EQ(Child<PicSquare>(&w, "backButCol", o)->fill(), kWhite);
    for (int i = 0; i < kSwatchCount; ++i) EXPECT_EQ(Swatch(w, i)->border(), i == 20 ? 1 : 0);
    // The tool pictures let the colour behind them show through.
    const QImage tool = ToolPic(w, 3)->grab().toImage();
    QTest::mouseClick(Swatch(w, 6), Qt::LeftButton);
    EXPECT_EQ(w.grab(QRect(44, 56, 32, 32)).toImage().pixelColor(16, 16), QColor(0, 192, 0));
    EXPECT_EQ(tool.size(), QSize(32, 32));
    // The hover frame moves onto the picture the mouse is over and shows the hand.
    w.ToolPic_MouseMove(5);
    EXPECT_EQ(Child<QWidget>(&w, "ShadowTop")->geometry(), QRect(43, 87, 35, 1));
    EXPECT_EQ(Child<QWidget>(&w, "ShadowLeft")->geometry(), QRect(43, 87, 1, 35));
    EXPECT_EQ(Child<QWidget>(&w, "ShadowBot")->geometry(), QRect(43, 121, 35, 1));
    EXPECT_EQ(Child<QWidget>(&w, "ShadowRight")->geometry(), QRect(77, 87, 1, 35));
    w.UndoBut_MouseMove();
    EXPECT_EQ(Child<QWidget>(&w, "ShadowBot")->geometry(), QRect(7, 233, 35, 1));
    EXPECT_EQ(ToolPic(w, 5)->cursor().pixmap().cacheKey(), w.Pic1.pixmap().cacheKey());
  });
}

TEST_F(PicEditCanvas, UndoBringsBackTheLastPress) {
  const QImage card = PatternPicture();
  const QImage opening = DoublePicture(card);
  WithEditor([&](picEdit& w) {
    PicSquare* undoBut = Child<PicSquare>(&w, "UndoBut");
    auto undo = [&] {
      QTest::mousePress(undoBut, Qt::LeftButton);
      EXPECT_EQ(undoBut->border(), 1);  // pressed look
      QTest::mouseRelease(undoBut, Qt::LeftButton);
      EXPECT_EQ(undoBut->border(), 0);
    };
    undo();  // right after opening: the picture as it came in
    EXPECT_EQ(Canvas(w).image, opening);
    w.ToolPic_Click(3);
    Drag(w, {24, 24}, {96, 96});
    const QImage firstRect = Canvas(w).image;
    Drag(w, {120, 24}, {200, 96});
    undo();
    EXPECT_EQ(Canvas(w).image, firstRect);
    undo();  // twice is as once
    EXPECT_EQ(Canvas(w).image, firstRect);
    // A press that draws nothing still takes the snapshot.
    Drag(w, {120, 24}, {200, 96});
    const QImage twoRects = Canvas(w).image;
    w.ToolPic_Click(6);
    Press(w, {-40, -40});
    Release(w, {-40, -40});
    w.ToolPic_Click(0);
    Drag(w, {10, 200}, {100, 200});
    undo();
    EXPECT_EQ(Canvas(w).image, twoRects);
  }, card);
}

TEST_F(PicEditCanvas, EachOpeningResetsAndOnlyOkCopiesBack) {
  const QImage card = PatternPicture();

  // First opening: the canvas is dead until a tool picture is clicked.
  OnPicEdit([&](picEdit& w) {
    EXPECT_EQ(w.windowTitle(), "Zorvane Image Editor");
    EXPECT_EQ(w.size(), QSize(545, 339));
    EXPECT_EQ(Canvas(w).geometry(), QRect(84, 16, 320, 242));
    EXPECT_EQ(Child<QWidget>(&w, "ShadowTop")->geometry(), QRect(7, 15, 35, 1));  // around tool picture 0
    const QImage before = Canvas(w).image;
    Drag(w, {20, 20}, {100, 100});
    EXPECT_EQ(Canvas(w).image, before);
    QTest::mouseClick(ToolPic(w, 0), Qt::LeftButton);  // the pen, already current
    Drag(w, {20, 20}, {100, 100});
    EXPECT_NE(Canvas(w).image, before);
    // Neither Enter nor Esc closes the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    w.ToolPic_Click(4);
    QTest::mouseClick(Swatch(w, 18), Qt::LeftButton);
    QTest::mouseClick(Child<PicButton>(&w, "NoBut"), Qt::LeftButton);
  });
  std::optional<QImage> answer = EditPicture(nullptr, card);
  EXPECT_EQ(picEdit::existing(), nullptr);  // Cancel unloads the window
  EXPECT_FALSE(answer);                     // and gives no picture back

  // The close box gives none either.
  OnPicEdit([&](picEdit& w) {
    w.ToolPic_Click(3);
    Drag(w, {0, 0}, {120, 120});
    w.close();
  });
  answer = EditPicture(nullptr, card);
  EXPECT_EQ(picEdit::existing(), nullptr);
  EXPECT_FALSE(answer);

  // OK at once gives the picture back byte for byte, and keeps the window.
  OnPicEdit([&](picEdit& w) {
    w.ToolPic_Click(5);
    QTest::mouseClick(Swatch(w, 18), Qt::LeftButton);
    QTest::mouseClick(Child<PicButton>(&w, "YesBut"), Qt::LeftButton);
  });
  const std::optional<QImage> first = EditPicture(nullptr, card);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, card);
  picEdit* kept = picEdit::existing();
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->undoPic.isNull());

  // The next opening is live at once and starts again from the pen, colour 0, the picture.
  OnPicEdit([&](picEdit& w) {
    EXPECT_EQ(&w, kept);
    EXPECT_EQ(w.currentTool(), PicTool::Pen);
    EXPECT_EQ(Canvas(w).penColour, kRed);
    EXPECT_EQ(Swatch(w, 0)->border(), 1);
    EXPECT_EQ(w.snapGrid(), 12);
    EXPECT_TRUE(w.showGuides());
    EXPECT_FALSE(Canvas(w).guidesShown);
    EXPECT_EQ(Canvas(w).image, DoublePicture(card));
    EXPECT_EQ(w.undoPic, DoublePicture(card));
    Clear(w);
    Press(w, {100, 100});  // a dot over a white block pair: a tint on the card
    Release(w, {100, 100});
    QTest::mouseClick(Child<PicButton>(&w, "YesBut"), Qt::LeftButton);
  });
  const std::optional<QImage> second = EditPicture(nullptr, *first);
  ASSERT_TRUE(second);
  // Pixels 99 and 100 of the canvas fall in two blocks: each holds one red pixel of four.
  const QRgb tint = qRgb((192 + 3 * 255 + 2) / 4, (3 * 255 + 2) / 4, (3 * 255 + 2) / 4);
  EXPECT_EQ(second->pixel(49, 49), tint);
  EXPECT_EQ(second->pixel(50, 50), tint);
  EXPECT_EQ(second->pixel(48, 48), qRgb(255, 255, 255));
}

int BlackPixels(QWidget* w) {
  const QImage img = w->grab().toImage();
  int black = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) black += img.pixelColor(x, y) == QColor(0, 0, 0);
  return black;
}

// A pupil draws a square on a card's picture from the main window.
class PicEditUser : public PicEditTest {
 protected:
  // Double-clicks card 1, clicks its picture, draws a square with Shift, OK,
  // and ends the card editor with OK (true) or Cancel (false).
  void DrawSquareOnCardOne(bool saveCard) {
    OnEditor([&, saveCard](editCard& ed) {
      OnPicEdit([](picEdit& w) {
        QTest::mouseClick(ToolPic(w, 3), Qt::LeftButton);
        QTest::mouseClick(Swatch(w, 18), Qt::LeftButton);
        Drag(w, {24, 24}, {84, 48}, Qt::ShiftModifier);
        QTest::mouseClick(Child<PicButton>(&w, "YesBut"), Qt::LeftButton);
      });
      QTest::mouseClick(Child<QWidget>(&ed, "Picture1"), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
      if (saveCard)
        ClickOn(ed, "ok_but");
      else
        ClickOn(ed, "cancel_but");
    });
    Form1* f = Form1::instance();
    f->show();
    QTest::mouseDClick(CardBox(f, 1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  }
};

TEST_F(PicEditUser, OkThenOkWritesTheSquareAtHalfSize) {
  OpenPets();
  const QString bmp = File(M.cardName(1) + ".bmp");
  const int blackBefore = BlackPixels(CardBox(Form1::instance(), 1));
  DrawSquareOnCardOne(true);
  const QImage saved(bmp);
  ASSERT_EQ(saved.size(), QSize(159, 120));
  // The filled square from (24, 24) to (48, 48) with its 2-pixel outline, halved.
  for (Pix p : std::vector<Pix>{{12, 12}, {18, 18}, {23, 23}, {12, 23}})
    EXPECT_EQ(saved.pixelColor(p.x, p.y), QColor(0, 0, 0)) << p.x << "," << p.y;
  for (Pix p : std::vector<Pix>{{25, 18}, {18, 25}, {30, 12}, {42, 24}})
    EXPECT_NE(saved.pixelColor(p.x, p.y), QColor(0, 0, 0)) << p.x << "," << p.y;
  // The card on the main window shows it too.
  EXPECT_GT(BlackPixels(CardBox(Form1::instance(), 1)), blackBefore + 20);
}

TEST_F(PicEditUser, CardEditorCancelWritesNothing) {
  OpenPets();
  const QString bmp = File(M.cardName(1) + ".bmp");
  const QByteArray before = ReadBytes(bmp);
  DrawSquareOnCardOne(false);
  EXPECT_EQ(ReadBytes(bmp), before);
}
