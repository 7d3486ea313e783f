// The picture editor's text, spray and fill tools, and pictures brought in by
// "Import Image..." or dropped on the canvas.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>
#include <vector>

#include "controls/hovertip.h"
#include "editing/picedit_support.h"
#include "platform/qt_platform.h"
#include "support/bitmap_bytes.h"

using namespace zv;
using namespace zvtest;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(192, 0, 0);

class PicToolsTest : public PicEditTest {};

// A press at a fractional canvas point.
void PressAt(picEdit& w, QPointF p) {
  const QPointF local = p + PicCanvas::origin();
  QMouseEvent e(QEvent::MouseButtonPress, local, Canvas(w).mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(&Canvas(w), &e);
  QMouseEvent r(QEvent::MouseButtonRelease, local, Canvas(w).mapToGlobal(local), Qt::LeftButton, Qt::NoButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(&Canvas(w), &r);
}

// Scripts one spray pattern: the dots (r1, r2) given, the rest on the first dot.
void Pattern(ScriptedPlatform* sp, std::vector<std::pair<double, double>> dots) {
  for (int k = 0; k < 30; ++k) {
    const auto d = dots[size_t(k) < dots.size() ? size_t(k) : 0];
    sp->randoms.push_back(d.first);
    sp->randoms.push_back(d.second);
  }
}

std::vector<QPoint> Coloured(const QImage& img, const QColor& c) {
  std::vector<QPoint> out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == c) out.push_back(QPoint(x, y));
  return out;
}

void Drop(QWidget* target, const QStringList& paths) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  mime.setUrls(urls);
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}

}  // namespace

TEST_F(PicToolsTest, TextBoxGrowsAndEnterPrintsIt) {
  WithEditor([&](picEdit& w) {
    QLineEdit* box = Child<QLineEdit>(&w, "Text1");
    const QFontMetrics fm(CanvasFont());
    w.ToolPic_Click(7);
    EXPECT_FALSE(box->isVisible());
    PressAt(w, {50, 60});
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->size(), QSize(102, fm.height()));
    EXPECT_EQ(box->pos(), QPoint(50, int(std::floor(60 - fm.height() / 2.0))) + PicCanvas::origin().toPoint());
    EXPECT_EQ(box->palette().color(QPalette::Text), kRed);

    // A short word leaves it 102 wide; a long one widens it by its text and "WW"; never narrower.
    QTest::keyClicks(box, "Hi");
    EXPECT_EQ(box->width(), 102);
    const QString longer = "Hello wonderful world";
    QTest::keyClicks(box, " wonderful world");
    box->setText("Hello wonderful world");
    EXPECT_EQ(box->width(), fm.horizontalAdvance(longer + "WW"));
    const int widest = box->width();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->width(), widest);

    // A second press moves the box and its text, printing nothing.
    const QImage before = Canvas(w).image;
    PressAt(w, {20, 150});
    EXPECT_EQ(box->text(), "Hello wonderful wor");
    EXPECT_EQ(box->pos(), QPoint(20, int(std::floor(150 - box->height() / 2.0))) + PicCanvas::origin().toPoint());
    EXPECT_EQ(Canvas(w).image, before);

    // The 65th character is refused.
    box->clear();
    QTest::keyClicks(box, QString(70, QLatin1Char('x')));
    EXPECT_EQ(box->text().size(), 64);

    // Enter prints at the box's corner + 2, in the colour current at Enter.
    box->setText("Zorvane A1");
    QTest::mouseClick(Swatch(w, 10), Qt::LeftButton);
    EXPECT_EQ(box->palette().color(QPalette::Text), SwatchColour(10));
    const QPoint corner = box->pos() - PicCanvas::origin().toPoint();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(box->text().isEmpty());
    QImage expected = before;
    {
      QPainter p(&expected);
      p.setFont(CanvasFont());
      p.setPen(SwatchColour(10));
      p.drawText(QRect(corner + QPoint(2, 2), QSize(1000, 500)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                 "Zorvane A1");
    }
    EXPECT_EQ(Canvas(w).image, expected);
    EXPECT_GT(Coloured(Canvas(w).image, SwatchColour(10)).size(), 50u);
    EXPECT_TRUE(w.isVisible());  // Enter is no shortcut for OK

    // An empty Enter prints nothing; the next press opens an empty 102-wide box.
    PressAt(w, {200, 100});
    EXPECT_EQ(box->width(), 102);
    const QImage printed = Canvas(w).image;
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(Canvas(w).image, printed);
    // Choosing the text tool empties the box.
    PressAt(w, {200, 100});
    QTest::keyClicks(box, "abc");
    w.ToolPic_Click(7);
    EXPECT_TRUE(box->text().isEmpty());
  });
}

