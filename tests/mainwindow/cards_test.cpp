// Card images, their places, loading and automatic refresh.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <QScreen>
#include <QFile>
#include <QTest>
#include <QToolTip>

#include "board/windowstate.h"
#include "controls/picturebutton.h"
#include "database/dbfiles.h"
#include "database/teachersettings.h"
#include "mainwindow/mainwindow_support.h"

namespace zvtest {
namespace {

using zv::M;
using zv::W;

QString Pos(const zv::Form1* f, int i) {
  return QStringLiteral("%1,%2").arg(CardBox(f, i)->left()).arg(CardBox(f, i)->top());
}

TEST_F(MainWinTest, TilingTable) {
  zv::Form1* f = form();
  f->resize(1200, 900);
  struct Case {
    int cards, columns;
  };
  for (Case c : {Case{2, 1}, Case{3, 2}, Case{12, 3}, Case{13, 4}, Case{99, 10}}) {
    M.setNumCards(c.cards);
    f->TileCards();
    // Card `columns`+1 starts the second row; pitch 90 x 70 from (15, 40).
    EXPECT_DOUBLE_EQ(CardBox(f, c.cards)->left(), 15 + 90.0 * ((c.cards - 1) % c.columns)) << c.cards;
    EXPECT_DOUBLE_EQ(CardBox(f, c.cards)->top(), 40 + 70.0 * ((c.cards - 1) / c.columns)) << c.cards;
    EXPECT_DOUBLE_EQ(CardBox(f, c.columns + 1 <= c.cards ? c.columns + 1 : 1)->left(), 15) << c.cards;
  }
  M.setNumCards(12);
  f->TileCards();
  EXPECT_DOUBLE_EQ(CardBox(f, 12)->top(), 40 + 3 * 70.0) << "12 cards: 3 columns and 4 rows";

  // A small area shrinks the pitch: 10 columns in 720 pixels give 720 / 11.
  f->resize(720, 600);
  M.setNumCards(99);
  f->TileCards();
  EXPECT_NEAR(CardBox(f, 2)->left() - CardBox(f, 1)->left(), 720.0 / 11, 1e-9);
  EXPECT_NEAR(CardBox(f, 11)->top() - CardBox(f, 1)->top(), 600.0 / 12, 1e-9);

  // No cards: nothing moves.
  M.setNumCards(0);
  CardBox(f, 1)->setPos(3, 4);
  f->TileCards();
  EXPECT_EQ(Pos(f, 1), QStringLiteral("3,4"));
}

TEST_F(MainWinTest, CardPositionRoundTrips) {
  zv::Form1* f = form();
  struct Case {
    double left, top;
    const char* stored;
    double readLeft, readTop;
  };
  const Case cases[] = {
      {7.9, 0, "00070000", 7, 0},
      {-5, 120, "00-50120", 0, 120},
      {-150, 45.7, "-1500045", -150, 45},
      {120, 45, "01200045", 120, 45},
      {12000, -2000, "9999-999", 9999, -999},  // beyond four characters: the nearest end
  };
  for (const Case& c : cases) {
    CardBox(f, 1)->setPos(c.left, c.top);
    f->StoreCardPosition(1);
    EXPECT_EQ(M.cardData(1, 0), QString::fromLatin1(c.stored));
    CardBox(f, 1)->setPos(333, 333);
    f->PlaceCardFromData(1);
    EXPECT_DOUBLE_EQ(CardBox(f, 1)->left(), c.readLeft) << c.stored;
    EXPECT_DOUBLE_EQ(CardBox(f, 1)->top(), c.readTop) << c.stored;
  }
  M.setCardData(1, 0, QString());
  f->PlaceCardFromData(1);
  EXPECT_EQ(Pos(f, 1), QStringLiteral("0,0"));

  // A damaged file may hold any number: the card gets a valid, far place, not a wrapped one.
  M.setCardData(1, 0, QStringLiteral("9e99-9e9"));
  f->PlaceCardFromData(1);
  EXPECT_EQ(CardBox(f, 1)->pos(), QPoint(1000000, -1000000));
  EXPECT_DOUBLE_EQ(CardBox(f, 1)->left(), 1000000);
  CardBox(f, 1)->setPos(std::nan(""), 5);
  EXPECT_EQ(Pos(f, 1), QStringLiteral("0,5"));
}

TEST_F(MainWinTest, RandomPlacesStayClearOfTheBandAndOfOtherCardsWhereTheyCan) {
  zv::Form1* f = form();
  f->resize(800, 600);
  M.setNumCards(2);
  CardBox(f, 2)->setPos(100, 200);
  CardBox(f, 2)->show();
  // First place (r = 0.1, 0.13) overlaps card 2; the second one is free and stays.
  sp->randoms = {0.1, 0.13, 0.9, 0.9, 0.5, 0.5};
  f->PlaceCardRandomly(1);
  EXPECT_DOUBLE_EQ(CardBox(f, 1)->left(), 0.9 * (800 - 200) + 40);
  EXPECT_DOUBLE_EQ(CardBox(f, 1)->top(), 0.9 * (600 - 100 - 90) + 100);
  EXPECT_EQ(sp->randoms.size(), 2u) << "a free place is kept";

  // Every place overlaps: the card ends at the 21st place drawn.
  sp->randoms.clear();
  for (int i = 0; i < 21; ++i) {
    sp->randoms.push_back(0.1);
    sp->randoms.push_back(0.13);
  }
  sp->randoms.push_back(0.7);
  f->PlaceCardRandomly(1);
  EXPECT_TRUE(f->CardOverlaps(1));
  EXPECT_EQ(sp->randoms.size(), 1u);

  // Whatever the numbers, a card lands below the band and inside the area.
  sp->randoms.clear();
  for (double r : {0.0, 0.999}) {
    CardBox(f, 2)->hide();
    sp->randoms = {r, r};
    f->PlaceCardRandomly(1);
    EXPECT_GE(CardBox(f, 1)->top(), 100);
    EXPECT_GE(CardBox(f, 1)->left(), 40);
    EXPECT_LE(CardBox(f, 1)->left() + 80, 800 - 40 + 1);
    EXPECT_LE(CardBox(f, 1)->top() + 60, 600);
  }
}

// The tip over a card shows a title that fits the screen whole on one line,
// as it always did, and of a longer one the beginning that fits, ended by
// "…": the tip is never wider than the screen.
TEST_F(MainWinTest, TheTipOverACardIsNeverWiderThanTheScreen) {
  zv::Form1* f = form();
  f->show();
  const int screen = f->screen()->availableGeometry().width();
  const int letter = QFontMetrics(QToolTip::font()).horizontalAdvance(QLatin1Char('W'));
  const struct {
    const char* what;
    QString title;
    bool whole;
  } cases[] = {
      {"a short title", QStringLiteral("Rex & <b>Max</b>"), true},
      {"a title nearly as wide as the screen", QString((screen - 60) / letter, QLatin1Char('W')), true},
      {"a title a little wider than the screen", QString(screen / letter + 10, QLatin1Char('W')), false},
      {"85,000 letters", QString(85000, QLatin1Char('W')), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    M.setCardData(1, 1, c.title);
    f->MakeCardThumbnail(1);
    CardBox(f, 1)->show();
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), CardBox(f, 1)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(CardBox(f, 1), &rest);
    ASSERT_TRUE(QToolTip::isVisible());
    const QWidget* tip = nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    EXPECT_LE(tip->width(), screen);
    const QString html = QToolTip::text();
    if (c.whole) {
      EXPECT_EQ(html, QStringLiteral("<p style='white-space:pre'>") + c.title.toHtmlEscaped() + QStringLiteral("</p>"));
    } else {
      EXPECT_TRUE(html.endsWith(QChar(0x2026) + QStringLiteral("</p>"))) << html.left(80).toStdString();
      EXPECT_LT(html.size(), 2 * screen);
    }
    QToolTip::hideText();
  }
}

TEST_F(MainWinTest, ThumbnailShowsPictureTitleAndHoverText) {
  zv::Form1* f = form();
  M.setCardSize(1);
  M.setCardData(1, 1, QStringLiteral("<b>Rex</b>"));
  zv::CardBoard::setCardPicture(PlainPicture(QColor(0, 0, 255)));
  zv::teacherSettings().setColText(QStringLiteral("255"));  // red titles
  f->MakeCardThumbnail(1);
  const QImage img = CardBox(f, 1)->picture();
  EXPECT_EQ(img.size(), QSize(80, 60));
  EXPECT_EQ(CardBox(f, 1)->hoverText(), QStringLiteral("<b>Rex</b>"));
  // Resting the pointer on the card shows its title as a tip, as written.
  f->show();
  CardBox(f, 1)->show();
  QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), CardBox(f, 1)->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(CardBox(f, 1), &rest);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("&lt;b&gt;Rex&lt;/b&gt;"))) << QToolTip::text().toStdString();
  QToolTip::hideText();
  EXPECT_EQ(img.pixelColor(70, 55), QColor(0, 0, 255));
  bool red = false, black = false;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 60; ++x) {
      const QColor c = img.pixelColor(x, y);
      red |= c.red() > 200 && c.green() < 60 && c.blue() < 60;
      black |= c.red() < 40 && c.green() < 40 && c.blue() < 40;
    }
  EXPECT_TRUE(red && black) << "the title in its colour over a black shadow";

  // A title colour that is not a number keeps the colour in force.
  zv::teacherSettings().setColText(QStringLiteral("crimson"));
  f->MakeCardThumbnail(1);
  EXPECT_EQ(f->titleColour(), QColor(255, 0, 0));

  // Text Only: a white card with the title in black only.
  M.setCardSize(2);
  f->ApplyCardSize();
  M.setNumCards(1);
  f->MakeCardThumbnail(1);
  const QImage text = CardBox(f, 1)->picture();
  EXPECT_EQ(text.size(), QSize(80, 24));
  bool anyRed = false;
  for (int y = 0; y < text.height(); ++y)
    for (int x = 0; x < text.width(); ++x) anyRed |= text.pixelColor(x, y).red() > 200 && text.pixelColor(x, y).green() < 60;
  EXPECT_FALSE(anyRed);
  EXPECT_EQ(text.pixelColor(79, 23), QColor(Qt::white));
}

