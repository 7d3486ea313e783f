// A card's title on its image. A card shows a dozen letters of it, so however
// long a title is (a card file can hold one of 200,000 letters), only a
// beginning of it that reaches past the card's edge is laid out, and that
// beginning is what the card shows.
#include <QTextLayout>

#include "database/module1.h"
#include "mainwindow/thumbnails.h"
#include "support/test_support.h"

namespace zvtest {
namespace {

zv::ThumbnailLook Look(QSize size = QSize(80, 60)) {
  zv::ThumbnailLook look;
  look.size = size;
  look.titleColour = QColor(0, 255, 0);
  look.rise = zv::TitleRise();
  return look;
}

const QSize kCardSizes[] = {{80, 60}, {40, 30}, {80, 24}, {200, 150}};

QImage Drawn(const QString& title, const zv::ThumbnailLook& look = Look()) {
  QImage picture(zv::kPictureWidth, zv::kPictureHeight, QImage::Format_RGB32);
  picture.fill(QColor(40, 90, 200));
  return zv::ComposeCardThumbnail(picture, title, look, zv::ThumbnailCanvas(look));
}

// The text a card of the look lays out of the title.
QString LaidOut(const QString& title, const zv::ThumbnailLook& look) {
  QImage canvas = zv::ThumbnailCanvas(look);
  QTextLayout layout(QString(), zv::TitleFont(), &canvas);
  zv::LayOutTitle(title, look, &layout);
  return layout.text();
}

// `piece` over and over, `length` characters in all.
QString Repeated(const QString& piece, qsizetype length) {
  QString s;
  s.reserve(length + piece.size());
  while (s.size() < length) s += piece;
  s.truncate(length);
  return s;
}

const QString kLatin = QStringLiteral("Tiger stripes ");
const QString kHebrew = QString::fromUtf8("\u05d7\u05ea\u05d5\u05dc \u05d2\u05d3\u05d5\u05dc ");  // "big cat"
const QString kArabic = QString::fromUtf8("\u0642\u0637\u0629 \u0643\u0628\u064a\u0631\u0629 ");  // "big cat"

class ThumbnailTitleTest : public ZvTest {};

// How much of a title is laid out does not grow with the title: a long title
// is laid out as far as a beginning of it that the card cannot show whole,
// characters that take no room included, and never half a character.
TEST_F(ThumbnailTitleTest, OnlyABeginningOfALongTitleIsLaidOut) {
  const struct {
    const char* what;
    QString title;
  } cases[] = {
      {"letters", Repeated(kLatin, 200000)},
      {"Hebrew", Repeated(kHebrew, 200000)},
      {"Arabic", Repeated(kArabic, 200000)},
      {"spaces, then letters", Repeated(QStringLiteral(" "), 100000) + Repeated(kLatin, 100000)},
      {"tabs and line ends", Repeated(QStringLiteral("\t\r\n\u2029"), 200000)},
      {"zero-width spaces", Repeated(QStringLiteral("\u200b"), 200000)},
      {"joiners", Repeated(QStringLiteral("\u200d"), 200000)},
      {"accents on nothing", Repeated(QStringLiteral("\u0301"), 200000)},
      {"characters of two halves", QStringLiteral("a") + Repeated(QString::fromUtf8("\U0001d11e"), 200000)},
      {"characters of two halves, even", Repeated(QString::fromUtf8("\U0001d11e"), 200000)},
  };
  for (const auto& c : cases) {
    for (const QSize size : kCardSizes) {
      SCOPED_TRACE(testing::Message() << c.what << " on " << size.width() << " x " << size.height());
      const QString text = LaidOut(c.title, Look(size));
      EXPECT_LE(text.size(), zv::kMostTitleLaidOut + 1);
      ASSERT_FALSE(text.isEmpty());
      EXPECT_FALSE(text.back().isHighSurrogate()) << "half a character";
      // A beginning of the title, white space shown as spaces.
      QString begun = c.title.left(text.size());
      for (QChar& ch : begun)
        if (ch.isSpace()) ch = QLatin1Char(' ');
      EXPECT_EQ(text, begun);
    }
  }
  // A title the card may show whole is laid out whole.
  for (const QString& title : {QStringLiteral("Rex"), Repeated(kLatin, 60), Repeated(QStringLiteral("\u200b"), 1000) + "Rex"})
    EXPECT_EQ(LaidOut(title, Look()), title);
}

// The card shows the beginning of a long title as it shows that beginning
// alone, whatever follows: a letter far past the card's edge whose font
// stands taller than the title's would move the whole title down.
TEST_F(ThumbnailTitleTest, ALongTitleLooksAsItsBeginningAlone) {
  const QString tall = QStringLiteral("\u0905");  // a Devanagari letter, in a taller font
  ASSERT_NE(Drawn(QStringLiteral("Rex") + tall), Drawn(QStringLiteral("Rex") + QStringLiteral("x")))
      << "the letter that stands taller no longer moves the title: choose another";
  const struct {
    const char* what;
    QString title;
  } cases[] = {
      {"letters", Repeated(kLatin, 200000)},
      {"letters, a taller one far on", Repeated(kLatin, 2000) + tall + Repeated(kLatin, 200000)},
      {"Hebrew", Repeated(kHebrew, 200000)},
      {"Arabic", Repeated(kArabic, 200000)},
      {"letters after characters that take no room", Repeated(QStringLiteral("\u200b"), 600) + Repeated(kLatin, 200000)},
  };
  for (const auto& c : cases) {
    for (const QSize size : kCardSizes) {
      SCOPED_TRACE(testing::Message() << c.what << " on " << size.width() << " x " << size.height());
      const zv::ThumbnailLook look = Look(size);
      const QImage drawn = Drawn(c.title, look);
      EXPECT_EQ(drawn, Drawn(c.title.left(1800), look));
      EXPECT_NE(drawn, Drawn(QString(), look)) << "no letter shows";
    }
  }
}

}  // namespace
}  // namespace zvtest
