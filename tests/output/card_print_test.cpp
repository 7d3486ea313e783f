// One card on paper: its picture in a frame, a row per field, a frame that
// grows with the rows; cards without a picture print their rows.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "output/printing.h"
#include "output/screenprint.h"
#include "print_support.h"

using namespace zvtest;
using zv::M;

namespace {
// Fixture over PrintTest: each test builds a one-card database in a temporary folder, prints card
// 1 and reads back the PDF of the last print job.
class CardPrintTest : public PrintTest {
 protected:
  // Card 1 of a database folder with `fields` fields named F1.., values V1..,
  // and a picture file unless `picture` is empty.
  void MakeCard(int fields, const QByteArray& picture) {
    // The folder is set and created before any card data or picture file is written into it.
    M.setDbPath(tempPath(QStringLiteral("db")));
    QDir().mkpath(M.dbPath());
    M.setNumCards(1);
    M.setNumFields(fields);
    M.setCardName(1, QStringLiteral("CARDONE1"));
    // Fields are numbered from 1, so with fields = 3 the card holds the pairs F1/V1, F2/V2 and
    // F3/V3.
    for (int f = 1; f <= fields; ++f) {
      M.setFieldName(f, QStringLiteral("F%1").arg(f));
      M.setCardData(1, f, QStringLiteral("V%1").arg(f));
    }
    const QString file = zv::CardFilePath(1, QStringLiteral(".bmp"));
    // A picture left by an earlier call in the same test is removed first, so an empty `picture`
    // really leaves card 1 without a picture file.
    QFile::remove(file);
    if (!picture.isEmpty()) WriteBytes(file, picture);
  }
  static QByteArray Bmp() {
    // The picture is 159 by 120 pixels in one flat colour, saved as BMP into memory; these bytes
    // are what MakeCard writes as the card's picture.
    QImage pic(159, 120, QImage::Format_RGB32);
    pic.fill(QColor(90, 160, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pic.save(&buffer, "BMP");
    return bytes;
  }
  // The top (points) of each word of the page by its text.
  static QMap<QString, QRectF> Boxes(const QString& pdf) {
    QMap<QString, QRectF> boxes;
    // Words with the same text overwrite each other, so each key keeps the box of the last such
    // word; the tests give every field name and value its own text to avoid that.
    for (const PdfWord& w : PdfWords(pdf)) boxes.insert(w.text, w.box);
    return boxes;
  }
};
}  // namespace

TEST_F(CardPrintTest, TwelveRowsAtOneAndAHalfRowsWithEmptyValuesKeepingTheirRow) {
  MakeCard(12, Bmp());
  // Field 5 is emptied after the card is made, so its row must still be laid out with a name but
  // no value word.
  M.setCardData(1, 5, QString());
  const zv::PrintPageSetup s = zv::PrintCards(1);
  const QString pdf = LastJob();
  EXPECT_EQ(PdfPages(pdf), 1);
  const QSizeF paper = PdfPageSize(pdf);
  EXPECT_LT(paper.width(), paper.height()) << "portrait";
  EXPECT_EQ(PdfImageCount(pdf), 1);
  const auto boxes = Boxes(pdf);
  EXPECT_FALSE(boxes.contains(QStringLiteral("V5")));
  // The step is the distance from one row's top to the next; divided by a row's text height it
  // must be about 1.5.
  const double step = boxes[QStringLiteral("F2")].top() - boxes[QStringLiteral("F1")].top();
  EXPECT_NEAR(step / boxes[QStringLiteral("F1")].height(), 1.5, 0.25);
  for (int f = 1; f <= 12; ++f) {
    SCOPED_TRACE(f);
    const QRectF name = boxes[QStringLiteral("F%1").arg(f)];
    // Every name lies a whole number of steps below F1, e.g. F12 eleven steps down, which holds
    // only if the empty row 5 keeps its place.
    EXPECT_NEAR(name.top() - boxes[QStringLiteral("F1")].top(), (f - 1) * step, 0.5);
    EXPECT_NEAR(name.left(), PageX(s.printMargin), 1);
    // Row 5 has no value word to check, and looking it up would return an empty box.
    if (f == 5) continue;
    const QRectF value = boxes[QStringLiteral("V%1").arg(f)];
    EXPECT_NEAR(value.top(), name.top(), 0.5);
    // Values start an eighth of the print width to the right of the names' margin.
    EXPECT_NEAR(value.left(), PageX(s.printMargin + s.printWidth / 8), 1);
  }
}

TEST_F(CardPrintTest, ThePageFrameGrowsWithTheRowsAndStaysOnThePage) {
  // The frame's bottom pixel row for 3 fields and then for 12, compared once both prints are done.
  int bottoms[2] = {0, 0};
  int i = 0;
  for (int fields : {3, 12}) {
    MakeCard(fields, Bmp());
    const zv::PrintPageSetup s = zv::PrintCards(1);
    const QString pdf = LastJob();
    // At 36 dots per inch one pixel covers two points (px = 0.5), so a 2-pixel tolerance allows
    // about 4 points.
    const int dpi = 36;
    const QRect ink = InkBox(PdfRender(pdf, dpi));
    const QSizeF paper = PdfPageSize(pdf);
    const double px = dpi / 72.0;
    EXPECT_GT(ink.left(), 0);
    EXPECT_LT(ink.right(), paper.width() * px - 1) << "the frame's right side is on the page";
    // The gap left of the ink must equal the gap from the ink's right edge to the last pixel
    // column, within 2 pixels.
    EXPECT_NEAR(ink.left(), paper.width() * px - 1 - ink.right(), 2) << "equal side margins";
    const auto boxes = Boxes(pdf);
    // The frame's bottom lies a quarter margin below the top of the last row.
    const double lastTop = boxes[QStringLiteral("F%1").arg(fields)].top();
    // Dividing by 20 brings the setup's margin to points; e.g. a margin of 1440 gives 72 points, a
    // quarter of that is 18 points, which is 9 pixels at this resolution.
    EXPECT_NEAR(ink.bottom(), (lastTop + 0.25 * s.printMargin / 20.0) * px, 2);
    bottoms[i++] = ink.bottom();
  }
  // Twelve rows must push the frame's bottom lower than three rows do.
  EXPECT_GT(bottoms[1], bottoms[0]);
}

TEST_F(CardPrintTest, ACardWithoutAPicturePrintsItsRows) {
  struct Case {
    const char* name;
    int cardSize;
    bool file;
  };
  // Card size 2 with a picture file present, and card size 0 with no picture file: both must print
  // text only.
  const Case cases[] = {{"Text Only database", 2, true}, {"picture file missing", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeCard(3, c.file ? Bmp() : QByteArray());
    M.setCardSize(c.cardSize);
    const zv::PrintPageSetup s = zv::PrintCards(1);
    // Neither way of lacking a picture may raise a message.
    EXPECT_TRUE(sp->messages.isEmpty());
    const QString pdf = LastJob();
    EXPECT_EQ(PdfImageCount(pdf), 0);
    // The texts come out name then value, row by row, and nothing else is printed.
    EXPECT_EQ(PdfTexts(pdf), (QStringList{"F1", "V1", "F2", "V2", "F3", "V3"}));
    // The first row lies a row and a half below the top margin.
    const auto boxes = Boxes(pdf);
    // The 3-point tolerance absorbs rounding between the text box and the margin's conversion.
    EXPECT_NEAR(boxes[QStringLiteral("F1")].top(), PageX(s.printMargin) +
                                                        1.5 * boxes[QStringLiteral("F1")].height(), 3);
  }
}

TEST_F(CardPrintTest, AnUnreadablePictureOrAMissingPrinterStopsThePrintWithTheMessage) {
  struct Case {
    const char* name;
    QByteArray picture;
    bool printer;
    // Left false by the first and third cases, which name only three members.
    bool link = false;  // the picture file a link to the picture
  };
  const Case cases[] = {{"picture file that is not a picture", "not a picture", true},
                        {"picture file that is a link (not followed)", Bmp(), true, true},
                        {"no printer installed", Bmp(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sp->messages.clear();
    // An empty print folder is how the no-printer case is set up; the other cases print into the
    // temporary folder.
    sp->printFolder = c.printer ? tempPath() : QString();
    // In the link case the card gets no picture file of its own; the link made next takes that
    // path.
    MakeCard(3, c.link ? QByteArray() : c.picture);
    if (c.link) {
      WriteBytes(tempPath(QStringLiteral("elsewhere.bmp")), c.picture);
      // The card's picture path becomes a link to a valid BMP elsewhere, yet the print must still
      // stop with the message.
      Link(tempPath(QStringLiteral("elsewhere.bmp")), zv::CardFilePath(1, QStringLiteral(".bmp")));
    }
    zv::PrintCards(1);
    // Any busy cursor set for the print must be gone after the failure as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // ASSERT stops the case before the message list is indexed when it is empty.
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text, QStringLiteral("Make sure your printer is ready !"));
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Printer Problem"));
  }
}

TEST_F(PrintTest, APictureKeepsItsProportionAndFitsThePage) {
  // A 4:3 picture, one eight times wider than high, and one three times higher than wide.
  const QSize sizes[] = {{640, 480}, {1600, 200}, {300, 900}};
  for (const QSize& size : sizes) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const zv::PrintPageSetup s =
        zv::PrintPicture(QSizeF(size), [&](zv::PrintJob& job, const QRectF& twips) { job.drawImage(twips, picture); });
    const QString pdf = LastJob();
    EXPECT_EQ(PdfPages(pdf), 1);
    const int dpi = 36;
    const double px = dpi / 72.0;
    const QSizeF paper = PdfPageSize(pdf);
    EXPECT_GT(paper.width(), paper.height()) << "landscape";
    const QRect ink = InkBox(PdfRender(pdf, dpi));
    // The ink must start at the margin on the top and left and stay inside the margin on the right
    // and bottom.
    const double margin = PageX(s.printMargin) * px;
    EXPECT_NEAR(ink.left(), margin, 2);
    EXPECT_NEAR(ink.top(), margin, 2);
    EXPECT_LE(ink.right(), paper.width() * px - margin + 1);
    EXPECT_LE(ink.bottom(), paper.height() * px - margin + 1);
    // The tolerance is 3% of the aspect itself: 0.24 for 1600 x 200 (aspect 8), 0.01 for 300 x
    // 900.
    EXPECT_NEAR(double(ink.width()) / ink.height(), double(size.width()) / size.height(),
                0.03 * size.width() / size.height());
  }
}

TEST_F(CardPrintTest, ALongValuePrintsAsFarAsThePaperShowsIt) {
  // Letters that do not repeat soon: a longer text printed makes a longer file.
  QString letters;
  // Seeded with 1, each step multiplies and adds in 32-bit arithmetic that wraps; the bits from 16
  // upward pick one of 26 lower-case letters, so every run gets the same letters.
  quint32 x = 1;
  for (int i = 0; i < 85000; ++i) {
    x = x * 1103515245u + 12345u;
    letters += QChar(u'a' + (x >> 16) % 26);
  }
  qint64 bytes[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    // A card without a picture file at Text Only size, whose field 2 then gets the whole 85000
    // letters or their first 10000.
    MakeCard(3, QByteArray());
    M.setCardSize(2);
    M.setCardData(1, 2, i == 0 ? letters : letters.left(10000));
    zv::PrintCards(1);
    ASSERT_TRUE(sp->messages.isEmpty());
    const QString pdf = LastJob();
    bytes[i] = QFileInfo(pdf).size();
    // The value runs on to the paper's right edge.
    double right = 0;
    // Only words that are a beginning of the letters count, so the right edge found is that of the
    // long value itself.
    for (const PdfWord& w : PdfWords(pdf))
      if (letters.startsWith(w.text)) right = std::max(right, w.box.right());
    // Within 12 points of the paper's width means the value runs on to the edge rather than
    // stopping at a frame.
    EXPECT_GT(right, PdfPageSize(pdf).width() - 12) << i;
  }
  // The whole value prints no more than a beginning longer than a line does.
  EXPECT_NEAR(double(bytes[0]), double(bytes[1]), 64);
}
