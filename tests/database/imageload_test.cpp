// Large pictures through the guarded loader: one far larger than it is shown
// comes out smaller (so that nothing of its full size is converted), one too
// large to decode whole is refused unread, and a preview keeps proportions.
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "database/imageload.h"
#include "database/picturefile.h"
#include "support/bitmap_bytes.h"
#include "support/test_support.h"

using namespace zv;
using zvtest::Bmp;
using zvtest::Le32;

namespace {

// A PNG of the given size and colour type whose data is missing: only its
// header says how large it is.
QByteArray PngHeader(quint32 width, quint32 height, char colourType) {
  auto be32 = [](quint32 v) {
    return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
  };
  auto chunk = [&be32](const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : body) {
      crc ^= quint8(ch);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return be32(quint32(data.size())) + body + be32(~crc);
  };
  const QByteArray ihdr = be32(width) + be32(height) + char(8) + colourType + QByteArray(3, '\0');
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", {}) + chunk("IEND", {});
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

bool Near(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) < 60;
}

class LargePictureTest : public zvtest::ZvTest {
 protected:
  QString file(const char* name, const QByteArray& bytes) {
    const QString path = tempPath(QString::fromLatin1(name));
    zvtest::WriteBytes(path, bytes);
    return path;
  }
};

TEST_F(LargePictureTest, APictureFarLargerThanItIsShownComesOutSmallerWithItsProportions) {
  // The 66-byte bitmap of the report: 1 bit a pixel, 15113 x 2304, shown on
  // the canvas; its full size in 32 bits would be 139 MB to convert.
  const QByteArray report = Bmp(15113, 2304, 1, 0, Le32(0) + Le32(0xffffff), QByteArray(4, '\0'), 2);
  ASSERT_EQ(report.size(), 66);
  QImage out;
  const Result loaded = LoadImageGuarded(file("report.bmp", report), &out, QSize(318, 240), QSize(318, 240));
  ASSERT_TRUE(loaded) << loaded.message.toStdString();
  EXPECT_EQ(out.height(), 480);
  EXPECT_NEAR(out.width(), 15113.0 * 480 / 2304, 1.0);

  // Four coloured quarters, 64 x 48, shown at 8 x 6: each format comes out
  // at 16 x 12 with its quarters in place.
  QImage four(64, 48, QImage::Format_RGB32);
  const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) four.setPixel(x, y, colours[(x >= 32) + 2 * (y >= 24)]);
  QImage two = four.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) two.setPixel(x, y, (x >= 32) != (y >= 24) ? 1 : 0);
  const struct {
    const char* name;
    QByteArray bytes;
    QImage shows;
  } cases[] = {
      {"four.bmp", Encoded(four, "BMP"), four},
      {"four-indexed.bmp", Encoded(four.convertToFormat(QImage::Format_Indexed8), "BMP"), four},
      {"two.bmp", Encoded(two, "BMP"), two.convertToFormat(QImage::Format_RGB32)},
      {"four.png", Encoded(four, "PNG"), four},
      {"four.gif", zvtest::GifOf(four), four},
      {"four.jpg", Encoded(four, "JPEG"), four},
  };
  for (const auto& c : cases) {
    QImage picture;
    ASSERT_TRUE(LoadImageGuarded(file(c.name, c.bytes), &picture, {}, QSize(8, 6))) << c.name;
    ASSERT_EQ(picture.size(), QSize(16, 12)) << c.name;
    for (QPoint at : {QPoint(3, 3), QPoint(12, 3), QPoint(3, 8), QPoint(12, 8)})
      EXPECT_TRUE(Near(picture.pixel(at), c.shows.pixel(at * 4))) << c.name << " at " << at.x() << "," << at.y();
  }
}

// What the decoder would make at full size is more than the window should
// wait for: refused from the header, before anything is decoded.
TEST_F(LargePictureTest, APictureTooLargeToDecodeWholeIsRefusedUnread) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"wide.bmp", Bmp(7000, 7000, 24, 0, {}, QByteArray(4, '\0'), 0)},
      {"deep.bmp", Bmp(5000, 5000, 32, 0, {}, QByteArray(4, '\0'), 0)},
      {"colour.png", PngHeader(5000, 5000, 2)},
      {"grey.png", PngHeader(7000, 7000, 0)},
  };
  for (const auto& c : cases) {
    QImage out(2, 2, QImage::Format_RGB32);
    out.fill(Qt::red);
    const QImage before = out;
    const Result loaded = LoadImageGuarded(file(c.name, c.bytes), &out, QSize(318, 240), QSize(318, 240));
    EXPECT_FALSE(loaded) << c.name;
    EXPECT_EQ(loaded.message, "This picture is too large to be opened.") << c.name;
    EXPECT_EQ(out, before) << c.name;
  }
  // A picture of fewer bits a pixel may be that large: 8 bits, 5000 x 5000.
  QImage out;
  const QByteArray grey = Bmp(5000, 5000, 8, 0, Le32(0x090909), QByteArray(4, '\0'), 1);
  const Result loaded = LoadImageGuarded(file("grey.bmp", grey), &out, QSize(318, 240), QSize(318, 240));
  EXPECT_TRUE(loaded) << loaded.message.toStdString();
}