TEST_F(MainWinTest, ACardTitleKeepsItsAccentsAndStandsClearOfTheFrame) {
  zv::Form1* f = form();
  for (int size : {1, 2}) {
    SCOPED_TRACE(size);
    M.setCardSize(size);
    f->ApplyCardSize();
    M.setNumCards(1);
    zv::CardBoard::setCardPicture(PlainPicture(QColor(255, 255, 255)));
    auto titled = [&](const char* title) {
      M.setCardData(1, 1, QString::fromUtf8(title));
      f->MakeCardThumbnail(1);
      return CardBox(f, 1)->picture();
    };
    const QImage plain = titled("EAEAE"), accented = titled("\xc3\x89\xc3\x82\xc3\x89\xc3\x82\xc3\x89");
    // The accents are drawn, not cut off at the card's top.
    int differing = 0;
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x) differing += plain.pixel(x, y) != accented.pixel(x, y) ? 1 : 0;
    EXPECT_GT(differing, 10);
    // The frame's rows and columns (and the pixel inside them) hold no letter.
    for (const QImage& img : {plain, accented})
      for (int i = 0; i < img.width(); ++i)
        for (int j : {0, 1}) {
          EXPECT_EQ(img.pixelColor(i, j), QColor(Qt::white)) << i << "," << j;
          if (i < img.height()) { EXPECT_EQ(img.pixelColor(j, i), QColor(Qt::white)) << j << "," << i; }
        }
  }
}