TEST_F(PicToolsTest, SprayStampsThePatternItWasGiven) {
  WithEditor([&](picEdit& w) {
    // Dots cut to whole pixels 8..23 of the brush: (0, 0) -> 8, 0.999 -> 23, 0.06 * 16 + 8 = 8.96 -> 8.
    Pattern(sp, {{0.0, 0.0}, {0.999, 0.999}, {0.5, 0.25}, {0.06, 0.7}});
    w.ToolPic_Click(11);
    EXPECT_EQ(Canvas(w).penWidth, 2);
    Pattern(sp, {{0.5, 0.5}});  // the pattern the press builds for the next one
    PressAt(w, {100, 100});
    // brush (i, j) lands on canvas (100 - 16 + i, 100 - 16 + j)
    std::vector<QPoint> dots = {{92, 92}, {107, 107}, {100, 96}, {92, 103}};
    auto sorted = [](std::vector<QPoint> v) {
      std::sort(v.begin(), v.end(), [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
      return v;
    };
    EXPECT_EQ(Coloured(Canvas(w).image, kRed), sorted(dots));

    // The next press stamps the new pattern, at the centre rounded half to even.
    Clear(w);
    Pattern(sp, {{0.0, 0.0}});
    PressAt(w, {10.5, 20.5});  // -> (10, 20)
    EXPECT_EQ(Coloured(Canvas(w).image, kRed), std::vector<QPoint>({{10, 20}}));
    Clear(w);
    Pattern(sp, {{0.5, 0.5}});
    PressAt(w, {11.5, 21.5});  // -> (12, 22): the (0, 0) pattern puts its dot at -8
    EXPECT_EQ(Coloured(Canvas(w).image, kRed), std::vector<QPoint>({{4, 14}}));

    // The press stamps the pattern built before it and builds the one that
    // every move of its drag stamps; a move without a button stamps nothing.
    Clear(w);
    Pattern(sp, {{0.25, 0.5}});
    Press(w, {3, 5});  // pattern (0.5, 0.5): the dot at +0
    Move(w, {40, 5});  // pattern (0.25, 0.5): the dot at -4, 0
    Move(w, {60, 5});
    Move(w, {80, 5}, Qt::NoButton);
    Release(w, {80, 5});
    EXPECT_EQ(Coloured(Canvas(w).image, kRed), std::vector<QPoint>({{3, 5}, {36, 5}, {56, 5}}));
    // A stamp at (3, 5) is clipped at the edges.
    Clear(w);
    Pattern(sp, {{0.0, 0.0}, {0.999, 0.999}});
    w.ToolPic_Click(11);  // choosing the spray again builds a new brush
    Pattern(sp, {{0.0, 0.0}});
    Press(w, {3, 5});
    Release(w, {3, 5});
    EXPECT_EQ(Coloured(Canvas(w).image, kRed), std::vector<QPoint>({{10, 12}}));  // (-5, -3) is dropped

    // A colour change rebuilds the brush only while the spray is chosen.
    sp->randoms.clear();
    Pattern(sp, {{0.25, 0.25}});
    QTest::mouseClick(Swatch(w, 6), Qt::LeftButton);
    EXPECT_TRUE(sp->randoms.empty());
    EXPECT_EQ(w.brush.pixelColor(12, 12), SwatchColour(6));
    w.ToolPic_Click(0);
    Pattern(sp, {{0.75, 0.75}});
    QTest::mouseClick(Swatch(w, 1), Qt::LeftButton);
    EXPECT_EQ(sp->randoms.size(), 60u);
    EXPECT_EQ(w.brush.pixelColor(12, 12), SwatchColour(6));

    // Spraying white changes nothing.
    w.ToolPic_Click(11);
    QTest::mouseClick(Swatch(w, 20), Qt::LeftButton);
    Canvas(w).image.fill(QColor(10, 20, 30));
    const QImage dark = Canvas(w).image;
    Press(w, {60, 60});
    Move(w, {90, 90});
    Release(w, {90, 90});
    EXPECT_EQ(Canvas(w).image, dark);
  });
}

TEST_F(PicToolsTest, FillPaintsTheConnectedAreaOnly) {
  WithEditor([&](picEdit& w) {
    QImage& img = Canvas(w).image;
    // A closed pen outline fills inside only.
    w.ToolPic_Click(0);
    Press(w, {20, 20});
    Move(w, {80, 20});
    Move(w, {80, 80});
    Move(w, {20, 80});
    Move(w, {20, 20});
    Release(w, {20, 20});
    QTest::mouseClick(Swatch(w, 10), Qt::LeftButton);
    w.ToolPic_Click(9);
    EXPECT_EQ(Canvas(w).penWidth, 1);
    const QColor blue = SwatchColour(10);
    Press(w, {50, 50});
    Release(w, {50, 50});
    EXPECT_EQ(img.pixelColor(50, 50), blue);
    EXPECT_EQ(img.pixelColor(21, 21), blue);
    EXPECT_EQ(img.pixelColor(20, 50), kRed);  // the outline keeps its colour
    EXPECT_EQ(img.pixelColor(10, 50), kWhite);
    EXPECT_EQ(img.pixelColor(200, 200), kWhite);

    // A one-pixel gap in the outline lets the fill out.
    Clear(w);
    for (int i = 10; i <= 40; ++i)
      for (QPoint p : {QPoint(i, 10), QPoint(i, 40), QPoint(10, i), QPoint(40, i)}) img.setPixelColor(p, Qt::black);
    img.setPixelColor(40, 25, Qt::white);
    Press(w, {25, 25});
    Release(w, {25, 25});
    EXPECT_EQ(img.pixelColor(300, 200), blue);
    EXPECT_EQ(img.pixelColor(40, 10), QColor(Qt::black));

    // A one-pixel diagonal holds it: only sides count as neighbours.
    Clear(w);
    for (int i = 0; i < 60; ++i) img.setPixelColor(i, 59 - i, Qt::black);
    Press(w, {5, 5});
    Release(w, {5, 5});
    EXPECT_EQ(img.pixelColor(0, 0), blue);
    EXPECT_EQ(img.pixelColor(29, 29), blue);
    EXPECT_EQ(img.pixelColor(31, 31), kWhite);
    EXPECT_EQ(img.pixelColor(200, 200), kWhite);

    // The same colour, and a press outside, change nothing.
    const QImage same = img;
    Press(w, {0, 0});
    Release(w, {0, 0});
    EXPECT_EQ(img, same);
    QImage outside = img;
    EXPECT_FALSE(FloodFill(outside, -1, 5, qRgb(1, 2, 3)));
    EXPECT_FALSE(FloodFill(outside, 318, 5, qRgb(1, 2, 3)));
    EXPECT_EQ(outside, same);

    // The whole empty canvas fills.
    Clear(w);
    Press(w, {317, 239});
    Release(w, {317, 239});
    EXPECT_EQ(Coloured(img, blue).size(), size_t(318 * 240));
  });
}

// A picture of four coloured quarters, saved in each format (the metafile by
// our own writer of one: four rectangles and a bitmap-free header).
QString FourQuarters(const QString& path, const char* format) {
  if (QByteArray(format) == "wmf") {
    QByteArray f;
    auto put16 = [&f](int v) { f.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto put32 = [&](quint32 v) { put16(int(v & 0xFFFF)), put16(int(v >> 16)); };
    QByteArray body;
    auto rec = [&body](int fn, std::vector<int> params) {
      QByteArray r;
      auto p16 = [&r](int v) { r.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
      p16(int(3 + params.size()));
      p16(0);
      p16(fn);
      for (int v : params) p16(v);
      body += r;
    };
    rec(0x020C, {100, 100});
    rec(0x02FA, {5, 0, 0, 0, 0});  // no pen
    rec(0x012D, {0});
    const int colours[4][2] = {{0x00FF, 0}, {0xFF00, 0}, {0, 0xFF}, {0xFFFF, 0}};  // red, green, blue, yellow
    const int rects[4][4] = {{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 50, 50, 100}, {50, 50, 100, 100}};
    for (int k = 0; k < 4; ++k) {
      rec(0x02FC, {0, colours[k][0], colours[k][1], 0});
      rec(0x012D, {1});
      rec(0x041B, {rects[k][3], rects[k][2], rects[k][1], rects[k][0]});
      rec(0x01F0, {1});
    }
    rec(0x0000, {});
    put16(1), put16(9), put16(0x0300);
    put32(quint32((18 + body.size()) / 2));
    put16(4), put32(8), put16(0);
    WriteBytes(path, f + body);
    return path;
  }
  QImage img(100, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      img.setPixel(x, y, y < 50 ? (x < 50 ? qRgb(255, 0, 0) : qRgb(0, 255, 0)) : (x < 50 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
  if (QByteArray(format) == "gif")
    WriteBytes(path, GifOf(img));  // Qt writes no GIF
  else
    img.save(path, format);
  return path;
}

bool Near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60;
}

TEST_F(PicToolsTest, ImportFillsTheCanvasAndKeepsTheChosenFile) {
  QStringList files;
  for (const char* format : {"bmp", "gif", "jpg", "png", "wmf"})
    files << FourQuarters(tempPath(QStringLiteral("four.") + QString::fromLatin1(format).toUpper()), format);
  WithEditor([&](picEdit& w) {
    const QImage& img = Canvas(w).image;
    for (const QString& file : files) {
      Clear(w);
      sp->openFileAnswers.push_back(file);
      QTest::mouseClick(Child<PicButton>(&w, "BtnImport"), Qt::LeftButton);
      const std::string what = file.toStdString();
      EXPECT_TRUE(Near(img.pixelColor(0, 0), QColor(255, 0, 0))) << what;
      EXPECT_TRUE(Near(img.pixelColor(317, 0), QColor(0, 255, 0))) << what;
      EXPECT_TRUE(Near(img.pixelColor(0, 239), QColor(0, 0, 255))) << what;
      EXPECT_TRUE(Near(img.pixelColor(317, 239), QColor(255, 255, 0))) << what;
      EXPECT_TRUE(Near(img.pixelColor(150, 110), QColor(255, 0, 0))) << what;
      EXPECT_TRUE(Near(img.pixelColor(168, 130), QColor(255, 255, 0))) << what;
    }
    // The dialog: its title, one filter for every letter case, the Pictures
    // folder (home without one), the last file chosen.
    ASSERT_EQ(sp->openFileRequests.size(), 5);
    const OpenFileRequest& r = sp->openFileRequests.last();
    EXPECT_EQ(r.title, "Import Image");
    EXPECT_TRUE(r.filter.startsWith("All Supported Images ("));
    EXPECT_TRUE(r.imagePreview);
    EXPECT_EQ(r.startFolder, QDir::homePath());
    EXPECT_EQ(r.selectFile, files[3]);
    EXPECT_TRUE(sp->openFileRequests.first().selectFile.isEmpty());
    QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(r.filter.section('(', 1).section(' ', 0, 0)));
    EXPECT_TRUE(pattern.match("A.BmP").hasMatch());

    // The button's tip, taken down over the window's background.
    w.BtnImport_MouseMove();
    EXPECT_TRUE(Child<HoverTip>(&w, "TTP1")->isShown());
    EXPECT_EQ(Child<HoverTip>(&w, "TTP1")->text(), "Click here to import external images into Zorvane");
    QTest::mouseMove(&w, QPoint(300, 5));
    EXPECT_FALSE(Child<HoverTip>(&w, "TTP1")->isShown());

    // A cancelled chooser changes nothing.
    Clear(w);
    const QImage before = img;
    QTest::mouseClick(Child<PicButton>(&w, "BtnImport"), Qt::LeftButton);
    EXPECT_EQ(img, before);
    EXPECT_EQ(sp->openFileRequests.last().selectFile, files[4]);
    EXPECT_TRUE(sp->messages.isEmpty());
  });
  // The Pictures folder, when there is one.
  QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
  EXPECT_EQ(ImportRequest({}).startFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
  QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)).removeRecursively();
}

TEST_F(PicToolsTest, FailedImportsAndDropsLeaveTheCanvasAndSaySo) {
  const QString good = FourQuarters(tempPath("four.png"), "png");
  const QString text = tempPath("words.jpg");
  WriteBytes(text, "not a picture at all");
  const QString cutWmf = tempPath("cut.wmf");
  WriteBytes(cutWmf, ReadBytes(FourQuarters(tempPath("whole.wmf"), "wmf")).left(50));
  // A bitmap whose header says 6000 x 6000: too large to decode whole.
  const QString huge = tempPath("huge.bmp");
  QImage(1, 1, QImage::Format_RGB32).save(huge, "BMP");
  QByteArray header = ReadBytes(huge);
  for (int at : {18, 22}) header[at] = char(6000 & 0xFF), header[at + 1] = char(6000 >> 8);
  WriteBytes(huge, header);
  const struct {
    QString file;
    const char* message;
  } cases[] = {
      {text, "Sorry. This file can't be opened."},
      {cutWmf, "The picture file is cut short."},
      {tempPath("missing.png"), "Sorry. This file can't be opened."},
      {huge, "This picture is too large to be opened."},
  };
  WithEditor([&](picEdit& w) {
    w.ToolPic_Click(0);
    Drag(w, {10, 10}, {100, 100});
    const QImage drawn = Canvas(w).image;
    int k = 0;
    for (const auto& c : cases) {
      const QString& bad = c.file;
      sp->openFileAnswers.push_back(bad);
      QTest::mouseClick(Child<PicButton>(&w, "BtnImport"), Qt::LeftButton);
      EXPECT_EQ(Canvas(w).image, drawn) << bad.toStdString();
      ASSERT_EQ(sp->messages.size(), k + 1);
      EXPECT_EQ(sp->messages.last().text, c.message);
      Drop(&Canvas(w), {bad, good});
      EXPECT_EQ(Canvas(w).image, drawn) << bad.toStdString();
      k += 2;
      ASSERT_EQ(sp->messages.size(), k);
      EXPECT_EQ(sp->messages.last().text, c.message);
      EXPECT_EQ(sp->messages.last().title, "Error");
      EXPECT_EQ(sp->messages.last().icon, MsgIcon::Critical);
      EXPECT_EQ(sp->beeps, k);
    }
    // Of three dropped files the first alone counts.
    const QString blue = tempPath("blue.bmp");
    QImage b(10, 10, QImage::Format_RGB32);
    b.fill(Qt::blue);
    b.save(blue);
    Drop(&Canvas(w), {good, blue, text});
    EXPECT_EQ(Canvas(w).image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(sp->messages.size(), k);
  });
}

// A bitmap of 66 bytes, 1 bit a pixel, 15113 x 2304: what reaches the canvas
// is made small while it is read, so that its full size is never converted.
TEST_F(PicToolsTest, AHugeBitmapOfOneBitIsImportedAndDroppedSmall) {
  const QString path = tempPath("wide.bmp");
  QImage(8, 1, QImage::Format_Mono).save(path, "BMP");
  QByteArray bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 66);
  for (auto [at, v] : {std::pair{18, 15113}, {22, 2304}}) bytes[at] = char(v & 0xFF), bytes[at + 1] = char(v >> 8);
  WriteBytes(path, bytes);
  WithEditor([&](picEdit& w) {
    w.ToolPic_Click(0);
    sp->openFileAnswers.push_back(path);
    QTest::mouseClick(Child<PicButton>(&w, "BtnImport"), Qt::LeftButton);
    EXPECT_EQ(w.OLEStretcher.height(), 2 * kCanvasHeight);
    EXPECT_NEAR(w.OLEStretcher.width(), 15113.0 * 2 * kCanvasHeight / 2304, 1.0);
    EXPECT_EQ(Canvas(w).image, StretchOverCanvas(w.OLEStretcher));
    w.OLEStretcher = QImage();
    Drop(&Canvas(w), {path});
    EXPECT_EQ(w.OLEStretcher.height(), 2 * kCanvasHeight);
    EXPECT_TRUE(sp->messages.isEmpty());
  });
}

// A top-down bitmap, as some programs write them: its height a negative
// number, its first row the top one. Imported, dropped and shown in the
// chooser's preview pane, the right way up.
TEST_F(PicToolsTest, ATopDownBitmapIsImportedDroppedAndPreviewedTheRightWayUp) {
  const QRgb quarters[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 0)}};
  QByteArray rows;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const QRgb c = quarters[y >= 50][x >= 50];
      rows.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
    }
  const QString path = tempPath("top-down.bmp");
  WriteBytes(path, Bmp(100, -100, 24, 0, {}, rows, 0));
  ASSERT_EQ(QImage(path).pixel(0, 0), quarters[0][0]) << "Qt's own reader takes the file the right way up";

  WithEditor([&](picEdit& w) {
    w.ToolPic_Click(0);  // the canvas takes drops once a tool is chosen
    const QImage& img = Canvas(w).image;
    for (const bool dropped : {false, true}) {
      Clear(w);
      if (dropped) {
        Drop(&Canvas(w), {path});
      } else {
        sp->openFileAnswers.push_back(path);
        QTest::mouseClick(Child<PicButton>(&w, "BtnImport"), Qt::LeftButton);
      }
      const char* how = dropped ? "dropped" : "imported";
      EXPECT_TRUE(Near(img.pixelColor(2, 2), QColor(quarters[0][0]))) << how;
      EXPECT_TRUE(Near(img.pixelColor(317, 2), QColor(quarters[0][1]))) << how;
      EXPECT_TRUE(Near(img.pixelColor(2, 239), QColor(quarters[1][0]))) << how;
      EXPECT_TRUE(Near(img.pixelColor(317, 239), QColor(quarters[1][1]))) << how;
    }
    EXPECT_TRUE(sp->messages.isEmpty()) << sp->messages.value(0).text.toStdString();
  });

  // The real chooser, opened on the file: its preview pane shows the picture.
  QImage shown;
  QString said;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    auto* preview = dlg->findChild<QLabel*>(QStringLiteral("preview"));
    ASSERT_NE(preview, nullptr);
    shown = preview->pixmap().toImage();
    said = preview->text();
    dlg->reject();
  });
  QtPlatform real;
  EXPECT_TRUE(real.chooseOpenFile(ImportRequest(path)).isEmpty());
  ASSERT_FALSE(shown.isNull()) << said.toStdString();
  EXPECT_TRUE(Near(shown.pixelColor(3, 3), QColor(quarters[0][0])));
  EXPECT_TRUE(Near(shown.pixelColor(3, shown.height() - 4), QColor(quarters[1][0])));
  EXPECT_TRUE(Near(shown.pixelColor(shown.width() - 4, shown.height() - 4), QColor(quarters[1][1])));
}

