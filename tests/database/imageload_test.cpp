// Large pictures through the guarded loader: one far larger than it is shown
// comes out smaller (so that nothing of its full size is converted), one too
// large to decode whole is refused unread, and a preview keeps proportions.
// Pictures in formats the program does not read are refused by every reader,
// and a file cut short while it is read is refused or shown, never a crash.
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "database/imageload.h"
#include "database/picturefile.h"
#include "support/bitmap_bytes.h"
#include "support/test_support.h"

using namespace zv;
using zvtest::Bmp;
using zvtest::Le16;
using zvtest::Le32;

namespace {

QByteArray Be32(quint32 v) { return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v); }

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// A PNG chunk: its length, type, data and check sum.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
  const QByteArray body = type + data;
  quint32 crc = 0xFFFFFFFFu;
  for (char ch : body) {
    crc ^= quint8(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return Be32(quint32(data.size())) + body + Be32(~crc);
}

// A PNG of the given size and colour type whose data is missing: only its
// header says how large it is.
QByteArray PngHeader(quint32 width, quint32 height, char colourType) {
  const QByteArray ihdr = Be32(width) + Be32(height) + char(8) + colourType + QByteArray(3, '\0');
  return kPngSignature + PngChunk("IHDR", ihdr) + PngChunk("IDAT", {}) + PngChunk("IEND", {});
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


// The chunks of a well-made PNG, type and data, in their order.
QList<std::pair<QByteArray, QByteArray>> PngChunks(const QByteArray& png) {
  QList<std::pair<QByteArray, QByteArray>> chunks;
  for (qsizetype at = kPngSignature.size(); at + 12 <= png.size();) {
    const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
    chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
    at += 12 + length;
  }
  return chunks;
}

// A PNG of the chunks, each given its length and check sum. Chunks of the type
// "IDAT*" are the picture's data cut into ten-byte chunks.
QByteArray PngOf(const QList<std::pair<QByteArray, QByteArray>>& chunks) {
  QByteArray png = kPngSignature;
  for (const auto& [type, data] : chunks) {
    if (type != "IDAT*") {
      png += PngChunk(type, data);
      continue;
    }
    for (qsizetype at = 0; at < data.size(); at += 10) png += PngChunk("IDAT", data.mid(at, 10));
  }
  return png;
}

// Whatever ancillary chunks a PNG has, before or after its data, and however
// its data is cut, the walk lets it through: every way a picture comes in
// reads it as the decoder alone would, and its header size is the picture's.
TEST_F(LargePictureTest, PngsOfEveryKindStillLoad) {
  QImage four(40, 30, QImage::Format_ARGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      four.setPixel(x, y, x < 20 ? (y < 15 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) : qRgba(0, 200, 0, y < 15 ? 255 : 90));
  const QByteArray plain = Encoded(four.convertToFormat(QImage::Format_RGB32), "PNG");
  const QList<std::pair<QByteArray, QByteArray>> chunks = PngChunks(plain);
  ASSERT_EQ(chunks.count({"IDAT", chunks[chunks.size() - 2].second}), 1) << "the data in one chunk, before the end";
  const auto header = chunks.first(), data = chunks[chunks.size() - 2], end = chunks.last();
  const std::pair<QByteArray, QByteArray> text{"tEXt", QByteArray("Comment\0Our class pet", 22)};
  const std::pair<QByteArray, QByteArray> packed{"zTXt", QByteArray("Comment\0\0", 9) + qCompress("Rex, 7").mid(4)};
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"true colour", plain},
      {"see-through", Encoded(four, "PNG")},
      {"indexed colours", Encoded(four.convertToFormat(QImage::Format_Indexed8), "PNG")},
      {"grey of 16 bits", Encoded(four.convertToFormat(QImage::Format_Grayscale16), "PNG")},
      {"text before the data", PngOf({header, text, data, end})},
      {"compressed text after the data", PngOf({header, data, packed, text, end})},
      {"the data in many chunks", PngOf({header, {"IDAT*", data.second}, end})},
      {"bytes after the end chunk", plain + "and some words"},
      {"an end chunk without its check sum", plain.chopped(4)},
  };
  for (const auto& c : cases) {
    const QImage expected = QImage::fromData(c.bytes).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(expected.size(), QSize(40, 30)) << c.what;
    EXPECT_EQ(PictureHeaderSize(c.bytes), expected.size()) << c.what;
    QImage card;
    const Result decoded = DecodePictureGuarded(c.bytes, QStringLiteral("CARD.bmp"), &card);
    EXPECT_TRUE(decoded) << c.what << ": " << decoded.message.toStdString();
    EXPECT_EQ(card.convertToFormat(QImage::Format_ARGB32), expected) << c.what;
    const QString path = file("picture.png", c.bytes);
    QImage imported, preview;
    const Result loaded = LoadImageGuarded(path, &imported);
    EXPECT_TRUE(loaded) << c.what << ": " << loaded.message.toStdString();
    EXPECT_EQ(imported.convertToFormat(QImage::Format_ARGB32), expected) << c.what;
    EXPECT_TRUE(PreviewImage(path, QSize(196, 156), &preview)) << c.what;
  }
}

// A PNG whose chunk declares far more than the file holds: the decoder would
// set aside what the chunk declares (a gigabyte for the fixture's 309 bytes)
// before finding the file too short. Every way a picture comes in (a card
// picture, its header alone, an import or drop, a preview) refuses it unread,
// before its data or after it, and also when an icon wraps it (Qt's icon
// reader would hand it to the PNG decoder unwalked). Run in a process of its
// own, whose peak memory tells.
TEST_F(LargePictureTest, APngWhoseChunkRunsPastTheFileIsRefusedWithoutSettingAsideWhatItDeclares) {
  const QByteArray plain = Encoded(QImage(4, 4, QImage::Format_RGB32), "PNG");
  ASSERT_TRUE(plain.endsWith(PngChunk("IEND", {})));
  const QByteArray text("Comment\0A picture of our class pet", 35);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"before the data", zvtest::ReadBytes(zvtest::Fixture(QStringLiteral("pictures/text-chunk-claims-1gb.png")))},
      {"after the data", plain.chopped(12) + Be32(0x42000000) + "tEXt" + text},
      {"in a PNG an icon wraps",
       zvtest::ReadBytes(zvtest::Fixture(QStringLiteral("pictures/icon-of-text-chunk-claims-1gb.ico")))},
  };
  ASSERT_EQ(cases[0].bytes.size(), 309);
  ASSERT_EQ(cases[2].bytes.size(), 331);
  ASSERT_EQ(cases[2].bytes.mid(22), cases[0].bytes) << "the icon holds the PNG itself";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const long before = zvtest::PeakMegabytes();
        int failures = 0;
        for (const auto& c : cases) {
          const QString path = file("hostile.png", c.bytes);
          QImage out;
          const bool refused = !PictureHeaderSize(c.bytes).isValid() &&
                               !DecodePictureGuarded(c.bytes, QStringLiteral("CARD.bmp"), &out) &&
                               !LoadImageGuarded(path, &out, QSize(318, 240), QSize(318, 240)) &&
                               !PreviewImage(path, QSize(196, 156), &out);
          const long grew = zvtest::PeakMegabytes() - before;
          if (refused && grew < 256) continue;
          std::fprintf(stderr, "a text chunk %s: %s, with %ld MB more at the peak\n", c.what,
                       refused ? "refused" : "read", grew);
          ++failures;
          break;
        }
        tmp_.remove();
        std::fflush(stderr);
        std::_Exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}