TEST_F(MainWinTest, ApplyCardSizeAndSelectionOutline) {
  zv::Form1* f = form();
  M.setNumCards(2);
  for (int size : {0, 1, 2, 7}) {
    M.setCardSize(size);
    f->ApplyCardSize();
  }
  EXPECT_EQ(QSize(M.cardWidth(), M.cardHeight()), QSize(80, 24)) << "an unknown size leaves the last";
  EXPECT_EQ(CardBox(f, 0)->size(), QSize(80, 24));
  EXPECT_EQ(CardBox(f, 2)->size(), QSize(80, 24));
  CardBox(f, 2)->setPos(50.6, 70);
  f->ShowSelectBox(2);  // a hidden image still gets the outline
  EXPECT_TRUE(SelectBoxOf(f)->isVisibleTo(f));
  EXPECT_EQ(SelectBoxOf(f)->geometry(), QRect(48, 68, 84, 28));

  // The outline is drawn in the border colour, 3 pixels wide, clear inside.
  f->ApplyBorderColour(QStringLiteral("255"));
  const QImage outline = SelectBoxOf(f)->grab().toImage();
  EXPECT_EQ(outline.pixelColor(0, 10), QColor(255, 0, 0));
  EXPECT_EQ(outline.pixelColor(2, 10), QColor(255, 0, 0));
  EXPECT_NE(outline.pixelColor(10, 10), QColor(255, 0, 0));
}

// ---- loading ----

