// GIF files whose first frame does not tell the size the decoder makes, or
// whose codes expand far beyond their frame: the walk before decoding finds
// the real size and hands the decoder the first frame alone.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRect>

#include <functional>

#include "database/gifframe.h"
#include "database/imageload.h"
#include "database/picturefile.h"
#include "support/gif_bytes.h"
#include "support/test_support.h"

using namespace zv;
using zvtest::BombCodes;
using zvtest::CodeWriter;
using zvtest::Frame;
using zvtest::Gif;

namespace {

// Colour indices 0..3 written as codes of 3 bits, a clear code before every two.
QByteArray PlainCodes(const QList<int>& indices) {
  CodeWriter w;
  for (int i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) w.put(4, 3);
    w.put(indices[i], 3);
  }
  w.put(5, 3);
  return w.data();
}

// A frame's codes as PlainCodes writes them, but no end code: then codes the
// decoder refuses (twice a code for a table entry not yet made) and some
// kilobytes more. Meeting them with data still to come, the decoder gives up
// on the whole picture.
QByteArray CodesRefusedAfterTheFrame(const QList<int>& indices) {
  CodeWriter w;
  for (int i = 0; i < indices.size(); ++i) {
    if (i % 2 == 0) w.put(4, 3);
    w.put(indices[i], 3);
  }
  for (int code : {4, 0, 7, 7}) w.put(code, 3);
  for (int i = 0; i < 20'000; ++i) w.put(i % 4, 3);
  return w.data();
}

// The indices of a frame's pixels in the order they are written (an
// interlaced frame row 0, 8, ..., then 4, 12, ..., then 2, 6, ..., then the odd rows).
QList<int> Pixels(QSize size, bool interlaced, const std::function<int(int, int)>& index) {
  QList<int> rows;
  if (interlaced) {
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < size.height(); y += step) rows.append(y);
  } else {
    for (int y = 0; y < size.height(); ++y) rows.append(y);
  }
  QList<int> out;
  for (int y : rows)
    for (int x = 0; x < size.width(); ++x) out.append(index(x, y));
  return out;
}

QByteArray FrameGif(QSize screen, QRect place, bool interlaced = false, const QByteArray& extensions = {}) {
  const auto index = [](int x, int y) { return (x + 2 * y) % 4; };
  return Gif(screen, {place, interlaced}, PlainCodes(Pixels(place.size(), interlaced, index)), extensions);
}

QImage Decoded(const QByteArray& bytes) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  return reader.read();
}

class GifFrameTest : public zvtest::ZvTest {};