// An icon of one entry around a picture (a PNG, or a bitmap without its file header).
QByteArray IconAround(const QByteArray& picture) {
  return Le16(0) + Le16(1) + Le16(1) + QByteArray("\x04\x04\0\0", 4) + Le16(1) + Le16(32) +
         Le32(quint32(picture.size())) + Le32(22) + picture;
}

// A grey TIFF of one pixel, uncompressed: its header, one directory, the pixel.
QByteArray OnePixelTiff() {
  const quint16 kShort = 3, kLong = 4;
  const auto entry = [](quint16 tag, quint16 type, quint32 value) {
    return Le16(tag) + Le16(type) + Le32(1) + (type == 3 ? Le16(quint16(value)) + Le16(0) : Le32(value));
  };
  const quint32 pixelAt = 8 + 2 + 8 * 12 + 4;
  return QByteArray("II*\0", 4) + Le32(8) + Le16(8) + entry(256, kShort, 1) + entry(257, kShort, 1) +
         entry(258, kShort, 8) + entry(259, kShort, 1) + entry(262, kShort, 1) + entry(273, kLong, pixelAt) +
         entry(278, kShort, 1) + entry(279, kLong, 1) + Le32(0) + QByteArray(1, char(0x80));
}

// Pictures in formats other than BMP, GIF, JPEG and PNG, however they are
// named: no card picture (nor the map picture, nor a printed card) and no
// import, drop or preview decodes them. Those marked are ones Qt itself
// would read here: the refusal is the program's.
TEST_F(LargePictureTest, PicturesInOtherFormatsAreRefusedByEveryReader) {
  QImage small(4, 4, QImage::Format_RGB32);
  small.fill(qRgb(200, 30, 30));
  const QImage mono = small.convertToFormat(QImage::Format_Mono);
  const QByteArray svg(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
      "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>");
  // A TGA of one pixel: its 18-byte header (uncompressed true colour, 24 bits), the pixel.
  const QByteArray tga = QByteArray("\0\0\x02", 3) + QByteArray(9, '\0') + Le16(1) + Le16(1) + "\x18" +
                         QByteArray(1, '\0') + QByteArray(3, '\x40');
  const struct {
    const char* name;
    QByteArray bytes;
    bool qtReads;
  } cases[] = {
      {"small.ico", Encoded(small, "ICO"), true},
      {"png-inside.ico", IconAround(Encoded(small, "PNG")), true},
      {"small.ppm", Encoded(small, "PPM"), true},
      {"small.pgm", Encoded(small, "PGM"), true},
      {"small.pbm", Encoded(mono, "PBM"), true},
      {"small.xpm", Encoded(small, "XPM"), true},
      {"small.xbm", Encoded(mono, "XBM"), true},
      {"small.svg", svg, true},
      {"small.tif", OnePixelTiff(), false},
      {"small.tga", tga, false},
      {"small.webp", QByteArray::fromBase64("UklGRhoAAABXRUJQVlA4TA0AAAAvAAAAEAcQERGIiP4HAA=="), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.qtReads) {
      EXPECT_EQ(QImage::fromData(c.bytes).size(), QSize(4, 4)) << "Qt reads it";
    }
    EXPECT_FALSE(PictureHeaderSize(c.bytes).isValid());
    QImage card(2, 2, QImage::Format_RGB32);
    const Result decoded = DecodePictureGuarded(c.bytes, QStringLiteral("CARD0001.bmp"), &card);
    EXPECT_FALSE(decoded);
    EXPECT_TRUE(card.isNull());
    EXPECT_EQ(decoded.message, "The file \"CARD0001.bmp\" is not a picture Zorvane can read.");
    const QString cardFile = file("CARD0001.bmp", c.bytes);
    const Result read = ReadPictureGuarded(cardFile, &card);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.message, QStringLiteral("The file \"%1\" is not a picture Zorvane can read.").arg(cardFile));
    for (const char* name : {c.name, "small.bmp", "small.png"}) {
      const QString path = file(name, c.bytes);
      QImage imported(2, 2, QImage::Format_RGB32);
      imported.fill(Qt::green);
      const QImage before = imported;
      const Result loaded = LoadImageGuarded(path, &imported);
      EXPECT_FALSE(loaded) << name;
      EXPECT_EQ(loaded.message, "Sorry. This file can't be opened.") << name;
      EXPECT_EQ(imported, before) << name;
      EXPECT_FALSE(PreviewImage(path, QSize(196, 156), &imported)) << name;
    }
  }
}