TEST_F(MainWinTest, LoadPlacesCardsWithoutPositionAtRandomAndTheRestWhereTheyWereStored) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01200045"), QString(), QStringLiteral("00000300"),
                                                        QString(), QStringLiteral("05000000")});
  zv::Form1* f = form();
  f->resize(800, 600);
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(M.numCards(), 5);
  EXPECT_EQ(M.cardName(2), QStringLiteral("CARD0002"));
  EXPECT_EQ(M.cardData(3, 1), QStringLiteral("Card 3"));
  EXPECT_EQ(Pos(f, 1), QStringLiteral("120,45"));
  EXPECT_EQ(Pos(f, 3), QStringLiteral("0,300")) << "at the left edge but lower down: stays";
  EXPECT_EQ(Pos(f, 5), QStringLiteral("500,0")) << "high up but away from the edge: stays";
  EXPECT_GE(CardBox(f, 2)->top(), 100);
  EXPECT_GE(CardBox(f, 4)->top(), 100);
  EXPECT_EQ(SelectBoxOf(f)->geometry().topLeft(),
            QPoint(int(CardBox(f, 4)->left()) - 2, int(CardBox(f, 4)->top()) - 2));
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(CardBox(f, i)->isVisibleTo(f)) << i;
  EXPECT_FALSE(CardBox(f, 6)->isVisibleTo(f));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("[%1 - 5 Card(s)] - Zorvane Release 1.2 (Build 71)").arg(db));
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(MainWinTest, ReloadKeepsShownCardsInPlaceAndRenumbersWhenFilesComeAndGo) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100"), QStringLiteral("02000200"),
                                                        QStringLiteral("03000300")});
  zv::Form1* f = form();
  f->resize(800, 600);
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  CardBox(f, 1)->setPos(400, 400);  // dragged, not saved

  // Another pupil moves card 2 in its file: shown images stay put.
  WriteDatabase(db, {QStringLiteral("Name"), QStringLiteral("Colour")},
                {{QStringLiteral("CARD0002"), QStringLiteral("06000500"), {QStringLiteral("Card 2")}, {}}});
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(Pos(f, 1), QStringLiteral("400,400"));
  EXPECT_EQ(Pos(f, 2), QStringLiteral("200,200"));
  EXPECT_EQ(M.cardData(1, 0), QStringLiteral("01000100")) << "the dragged place is dropped from memory";

  // A card whose file sorts first: every card moves one slot up, and each
  // card that was showing stays where it stood; the new one stands at its
  // stored place. The selection stays on its card.
  W().currentCard = 3;
  f->ShowSelectBox(3);
  WriteBytes(db + QStringLiteral("/AAAAAAAA.zcd"), CrLf({"\"07000450\"", "\"New\""}));
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(M.numCards(), 4);
  EXPECT_EQ(M.cardData(1, 1), QStringLiteral("New"));
  EXPECT_EQ(CardBox(f, 1)->hoverText(), QStringLiteral("New"));
  EXPECT_EQ(Pos(f, 1), QStringLiteral("700,450"));
  EXPECT_EQ(CardBox(f, 2)->hoverText(), QStringLiteral("Card 1"));
  EXPECT_EQ(Pos(f, 2), QStringLiteral("400,400")) << "the dragged card stays where it was dragged";
  EXPECT_EQ(CardBox(f, 4)->hoverText(), QStringLiteral("Card 3"));
  EXPECT_EQ(Pos(f, 4), QStringLiteral("300,300"));
  EXPECT_EQ(W().currentCard, 4);
  EXPECT_EQ(SelectBoxOf(f)->geometry().topLeft(), QPoint(298, 298));

  // A card file goes: the cards after it keep their places, the last image is hidden.
  ASSERT_TRUE(QFile::remove(db + QStringLiteral("/CARD0001.zcd")));
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(M.numCards(), 3);
  EXPECT_EQ(CardBox(f, 2)->hoverText(), QStringLiteral("Card 2"));
  EXPECT_EQ(Pos(f, 2), QStringLiteral("200,200"));
  EXPECT_EQ(Pos(f, 3), QStringLiteral("300,300"));
  EXPECT_FALSE(CardBox(f, 4)->isVisibleTo(f));
  EXPECT_TRUE(M.cardName(4).isEmpty());
  EXPECT_TRUE(M.cardData(4, 1).isEmpty());
}

TEST_F(MainWinTest, ACardInTheTopLeftCornerGetsANewPlaceAtEveryReload) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("00000010")});
  zv::Form1* f = form();
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_GE(CardBox(f, 1)->top(), 100);
  CardBox(f, 1)->setPos(0.5, 20);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_GE(CardBox(f, 1)->top(), 100);
}