// Whatever the screen and the frame say, the walk names the size the decoder
// makes, and the first frame alone decodes to the very picture the whole file gives.
TEST_F(GifFrameTest, TheWalkKnowsTheDecodedSizeAndKeepsThePicture) {
  QImage four(6, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) four.setPixel(x, y, x < 3 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  // A control extension (colour 1 see-through), a comment, a loop count.
  const QByteArray transparent = QByteArray::fromHex("21f904010000010021fe0568656c6c6f00");
  const QByteArray loop = QByteArray::fromHex("21ff0b4e45545343415045322e300301000000");
  const QByteArray second = QByteArray::fromHex("2c0000000040004000000202");  // a further 64 x 64 frame, cut off
  const struct {
    const char* what;
    QByteArray bytes;
    QSize size;
  } cases[] = {
      {"a frame as large as its screen", FrameGif({7, 5}, {0, 0, 7, 5}), {7, 5}},
      {"a screen far taller than its frame", FrameGif({40, 900}, {0, 0, 40, 20}), {40, 900}},
      {"a frame inside its screen", FrameGif({30, 20}, {5, 3, 10, 8}), {30, 20}},
      {"a screen of no size", FrameGif({0, 0}, {3, 4, 5, 6}), {8, 10}},
      {"a screen of no height", FrameGif({20, 0}, {0, 2, 5, 6}), {20, 8}},
      {"a frame past its screen's edge", FrameGif({10, 10}, {6, 6, 8, 8}), {10, 10}},
      {"an interlaced frame", FrameGif({5, 19}, {0, 0, 5, 19}, true), {5, 19}},
      {"extensions before the frame", FrameGif({9, 9}, {0, 0, 9, 9}, false, transparent + loop), {9, 9}},
      {"a second frame after the first", FrameGif({6, 6}, {0, 0, 6, 6}).chopped(1) + second, {6, 6}},
      {"a picture of our test writer", zvtest::GifOf(four), {6, 4}},
      {"the fixture", zvtest::ReadBytes(zvtest::Fixture(QStringLiteral("pictures/redblue.gif"))), {}},
  };
  for (const auto& c : cases) {
    const QImage whole = Decoded(c.bytes);
    ASSERT_FALSE(whole.isNull()) << c.what;
    const auto first = FirstGifFrame(c.bytes, kMaxImagePixels);
    ASSERT_TRUE(first.has_value()) << c.what;
    EXPECT_EQ(first->size, whole.size()) << c.what;
    if (c.size.isValid()) { EXPECT_EQ(first->size, c.size) << c.what; }
    EXPECT_EQ(Decoded(first->bytes), whole) << c.what;
    EXPECT_EQ(PictureHeaderSize(c.bytes), whole.size()) << c.what;
  }
  // Not a GIF with a frame: nothing.
  for (const QByteArray& bad : {QByteArray("GIF89a"), FrameGif({4, 4}, {0, 0, 4, 4}).left(30),
                                QByteArray("GIF89a\x04\0\x04\0\0\0\0;", 14), QByteArray("PNG of some sort")})
    EXPECT_FALSE(FirstGifFrame(bad, kMaxImagePixels).has_value()) << bad.toHex().toStdString();
}

// A GIF of a few dozen bytes whose first frame says 1529 x 265 on a screen
// of 1529 x 15108: the decoder would make a picture of the whole screen.
TEST_F(GifFrameTest, AScreenBeyondTheLimitIsRefusedBeforeDecoding) {
  const QByteArray gif = Gif({1529, 15108}, {{0, 0, 1529, 265}}, PlainCodes({0, 1, 2, 3}));
  {
    QByteArray copy = gif;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer, "gif");
    ASSERT_EQ(reader.size(), QSize(1529, 265)) << "what the header tells";
  }
  const QString path = tempPath(QStringLiteral("tall.gif"));
  zvtest::WriteBytes(path, gif);
  QImage out;
  const Result loaded = LoadImageGuarded(path, &out, QSize(318, 240), QSize(318, 240));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(loaded.message, "This picture is too large to be opened.");
  EXPECT_TRUE(out.isNull());

  // A card picture: its screen is beyond the side a card picture may have.
  const QByteArray card = FrameGif({100, 5000}, {0, 0, 100, 100});
  EXPECT_EQ(PictureHeaderSize(card), QSize(100, 5000));
  QImage cardPicture;
  const Result decoded = DecodePictureGuarded(card, QStringLiteral("card.bmp"), &cardPicture);
  EXPECT_TRUE(cardPicture.isNull());
  EXPECT_TRUE(decoded.message.contains(QStringLiteral("100 x 5000 pixels: too big"))) << decoded.message.toStdString();
}

// A 16 x 16 frame whose codes go on after the frame is complete: the decoder
// is given the frame alone, cut where it is complete, so that what follows
// costs it nothing. Runs of 4091 pixels named again and again (a byte and a
// half a name, so that a few megabytes would have the decoder step through
// thousands of millions of pixels) are cut off; and codes the decoder would
// refuse after the frame, which make it give up on the whole picture, never
// reach it, whichever way a picture comes in.
TEST_F(GifFrameTest, CodesThatExpandBeyondTheFrameAreCutOff) {
  const QSize side(16, 16);
  const QByteArray bomb = Gif(side, {{QPoint(), side}}, BombCodes(20'000));
  const auto first = FirstGifFrame(bomb, kMaxImagePixels);
  ASSERT_TRUE(first.has_value());
  EXPECT_LT(first->bytes.size(), 4000) << "of " << bomb.size() << " bytes";
  const QImage picture = Decoded(first->bytes);
  ASSERT_EQ(picture.size(), side);
  EXPECT_EQ(picture.pixel(15, 15), qRgb(0, 0, 0));

  const auto index = [](int x, int y) { return (x + 2 * y) % 4; };
  const QByteArray refused = Gif(side, {{QPoint(), side}}, CodesRefusedAfterTheFrame(Pixels(side, false, index)));
  ASSERT_TRUE(Decoded(refused).isNull()) << "the decoder takes these codes, so this case cannot tell";
  const QImage expected = Decoded(FrameGif(side, {QPoint(), side})).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(expected.size(), side);
  const QString path = tempPath(QStringLiteral("refused.gif"));
  zvtest::WriteBytes(path, refused);
  const struct {
    const char* way;
    std::function<Result(QImage*)> load;
  } ways[] = {
      {"an import", [&](QImage* out) { return LoadImageGuarded(path, out, QSize(318, 240), QSize(318, 240)); }},
      {"a card picture", [&](QImage* out) { return DecodePictureGuarded(refused, QStringLiteral("card.bmp"), out); }},
  };
  for (const auto& w : ways) {
    QImage out;
    const Result loaded = w.load(&out);
    EXPECT_TRUE(loaded) << w.way << ": " << loaded.message.toStdString();
    EXPECT_EQ(out.convertToFormat(QImage::Format_RGB32), expected) << w.way;
  }
}

}  // namespace
