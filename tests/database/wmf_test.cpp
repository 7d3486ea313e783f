// The metafile reader and the guarded picture loader: files written here by
// a small metafile writer (support/wmf_bytes.h), each record kind on its
// pixels, damaged files failing with a reason, and a fixed seeded run of
// mutations.
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kBlack = qRgb(0, 0, 0),
           kWhite = qRgb(255, 255, 255), kYellow = qRgb(255, 255, 0);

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

// A small file that uses every record kind: the seed of the cuts and mutations.
QByteArray Sample() {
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
         w.words(0x020B, {100, 100}).words(0x020C, {480, 636});
         w.pen(5, 0, kBlack).brush(0, kRed).select(0).select(1).rect(100, 100, 200, 200);
       },
       {{{25, 25}, kRed}, {{48, 48}, kRed}, {{53, 25}, kWhite}, {{100, 100}, kWhite}}},
      {"bitmap stretched",
       [](WmfWriter& w) {
         w.stretchDib(QRect(0, 200, 40, 40), 2, 2, [](int x, int y) { return y == 0 ? (x ? kRed : kGreen) : kBlue; });
       },
       {{{5, 205}, kGreen}, {{35, 205}, kRed}, {{5, 235}, kBlue}, {{35, 235}, kBlue}, {{45, 205}, kWhite}}},
      {"an unknown record is skipped",
       [](WmfWriter& w) {
         w.words(0x0999, {1, 2, 3, 0xFFFF}).pen(5, 0, kBlack).brush(0, kRed).select(0).select(1).rect(0, 0, 20, 20);
       },
       {{{10, 10}, kRed}}},
      {"deleting and making again reuses the place",
       [](WmfWriter& w) {
         w.brush(0, kRed).words(0x01F0, {0}).brush(0, kGreen).select(0).pen(5, 0, kBlack).select(1).rect(0, 0, 20, 20);
       },
       {{{10, 10}, kGreen}}},
  };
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
  w.window(0, 0, 318, 240).font(-30, "Arial").select(0).words(0x0209, {int(WmfWriter::Ref(kBlue) & 0xFFFF), int(WmfWriter::Ref(kBlue) >> 16)});
  w.words(0x0102, {1});                                  // transparent background
  w.raw(0x0521, QByteArray("\x03\x00" "ABC" "\x00" "\x14\x00" "\x14\x00", 10));  // at (20, 20)
  bool ok = false;
  QImage img = Play(w.file(), &ok);
  EXPECT_TRUE(ok);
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
  EXPECT_EQ(img.pixel(190, 145) & 0xFFFFFF, kYellow & 0xFFFFFF);
  EXPECT_EQ(img.pixel(205, 145) & 0xFFFFFF, kWhite & 0xFFFFFF);

  // Without a window extent the placeable bounds map onto the picture.
  WmfWriter b;
  b.pen(5, 0, kBlack).brush(0, kRed).select(0).select(1).rect(1000, 1000, 1500, 1500);
  img = Play(b.file(true, QRect(1000, 1000, 1000, 1000)), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(img.pixel(80, 60) & 0xFFFFFF, kRed & 0xFFFFFF);
  EXPECT_EQ(img.pixel(240, 60) & 0xFFFFFF, kWhite & 0xFFFFFF);
  // A plain file without the placeable header plays too.
  WmfWriter plain;
  plain.window(0, 0, 318, 240).pen(5, 0, kBlack).brush(0, kGreen).select(0).select(1).rect(0, 0, 318, 240);
  img = Play(plain.file(false), &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(img.pixel(150, 100) & 0xFFFFFF, kGreen & 0xFFFFFF);
}

TEST(WmfReader, DamagedFilesFailWithAReason) {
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
  QByteArray zeroLength = Sample();
  zeroLength[22 + 18] = 0;
  QByteArray hugeHeader = Sample();
  hugeHeader[22 + 6] = char(0xFF), hugeHeader[22 + 7] = char(0xFF), hugeHeader[22 + 8] = char(0xFF);
  QByteArray countTooBig;
  WmfWriter::put16(countTooBig, 500);
  WmfWriter::put16(countTooBig, 1);
  WmfWriter::put16(countTooBig, 1);
  QByteArray polysTooMany;
  WmfWriter::put16(polysTooMany, 0xFFFF);
  QByteArray textTooLong;
  WmfWriter::put16(textTooLong, 0x7FFF);
  textTooLong.append("ab");
  QByteArray badSelect;
  WmfWriter::put16(badSelect, 7);
  QByteArray badDib;
  for (int v : {0x20, 0xCC, 0, 2, 2, 0, 0, 10, 10, 0, 0}) WmfWriter::put16(badDib, quint16(v));
  QByteArray dib = WmfWriter::Dib(2, 2, [](int, int) { return kRed; });
  dib[4] = char(0xFF), dib[5] = char(0xFF), dib[6] = char(0xFF);  // width 16 million
  badDib += dib;
  QByteArray shortDib;
  for (int v : {0x20, 0xCC, 0, 2, 2, 0, 0, 10, 10, 0, 0}) WmfWriter::put16(shortDib, quint16(v));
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
    bool ok = true;
    QString error;
    Play(c.bytes, &ok, &error);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
  }
  bool ok = false;
  Play(Sample(), &ok);
  EXPECT_TRUE(ok);
}

TEST(WmfReader, CutsAndSeededMutationsEndInAPictureOrAReason) {
  const QByteArray sample = Sample();
  auto check = [](const QByteArray& bytes, const std::string& what) {
    bool ok = false;
    QString error;
    Play(bytes, &ok, &error);
    if (!ok) { EXPECT_FALSE(error.isEmpty()) << what; }
  };
  for (int n = 0; n < sample.size(); ++n) check(sample.left(n), "cut at " + std::to_string(n));

  std::mt19937 random(20261213);
  const quint32 values[] = {0, 1, 0x7FFF, 0xFFFF, 0xFFFFFFFFu};
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes = sample;
    const int kind = int(random() % 3);
    if (kind == 0) {
      for (int k = 0, flips = 1 + int(random() % 4); k < flips; ++k)
        bytes[int(random() % bytes.size())] = char(random() & 0xFF);
    } else {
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
  ASSERT_TRUE(LoadImageGuarded(wmf, &out, QSize(318, 240)));
  EXPECT_EQ(out.pixel(30, 25) & 0xFFFFFF, kRed & 0xFFFFFF);
  QImage preview;
  ASSERT_TRUE(PreviewImage(tempPath(QStringLiteral("four.png")), QSize(200, 160), &preview));
  EXPECT_EQ(preview.size(), QSize(160, 160));
}