// Whoever adds or takes away a card, the title counts the cards at once.
TEST_F(MainWinTest, TheTitleCountsTheCardsWheneverTheirNumberChanges) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100"), QStringLiteral("02000200")});
  zv::Form1* f = form();
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(f->windowTitle(), QStringLiteral("[%1 - 2 Card(s)] - Zorvane Release 1.2 (Build 71)").arg(db));
  M.setNumCards(3);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("[%1 - 3 Card(s)] - Zorvane Release 1.2 (Build 71)").arg(db));
  M.setNumCards(1);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("[%1 - 1 Card(s)] - Zorvane Release 1.2 (Build 71)").arg(db));
}

TEST_F(MainWinTest, EmptyAndMissingFolders) {
  zv::Form1* f = form();
  const QString empty = tempPath(QStringLiteral("empty"));
  QDir().mkpath(empty);
  M.setDbPath(empty);
  EXPECT_TRUE(f->LoadAllCards());
  EXPECT_EQ(M.numCards(), 0);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("[%1 - 0 Card(s)] - Zorvane Release 1.2 (Build 71)").arg(empty));

  // A folder that is missing (or no folder at all) fails and changes nothing.
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100")});
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  for (const QString& gone : {tempPath(QStringLiteral("gone")), QString()}) {
    M.setDbPath(gone);
    EXPECT_FALSE(f->LoadAllCards());
    EXPECT_EQ(M.numCards(), 1);
    EXPECT_TRUE(CardBox(f, 1)->isVisibleTo(f));
  }
}

TEST_F(MainWinTest, AFolderOfMoreThan100CardsLoadsTheFirst100AndSaysSoOnce) {
  const QString db = tempPath(QStringLiteral("big"));
  QList<SampleCard> cards;
  for (int i = 1; i <= 103; ++i)
    cards.append({QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("01000100"),
                  {QString::number(i)}, {}});
  WriteDatabase(db, {QStringLiteral("N"), QStringLiteral("M")}, cards, /*text only*/ 2);
  zv::Form1* f = form();
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(M.numCards(), 100);
  EXPECT_EQ(M.cardName(100), QStringLiteral("C0000100"));
  EXPECT_TRUE(CardBox(f, 100)->isVisibleTo(f));
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("103"))) << sp->messages[0].text.toStdString();
  f->LoadAllCards();
  f->SetAutoRefresh(QStringLiteral("On"));
  f->refreshTimer_Timer();
  EXPECT_EQ(sp->messages.size(), 1) << "told once";
  f->SetAutoRefresh(QStringLiteral("Off"));

  // Fewer cards follow: image 100 is hidden too.
  for (int i = 51; i <= 103; ++i) QFile::remove(db + QStringLiteral("/C%1.zcd").arg(i, 7, 10, QLatin1Char('0')));
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(M.numCards(), 50);
  EXPECT_FALSE(CardBox(f, 100)->isVisibleTo(f));
  EXPECT_FALSE(CardBox(f, 51)->isVisibleTo(f));
  EXPECT_TRUE(M.cardName(100).isEmpty());
}

TEST_F(MainWinTest, ACardWhosePictureWillNotLoadShowsBlankNotTheCardBefore) {
  const QString db = tempPath(QStringLiteral("db"));
  WriteDatabase(db, {QStringLiteral("Name"), QStringLiteral("Colour")},
                {{QStringLiteral("AAAAAAAA"), QStringLiteral("01000100"), {QString()}, PlainPicture(Qt::red)},
                 {QStringLiteral("BBBBBBBB"), QStringLiteral("02000100"), {QString()}, {}}});
  zv::Form1* f = form();
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(CardBox(f, 1)->picture().pixelColor(40, 40), QColor(Qt::red));
  EXPECT_EQ(CardBox(f, 2)->picture().pixelColor(40, 40), QColor(Qt::white));
  EXPECT_EQ(sp->messages.size(), 1) << "an ordinary load reports the missing picture";
}