// BMP, GIF, JPEG and PNG load whatever their names say: the content decides.
TEST_F(LargePictureTest, TheFourFormatsLoadUnderAnyOfTheirNames) {
  QImage four(40, 30, QImage::Format_RGB32);
  const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) four.setPixel(x, y, colours[(x >= 20) + 2 * (y >= 15)]);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"a bitmap of the program's own kind", Encoded(four, "BMP")},
      {"a bitmap of 256 colours", Encoded(four.convertToFormat(QImage::Format_Indexed8), "BMP")},
      {"a GIF", zvtest::GifOf(four)},
      {"a JPEG", Encoded(four, "JPEG")},
      {"a PNG", Encoded(four, "PNG")},
  };
  const auto shows = [&](const QImage& picture) {
    if (picture.size() != four.size()) return false;
    for (QPoint at : {QPoint(5, 5), QPoint(35, 5), QPoint(5, 25), QPoint(35, 25)})
      if (!Near(picture.pixel(at), four.pixel(at))) return false;
    return true;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PictureHeaderSize(c.bytes), four.size());
    QImage card;
    const Result decoded = DecodePictureGuarded(c.bytes, QStringLiteral("CARD0001.bmp"), &card);
    EXPECT_TRUE(decoded) << decoded.message.toStdString();
    EXPECT_TRUE(shows(card));
    for (const char* name : {"picture.bmp", "picture.gif", "picture.jpg", "picture.png"}) {
      const QString path = file(name, c.bytes);
      QImage read, imported;
      EXPECT_TRUE(ReadPictureGuarded(path, &read)) << name;
      EXPECT_TRUE(shows(read)) << name;
      const Result loaded = LoadImageGuarded(path, &imported);
      EXPECT_TRUE(loaded) << name << ": " << loaded.message.toStdString();
      EXPECT_TRUE(shows(imported)) << name;
    }
  }
}

