// A load's thumbnails drawn by worker threads beside the window's thread:
// every card gets its own, in order, whether the workers come or not.
#include <QSemaphore>
#include <QThreadPool>

#include <memory>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "mainwindow/cardpictures.h"
#include "mainwindow/thumbnails.h"
#include "support/test_support.h"

namespace zvtest {
namespace {

QImage Plain(const QColor& colour, QSize size = QSize(zv::kPictureWidth, zv::kPictureHeight)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

zv::ThumbnailLook Look() {
  zv::ThumbnailLook look;
  look.size = QSize(80, 60);
  look.titleColour = QColor(0, 255, 0);
  look.rise = zv::TitleRise();
  return look;
}

// Card k's picture: given decoded (even k) or as the bytes of a file (odd k);
// card 7's bytes are no picture at all.
struct Card {
  int number;
  QString title;
  QImage picture;
  QByteArray bytes;
};

QList<Card> Cards(int n) {
  QList<Card> cards;
  for (int k = 1; k <= n; ++k) {
    Card c{k, QStringLiteral("Card %1 \u00E9").arg(k), Plain(QColor::fromHsv(k * 13 % 360, 200, 220)), {}};
    if (k % 2 == 1) c.bytes = k == 7 ? QByteArray("BM not a picture") : BmpBytes(c.picture);
    if (k == 9) {  // a smaller picture, in the picture area's corner
      c.picture = Plain(Qt::darkRed, QSize(60, 40));
      c.bytes = BmpBytes(c.picture);
    }
    cards.append(c);
  }
  return cards;
}

QImage Expected(const Card& c) {
  QImage picture = c.number == 7 ? zv::BlankCardPicture() : zv::CardPictureFrom(c.picture);
  return zv::ComposeCardThumbnail(picture, c.title, Look(), zv::ThumbnailCanvas(Look()));
}

class ThumbnailBatchTest : public ZvTest {
 protected:
  void Check(QThreadPool* pool, int capacity, int n) {
    const QList<Card> cards = Cards(n);
    zv::ThumbnailBatch batch(pool, capacity);
    for (const Card& c : cards) {
      if (c.bytes.isEmpty())
        batch.add(c.number, c.picture, c.title, Look());
      else
        batch.addUndecoded(c.number, c.bytes, c.number == n, c.title, Look());
    }
    QList<zv::ThumbnailBatch::Drawn> drawn;
    batch.finish([&](const zv::ThumbnailBatch::Drawn& d) { drawn.append(d); });
    ASSERT_EQ(drawn.size(), n);
    for (int k = 0; k < n; ++k) {
      const Card& c = cards[k];
      SCOPED_TRACE(c.number);
      EXPECT_EQ(drawn[k].card, c.number);
      EXPECT_EQ(drawn[k].image, Expected(c));
      EXPECT_EQ(drawn[k].decoded, c.number != 7);
      // Pictures from bytes come back only where asked for.
      if (c.bytes.isEmpty())
        EXPECT_EQ(drawn[k].picture, c.picture);
      else if (c.number == n)
        EXPECT_EQ(drawn[k].picture, zv::CardPictureFrom(c.picture));
      else
        EXPECT_TRUE(drawn[k].picture.isNull());
    }
  }
};

TEST_F(ThumbnailBatchTest, EveryCardIsDrawnInOrderWithOrWithoutWorkers) {
  struct Case {
    const char* what;
    int threads;  // 0: no pool
    int capacity;
  };
  for (const Case& c : {Case{"no pool", 0, 101}, Case{"one worker", 1, 101}, Case{"four workers", 4, 101},
                        Case{"more cards than the capacity", 4, 10}}) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QThreadPool> pool;
    if (c.threads > 0) {
      pool = std::make_unique<QThreadPool>();
      pool->setMaxThreadCount(c.threads);
    }
    Check(pool.get(), c.capacity, 29);
  }
}

TEST_F(ThumbnailBatchTest, WorkersThatNeverComeDoNotHoldTheLoad) {
  QThreadPool pool;
  pool.setMaxThreadCount(1);
  QSemaphore go;
  pool.start([&] { go.acquire(); });  // the only worker is busy until the batch is done
  Check(&pool, 101, 19);
  go.release();
  pool.waitForDone();
}

TEST_F(ThumbnailBatchTest, ABatchGivenUpWhileWorkersDrawLeavesThemTheirData) {
  QThreadPool pool;
  pool.setMaxThreadCount(4);
  {
    zv::ThumbnailBatch batch(&pool, 101);
    for (const Card& c : Cards(40)) batch.add(c.number, c.picture, c.title, Look());
  }  // as when a load ends in an error before its thumbnails are handed out
  pool.waitForDone();
}

// A card picture scaled from its file's bytes straight onto the card gives
// the card drawing the decoded picture gives, whatever the card's size, and
// pictures of other kinds and sizes are drawn as before.
TEST_F(ThumbnailBatchTest, APictureScaledFromItsBytesLooksAsTheDecodedPictureDrawn) {
  QImage noise(zv::kPictureWidth, zv::kPictureHeight, QImage::Format_RGB32);
  quint32 seed = 12345;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, 0xff000000u | (seed = seed * 1664525u + 1013904223u) >> 8);
  QImage smaller = noise.copy(0, 0, 60, 40);
  QImage indexed = noise.convertToFormat(QImage::Format_Indexed8);
  const struct {
    const char* what;
    QByteArray bytes;
  } pictures[] = {{"a card picture", BmpBytes(noise)},
                  {"a smaller picture", BmpBytes(smaller)},
                  {"a picture of 256 colours", BmpBytes(indexed)},
                  {"no picture at all", QByteArray("BM not a picture")}};
  const QSize sizes[] = {{80, 60}, {40, 30}, {80, 24}, {77, 51}, {159, 120}, {200, 150}, {1, 1}};
  for (const auto& picture : pictures) {
    for (const QSize size : sizes) {
      for (const bool resolution : {false, true}) {
        SCOPED_TRACE(testing::Message() << picture.what << " on " << size.width() << " x " << size.height()
                                        << (resolution ? " with a resolution" : ""));
        zv::ThumbnailLook look = Look();
        look.size = size;
        if (resolution) look.dotsPerMeter = QSize(3780, 3780);
        QImage buffer;
        const QImage decoded = zv::CardPictureLoader::DecodeCardPicture(picture.bytes, &buffer);
        const QImage expected =
            zv::ComposeCardThumbnail(decoded.isNull() ? zv::BlankCardPicture() : decoded.copy(), QStringLiteral("Tiger \u00C9"),
                                     look, zv::ThumbnailCanvas(look));
        bool ok = false;
        const QImage drawn = zv::ComposeCardThumbnailFromBytes(picture.bytes, QStringLiteral("Tiger \u00C9"), look,
                                                               zv::ThumbnailCanvas(look), &ok);
        EXPECT_EQ(ok, !decoded.isNull());
        EXPECT_EQ(drawn, expected);
      }
    }
  }
}

}  // namespace
}  // namespace zvtest