// A card picture that is an icon wrapping a PNG whose text chunk declares a
// gigabyte (331 bytes in all; its header says 1 x 1, so it would be decoded on
// the window's thread): the database opens, the card shows blank, the message
// names the file, and nothing near what the chunk declares is set aside. Run
// in a process of its own, whose peak memory tells.
TEST_F(MainWinTest, ACardPictureInAFormatNotReadIsRefusedWithoutSettingAsideWhatItDeclares) {
  const QString db = tempPath(QStringLiteral("db"));
  WriteDatabase(db, {QStringLiteral("Name"), QStringLiteral("Colour")},
                {{QStringLiteral("AAAAAAAA"), QStringLiteral("01000100"), {QString()}, PlainPicture(Qt::red)},
                 {QStringLiteral("BBBBBBBB"), QStringLiteral("02000100"), {QString()}, PlainPicture(Qt::red)}});
  const QString icon = db + QStringLiteral("/BBBBBBBB.bmp");
  WriteBytes(icon, ReadBytes(Fixture(QStringLiteral("pictures/icon-of-text-chunk-claims-1gb.ico"))));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        zv::Form1* f = form();
        M.setDbPath(db);
        const long before = PeakMegabytes();
        const bool opened = f->LoadAllCards();
        f->waitForPictures();
        const long grew = PeakMegabytes() - before;
        const QString told = sp->messages.size() == 1 ? sp->messages[0].text : QString();
        const bool ok = opened && grew < 256 && CardBox(f, 1)->picture().pixelColor(40, 40) == QColor(Qt::red) &&
                        CardBox(f, 2)->picture().pixelColor(40, 40) == QColor(Qt::white) &&
                        told == QStringLiteral("The file \"%1\" is not a picture Zorvane can read.").arg(icon);
        if (!ok)
          std::fprintf(stderr, "opened: %d, %ld MB more at the peak, %lld messages, the first: %s\n", opened, grew,
                       qlonglong(sp->messages.size()), qPrintable(told));
        zv::Form1::destroyInstance();
        tmp_.remove();
        std::fflush(stderr);
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A folder of cards whose pictures are all missing (made elsewhere, pictures
// removed) asks for one OK, not one per card.
TEST_F(MainWinTest, ManyMissingPicturesAreToldAboutInOneMessage) {
  const QString db = tempPath(QStringLiteral("db"));
  QList<SampleCard> cards;
  for (int i = 1; i <= 30; ++i)
    cards.append({QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("01000100"),
                  {QString::number(i)}, {}});
  WriteDatabase(db, {QStringLiteral("N"), QStringLiteral("M")}, cards);
  zv::Form1* f = form();
  M.setDbPath(db);
  ASSERT_TRUE(f->LoadAllCards());
  EXPECT_EQ(M.numCards(), 30);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("C0000001.bmp"))) << sp->messages[0].text.toStdString();
  EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("30 cards"))) << sp->messages[0].text.toStdString();

  f->SetAutoRefresh(QStringLiteral("On"));
  f->refreshTimer_Timer();
  EXPECT_EQ(sp->messages.size(), 2) << "switching refresh on tells once more, its ticks do not";
  f->SetAutoRefresh(QStringLiteral("Off"));
}

// ---- automatic refresh ----

TEST_F(MainWinTest, RefreshSwitchesOnOnlyForOnAndReloadsAtEveryTick) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100")});
  zv::Form1* f = form();
  f->setRefreshBoxEnabled(true);
  f->setViewButtonsEnabled(true);
  M.setDbPath(db);
  for (const char* word : {"on", "ON", "On"}) {
    f->SetAutoRefresh(QString::fromLatin1(word));
    EXPECT_TRUE(zvtest::Child<QTimer>(f, "refreshTimer")->isActive()) << word;
    EXPECT_TRUE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isChecked());
    EXPECT_EQ(zvtest::Child<QTimer>(f, "refreshTimer")->interval(), 2000);
    f->SetAutoRefresh(QStringLiteral("Yes"));
    EXPECT_FALSE(zvtest::Child<QTimer>(f, "refreshTimer")->isActive());
    EXPECT_FALSE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isChecked());
  }
  EXPECT_EQ(M.numCards(), 1) << "switching on reloads at once";

  // Ticking the box switches on; a new card appears at the next tick.
  f->show();
  QTest::mouseClick(zvtest::Child<QCheckBox>(f, "refreshCheck"), Qt::LeftButton, {}, QPoint(10, 11));
  EXPECT_TRUE(zvtest::Child<QTimer>(f, "refreshTimer")->isActive());
  WriteDatabase(db, {QStringLiteral("Name"), QStringLiteral("Colour")}, {{QStringLiteral("CARD0002"), QString(), {QStringLiteral("B")}, {}}});
  M.setDbPath(db);
  f->refreshTimer_Timer();
  EXPECT_EQ(M.numCards(), 2);
  QTest::mouseClick(zvtest::Child<QCheckBox>(f, "refreshCheck"), Qt::LeftButton, {}, QPoint(10, 11));
  EXPECT_FALSE(zvtest::Child<QTimer>(f, "refreshTimer")->isActive());
}