TEST_F(PicToolsTest, ImportsAndDropsCanBeUndone) {
  const QString good = FourQuarters(tempPath("four.bmp"), "bmp");
  const QImage card = PatternPicture();
  const QImage opening = DoublePicture(card);
  WithEditor([&](picEdit& w) {
    PicSquare* undoBut = Child<PicSquare>(&w, "UndoBut");
    auto undo = [&] {
      QTest::mousePress(undoBut, Qt::LeftButton);
      QTest::mouseRelease(undoBut, Qt::LeftButton);
    };
    const QImage& img = Canvas(w).image;
    // Opening, importing, Undo: the picture as it came in.
    sp->openFileAnswers.push_back(good);
    QTest::mouseClick(Child<PicButton>(&w, "BtnImport"), Qt::LeftButton);
    EXPECT_NE(img, opening);
    undo();
    EXPECT_EQ(img, opening);
    // A stroke, then an import, then Undo: the stroke stays.
    w.ToolPic_Click(1);
    Drag(w, {10, 10}, {200, 200});
    const QImage stroked = img;
    sp->openFileAnswers.push_back(good);
    QTest::mouseClick(Child<PicButton>(&w, "BtnImport"), Qt::LeftButton);
    undo();
    EXPECT_EQ(img, stroked);
    // A drop, then Undo.
    Drop(&Canvas(w), {good});
    EXPECT_EQ(img.pixelColor(317, 239), QColor(255, 255, 0));
    undo();
    EXPECT_EQ(img, stroked);
    EXPECT_EQ(w.OLEStretcher.size(), QSize(100, 100));
  }, card);
}