// A progressive JPEG is decoded once for each of its scans, however small it
// comes out: one that repeats a scan sixty times is refused from its markers.
// A progressive JPEG of one colour.
QByteArray ProgressiveJpeg(QSize size) {
  QImage photo(size, QImage::Format_RGB32);
  photo.fill(qRgb(90, 140, 60));
  QByteArray progressive;
  QBuffer buffer(&progressive);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(true);
  EXPECT_TRUE(writer.write(photo));
  return progressive;
}

// The same JPEG with its first scan (its marker, its header and its data, up
// to the next marker) repeated `times` more times.
QByteArray RepeatFirstScan(const QByteArray& progressive, int times) {
  const qsizetype start = progressive.indexOf("\xFF\xDA");
  EXPECT_GT(start, 0);
  qsizetype end = start + 2;
  while (end + 1 < progressive.size() &&
         !(quint8(progressive[end]) == 0xFF && quint8(progressive[end + 1]) != 0 &&
           (quint8(progressive[end + 1]) < 0xD0 || quint8(progressive[end + 1]) > 0xD7)))
    ++end;
  QByteArray repeated = progressive.left(end);
  for (int i = 0; i < times; ++i) repeated += progressive.mid(start, end - start);
  return repeated + progressive.mid(end);
}

TEST_F(LargePictureTest, AJpegOfEndlessScansIsRefusedUnread) {
  const QByteArray progressive = ProgressiveJpeg(QSize(4000, 3000));
  const QByteArray repeated = RepeatFirstScan(progressive, 60);

  QImage out;
  const QSize canvas(318, 240);
  const Result photo = LoadImageGuarded(file("photo.jpg", progressive), &out, canvas, canvas);
  EXPECT_TRUE(photo) << photo.message.toStdString();
  const Result scans = LoadImageGuarded(file("scans.jpg", repeated), &out, canvas, canvas);
  EXPECT_FALSE(scans);
  EXPECT_EQ(scans.message, "This picture is too large to be opened.");
}

// A card picture in a shared folder is read on the window's thread: a JPEG
// named ".bmp" that repeats a scan hundreds of times is refused from its
// markers, while an ordinary progressive one loads.
TEST_F(LargePictureTest, ACardPictureOfEndlessScansIsRefusedUnread) {
  const QByteArray progressive = ProgressiveJpeg(QSize(640, 480));
  QImage picture;
  const Result ordinary = DecodePictureGuarded(progressive, "CARD.bmp", &picture);
  EXPECT_FALSE(picture.isNull()) << ordinary.message.toStdString();
  const Result endless = DecodePictureGuarded(RepeatFirstScan(progressive, 700), "CARD.bmp", &picture);
  EXPECT_TRUE(picture.isNull());
  EXPECT_TRUE(endless.message.contains("too many passes")) << endless.message.toStdString();
}

TEST_F(LargePictureTest, ThePreviewOfALargePictureKeepsItsProportions) {
  QImage wide(1600, 800, QImage::Format_RGB32);
  wide.fill(qRgb(0, 128, 255));
  const struct {
    const char* name;
    QByteArray bytes;
    QSize size;
  } cases[] = {
      {"wide.jpg", Encoded(wide, "JPEG"), wide.size()},
      {"wide.png", Encoded(wide, "PNG"), wide.size()},
      {"report.bmp", Bmp(15113, 2304, 1, 0, Le32(0) + Le32(0xffffff), QByteArray(4, '\0'), 2), {15113, 2304}},
  };
  for (const auto& c : cases) {
    QImage preview;
    ASSERT_TRUE(PreviewImage(file(c.name, c.bytes), QSize(196, 156), &preview)) << c.name;
    const QSize fitted = c.size.scaled(196, 156, Qt::KeepAspectRatio);
    EXPECT_LE(qAbs(preview.width() - fitted.width()) + qAbs(preview.height() - fitted.height()), 1)
        << c.name << ": " << preview.width() << " x " << preview.height();
  }
}

}  // namespace