// Another program may cut a picture file short while an import or a preview
// reads it: what is there then is refused or shown, and the program goes on.
// Each file is cut to its first 4096 bytes once the loader has read a first
// part of it and before it has the rest (a loader that mapped the file would
// then walk pages that are gone, and stop on a bus error). Run in a process of
// its own, so that a crash fails this test alone.
TEST_F(LargePictureTest, APictureFileCutShortWhileItIsReadIsRefusedOrShownNeverACrash) {
  QImage noise(400, 300, QImage::Format_RGB32);
  quint32 seed = 12345;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"noise.png", Encoded(noise, "PNG")},
      {"noise.jpg", Encoded(noise, "JPEG")},
  };
  for (const auto& c : cases) {
    QImage whole;
    const Result loaded = LoadImageGuarded(file(c.name, c.bytes), &whole);
    EXPECT_TRUE(loaded) << c.name << ": " << loaded.message.toStdString();
    EXPECT_EQ(whole.size(), noise.size()) << c.name;
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Files cut, and files the loader had already read whole (or not at
        // all) when it said it was reading them: then nothing was cut while
        // it read.
        static int cuts = 0;
        static int notWhileRead = 0;
        ImageFileBeingRead = [](const QString& path, qint64 bytesRead) {
          if (bytesRead <= 0 || bytesRead >= QFileInfo(path).size()) ++notWhileRead;
          if (::truncate(QFile::encodeName(path).constData(), 4096) == 0) ++cuts;
        };
        int failures = 0;
        for (const auto& c : cases) {
          QImage out;
          const Result loaded = LoadImageGuarded(file(c.name, c.bytes), &out);
          if (loaded ? out.isNull() : loaded.message.isEmpty()) {
            std::fprintf(stderr, "%s: neither a picture nor a reason\n", c.name);
            ++failures;
          }
        }
        ImageFileBeingRead = nullptr;
        if (cuts != int(std::size(cases)) || notWhileRead != 0) {
          std::fprintf(stderr, "%d of the files were cut, %d of them not while they were read\n", cuts,
                       notWhileRead);
          ++failures;
        }
        tmp_.remove();
        std::fflush(stderr);
        std::_Exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