TEST_F(MainWinTest, WhileCardsGlideTheRefreshBoxTheTickAndTheViewButtonsDoNothing) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100")});
  zv::Form1* f = form();
  f->setRefreshBoxEnabled(true);
  f->setViewButtonsEnabled(true);
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  M.setDbPath(db);
  W().arrangementRunning = true;
  QTest::mouseClick(zvtest::Child<QCheckBox>(f, "refreshCheck"), Qt::LeftButton, {}, QPoint(10, 11));
  EXPECT_FALSE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isChecked());
  EXPECT_FALSE(zvtest::Child<QTimer>(f, "refreshTimer")->isActive());
  zvtest::Child<QTimer>(f, "refreshTimer")->start();
  f->refreshTimer_Timer();
  QTest::mouseClick(zvtest::Child<zv::PictureButton>(f, "btnTable"), Qt::LeftButton);
  EXPECT_EQ(M.numCards(), 0) << "nothing was reloaded";
  EXPECT_FALSE(zvtest::Child<zv::PictureButton>(f, "btnTable")->pressed());

  // Once the cards stand still, the box and the tick work again.
  W().arrangementRunning = false;
  f->refreshTimer_Timer();
  EXPECT_EQ(M.numCards(), 1);
  zvtest::Child<QTimer>(f, "refreshTimer")->stop();
  QTest::mouseClick(zvtest::Child<QCheckBox>(f, "refreshCheck"), Qt::LeftButton, {}, QPoint(10, 11));
  EXPECT_TRUE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isChecked());
  EXPECT_TRUE(zvtest::Child<QTimer>(f, "refreshTimer")->isActive());
}

TEST_F(MainWinTest, WithRefreshOnEachProblemIsReportedOnceNotAtEveryTick) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100"), QStringLiteral("02000100")});
  WriteBytes(db + QStringLiteral("/CARD0002.bmp"), "not a picture");
  WriteBytes(db + QStringLiteral("/db-info.zdb"), "\"x\"\r\n");
  zv::Form1* f = form();
  M.setDbPath(db);
  f->SetAutoRefresh(QStringLiteral("On"));
  const int first = int(sp->messages.size());
  EXPECT_EQ(first, 2) << "the information file and the picture, once each";
  for (int tick = 0; tick < 3; ++tick) f->refreshTimer_Timer();
  EXPECT_EQ(sp->messages.size(), first);
  EXPECT_EQ(CardBox(f, 2)->picture().pixelColor(40, 40), QColor(Qt::white));

  // The folder goes: told once, refresh switches off, the cards stay.
  QDir(db).removeRecursively();
  f->refreshTimer_Timer();
  EXPECT_EQ(sp->messages.size(), first + 1);
  EXPECT_EQ(sp->messages.last().text, QStringLiteral("Unable to open Database. It may be corrupt or removed."));
  EXPECT_FALSE(zvtest::Child<QTimer>(f, "refreshTimer")->isActive());
  EXPECT_FALSE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isChecked());
  EXPECT_EQ(M.numCards(), 2);
  EXPECT_TRUE(CardBox(f, 2)->isVisibleTo(f));
  f->refreshTimer_Timer();
  EXPECT_EQ(sp->messages.size(), first + 1);
}

}  // namespace
}  // namespace zvtest

namespace zvtest {
namespace {

// Titles are laid out once and drawn twice; the card looks as when each pass
// laid the title out by itself.
TEST_F(MainWinTest, ThumbnailTitleLooksAsWhenEachPassLaidItOut) {
  zv::Form1* f = form();
  M.setCardSize(1);
  zv::teacherSettings().setColText(QStringLiteral("65280"));  // green titles
  for (const char* title : {"Rex", "A long title that runs past the card", "Écureuil 12", "", "חתול", "قطة"}) {
    M.setCardData(1, 1, QString::fromUtf8(title));
    zv::CardBoard::setCardPicture(PlainPicture(QColor(40, 90, 200)));
    f->MakeCardThumbnail(1);
    QImage expected(80, 60, QImage::Format_RGB32);
    {
      QPainter p(&expected);
      QFont font(QStringLiteral("Comic Sans MS"), 10);
      font.setBold(true);
      p.setFont(font);
      p.drawImage(expected.rect(), zv::CardBoard::cardPicture());
      const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
      // Clear of the frame, with room above for accents.
      const QFontMetrics fm(font);
      const int rise = std::max(0, -fm.boundingRect(QStringLiteral("\u00C9\u00C2\u00C5")).top() - fm.ascent());
      p.setPen(Qt::black);
      p.drawText(QRect(3, 2 + rise, 80, 60), flags, M.cardData(1, 1));
      p.setPen(QColor(0, 255, 0));
      p.drawText(QRect(2, 1 + rise, 80, 60), flags, M.cardData(1, 1));
    }
    EXPECT_EQ(CardBox(f, 1)->picture(), expected) << title;
  }
}

// A load draws its thumbnails on worker threads while it reads on; each must
// look as the window's own thread draws it, at every card size.
TEST_F(MainWinTest, ThumbnailsDrawnWhileLoadingLookAsTheWindowDrawsThem) {
  QList<SampleCard> cards = FruitCards();
  const QStringList titles{QStringLiteral("\u00C9cureuil \u00E0 l'\u00E9cole"), QString(),
                           QStringLiteral("A title far too long for any card to show whole"),
                           QStringLiteral("Tab\there"), QStringLiteral("\u00C5\u00D1\u00C7"), QStringLiteral("x")};
  for (int i = 0; i < titles.size(); ++i)
    cards.append({QStringLiteral("EXTRA%1").arg(i, 3, 10, QLatin1Char('0')), QString(),
                  {titles[i], QStringLiteral("red"), QStringLiteral("sweet")},
                  PlainPicture(QColor::fromHsv(i * 50, 200, 200))});
  // Pictures of other sizes stand in the picture area's top-left corner; the
  // last of them is the last card, whose picture the picture area holds.
  for (const QSize& size : {QSize(100, 80), QSize(200, 150)}) {
    QImage odd(size, QImage::Format_RGB32);
    odd.fill(QColor(200, 120, 40));
    cards.append(
        {QStringLiteral("ZODD%1").arg(size.width(), 4, 10, QLatin1Char('0')), QString(), {QStringLiteral("Odd")}, odd});
  }
  // A picture in another format is read on this thread as before.
  cards.append({QStringLiteral("BPNGCARD"), QString(), {QStringLiteral("Png")}, PlainPicture(Qt::black)});
  ASSERT_GT(cards.size(), 16);
  for (int size : {0, 1, 2}) {
    SCOPED_TRACE(size);
    const QString db = tempPath(QStringLiteral("sized%1").arg(size));
    WriteDatabase(db, FruitFields(), cards, size);
    if (size != 2) {
      QImage png(zv::kPictureWidth, zv::kPictureHeight, QImage::Format_ARGB32);
      png.fill(QColor(90, 30, 160, 128));
      ASSERT_TRUE(png.save(db + QStringLiteral("/BPNGCARD.bmp"), "PNG"));
    }
    zv::Form1* f = form();
    zv::teacherSettings().setColText(QStringLiteral("65280"));
    M.setDbPath(db);
    ASSERT_TRUE(f->LoadAllCards());
    f->waitForPictures();
    ASSERT_EQ(M.numCards(), cards.size());
    QList<QImage> loaded;
    for (int i = 1; i <= M.numCards(); ++i) loaded.append(CardBox(f, i)->picture());
    // The picture area holds the last card's picture.
    const QImage last(zv::CardFilePath(M.numCards(), QStringLiteral(".bmp")));
    EXPECT_EQ(zv::CardBoard::cardPicture(), last.isNull() ? zv::BlankCardPicture() : zv::CardPictureFrom(last));
    for (int i = 1; i <= M.numCards(); ++i) {
      const QImage picture(zv::CardFilePath(i, QStringLiteral(".bmp")));
      f->MakeCardThumbnail(i, picture.isNull() ? zv::BlankCardPicture() : zv::CardPictureFrom(picture));
      EXPECT_EQ(loaded[i - 1], CardBox(f, i)->picture()) << M.cardName(i).toStdString();
      EXPECT_EQ(CardBox(f, i)->size(), loaded[i - 1].size());
    }
    zv::Form1::destroyInstance();
  }
}

TEST_F(MainWinTest, ACardWithoutAPictureIsWhiteUnderItsTitle) {
  zv::Form1* f = form();
  M.setCardSize(1);
  M.setCardData(1, 1, QStringLiteral("Rex"));
  f->MakeCardThumbnail(1, PlainPicture(Qt::red));
  f->MakeCardThumbnail(1, QImage());  // nothing of the card drawn before shows through
  const QImage shown = CardBox(f, 1)->picture();
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) ASSERT_NE(shown.pixel(x, y), QColor(Qt::red).rgb()) << x << "," << y;
  EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() - 2), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace zvtest
