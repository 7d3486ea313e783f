// The card screen on paper: one landscape page, in proportion, inside the page;
// cards, Venn diagram, titles and group captions as the pupil left them.
#include <QApplication>
#include <QLabel>

#include "arranging/arranging.h"
#include "arranging/groupform.h"
#include "board/overlaylayer.h"
#include "board/windowstate.h"
#include "database/module1.h"
#include "database/teachersettings.h"
#include "output/screenprint.h"
#include "print_support.h"
#include "support/card_images.h"

using namespace zvtest;
using zv::M;
using zv::W;

namespace {
// Points on the page per screen pixel, and the page point of a screen x / y,
// by the page set-up of the print.
double Ratio(const zv::PrintPageSetup& s) { return s.printWidth / s.printRefWidth / 20.0; }
double PtX(const zv::PrintPageSetup& s, double px) { return PageX(s.printMargin + px * Ratio(s) * 20.0); }
double PtY(const zv::PrintPageSetup& s, double py) { return PtX(s, py); }  // one margin, one ratio for both
}  // namespace

// Four window sizes, one wider than the page's shape (1600 x 600) and one taller than it (720 x
// 1000), so that both the width and the height are tried as the side that limits the fit.
TEST_F(PrintTest, TheWholeWindowFitsALandscapePageInProportion) {
  const QSize windows[] = {{800, 600}, {1280, 720}, {1600, 600}, {720, 1000}};
  for (const QSize& size : windows) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    // The window is resized before the cards are made, so the second card's place, counted back
    // from the new width and height, lands in the bottom-right corner of this size.
    form->resize(size);
    // Cards in the top-left corner below the menu line and in the bottom-right corner.
    MakeCards({{0, 33}, {size.width() - 80, size.height() - 60}});
    // The page set-up it returns is what PtX and PtY below use to turn screen pixels into page
    // points for this print.
    const zv::PrintPageSetup s = zv::PrintCardScreen();
    // Stops this size at once if the print reported a problem, before a PDF is read that may not
    // have been written.
    ASSERT_TRUE(sp->messages.isEmpty());
    const QString pdf = LastJob();
    EXPECT_EQ(PdfPages(pdf), 1);
    const QSizeF paper = PdfPageSize(pdf);
    EXPECT_GT(paper.width(), paper.height()) << "landscape";
    // Width and height are scaled by the same factor; PtY borrows PtX's formula only because of
    // this.
    EXPECT_NEAR(s.printWidth / s.printRefWidth, s.printHeight / s.printRefHeight, 1e-6);

    // At 36 dpi one rendered pixel is two points (72 / 36), so the tolerances of 2 pixels below
    // allow 4 points.
    const int dpi = 36;
    const QRect ink = InkBox(PdfRender(pdf, dpi));
    const double px = dpi / 72.0;  // rendered pixels per point
    // PtX of screen x 0 is the left margin alone, and the same margin is taken for the other three
    // edges.
    const double marginPx = PtX(s, 0) * px;
    EXPECT_NEAR(ink.left(), marginPx, 2);
    // The top of the ink is the first card at screen y 33, not the margin, because the band above
    // y 33 holds no card.
    EXPECT_NEAR(ink.top(), PtY(s, 33) * px, 2);
    // The extra pixel allows for rounding in the render; the ink must not pass the margin on the
    // right or at the bottom.
    EXPECT_LE(ink.right(), paper.width() * px - marginPx + 1) << "right edge on the page";
    EXPECT_LE(ink.bottom(), paper.height() * px - marginPx + 1) << "bottom edge on the page";
    // The ink spans from the first card at (0, 33) to the far corner of the second card, compared
    // with the window's width over its height less 33; for 800 x 600 that is 800 / 567, about
    // 1.41, within 0.03.
    EXPECT_NEAR(double(ink.width()) / ink.height(), double(size.width()) / (size.height() - 33), 0.03);
    // Each reaches the margin on the side where it would otherwise run off.
    EXPECT_TRUE(ink.right() >= paper.width() * px - marginPx - 3 ||
                ink.bottom() >= paper.height() * px - marginPx - 3);
  }
}

// Three cards, one of them hidden on the screen, must still give three pictures in the PDF.
TEST_F(PrintTest, EveryCardPrintsWithItsPictureHiddenOrNot) {
  MakeCards({{10, 40}, {200, 200}, {400, 300}});
  // Card 2's box is hidden on the screen; the print is expected to carry its picture anyway.
  CardBox(form, 2)->hide();
  zv::PrintCardScreen();
  const QString pdf = LastJob();
  EXPECT_EQ(PdfImageCount(pdf), 3);
  EXPECT_EQ(PdfPages(pdf), 1);
}

// Each case sets the diagram's three parts and the two titles independently, so the titles are
// checked both with and without the diagram.
TEST_F(PrintTest, VennDiagramAndTitlesPrintOnlyWhileShown) {
  struct Case {
    const char* name;
    bool venn, search, other;
  };
  const Case cases[] = {
      {"nothing shown", false, false, false},
      {"titles without the diagram", false, true, true},
      {"diagram without titles", true, false, false},
      {"the whole Venn view", true, true, true},
  };
  using Part = zv::OverlayLayer::VennPart;
  zv::OverlayLayer& overlays = form->board().overlays();
  // The box spans 20..620 x 60..460 and both circles (60..300 and 220..460 across, 120..360 down)
  // lie inside it, as do the titles at y 90, so the box alone sets the ink's bounds whenever the
  // diagram shows.
  overlays.placeVenn(Part::Box, QRect(20, 60, 600, 400));
  overlays.placeVenn(Part::LeftCircle, QRect(60, 120, 240, 240));
  overlays.placeVenn(Part::RightCircle, QRect(220, 120, 240, 240));
  // The titles' text and places are set once; only their visibility changes from case to case.
  zvtest::Child<QLabel>(form, "searchTitle")->setText(QStringLiteral("Furry"));
  zvtest::Child<QLabel>(form, "searchTitle")->move(100, 90);
  zvtest::Child<QLabel>(form, "otherTitle")->setText(QStringLiteral("Small"));
  zvtest::Child<QLabel>(form, "otherTitle")->move(300, 90);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box and both circles follow c.venn together, so the diagram is either whole or absent.
    zvtest::Child<QWidget>(form, "VennBox")->setVisible(c.venn);
    zvtest::Child<QWidget>(form, "VennLeftCircle")->setVisible(c.venn);
    zvtest::Child<QWidget>(form, "VennRightCircle")->setVisible(c.venn);
    zvtest::Child<QLabel>(form, "searchTitle")->setVisible(c.search);
    zvtest::Child<QLabel>(form, "otherTitle")->setVisible(c.other);
    const zv::PrintPageSetup s = zv::PrintCardScreen();
    const QString pdf = LastJob();
    QStringList expected;
    if (c.search) expected << QStringLiteral("Furry");
    if (c.other) expected << QStringLiteral("Small");
    // The expected list is built search title first, then the other title, so PdfTexts must return
    // them in that order.
    EXPECT_EQ(PdfTexts(pdf), expected);
    const int dpi = 36;
    const double px = dpi / 72.0;
    const QRect ink = InkBox(PdfRender(pdf, dpi));
    // Without the diagram the ink box is only checked when nothing at all is shown; titles alone
    // leave some ink whose bounds are not tested.
    if (!c.venn) {
      if (expected.isEmpty()) { EXPECT_TRUE(ink.isEmpty()) << "a blank page"; }
      continue;
    }
    // The rectangle is the outermost mark; the circles lie inside it.
    EXPECT_NEAR(ink.left(), PtX(s, 20) * px, 2);
    EXPECT_NEAR(ink.top(), PtY(s, 60) * px, 2);
    EXPECT_NEAR(ink.right(), PtX(s, 620) * px, 2);
    EXPECT_NEAR(ink.bottom(), PtY(s, 460) * px, 2);
  }
}

// Five cards all start at (100, 100); with case sensitivity "Other" and "OTHER" differ, so the
// values Cat, Other, Dog, Cat and OTHER make four groups.
TEST_F(PrintTest, GroupCaptionsPrintLargerAtTheirCardsWithoutLabelZero) {
  zv::SetDefaultFields();
  const QStringList values = {"Cat", "Other", "Dog", "Cat", "OTHER"};
  QList<QPoint> places;
  for (int i = 0; i < values.size(); ++i) places << QPoint(100, 100);
  MakeCards(places);
  for (int i = 1; i <= values.size(); ++i) M.setCardData(i, 1, values[i - 1]);
  // Case sensitivity is turned on before GroupCards, so that the grouping counts "Other" and
  // "OTHER" as two values.
  zv::teacherSettings().setCaseSensitive(true);
  zv::GroupCards(1);
  zv::AnimateGroups(1);
  ASSERT_EQ(W().numGroups, 4);
  // Label 0 is visible on the screen, so the counts of one word per value below come from the
  // print leaving it out, not from it being hidden.
  ASSERT_FALSE(zvtest::Child<QLabel>(form, "GroupLabel", 0)->isHidden());
  // A title of the group labels' size, printed at its own size, for comparison.
  zvtest::Child<QLabel>(form, "searchTitle")->setFont(zvtest::Child<QLabel>(form, "GroupLabel", 1)->font());
  zvtest::Child<QLabel>(form, "searchTitle")->setText(QStringLiteral("Pets"));
  zvtest::Child<QLabel>(form, "searchTitle")->move(300, 50);
  zvtest::Child<QLabel>(form, "searchTitle")->show();
  const zv::PrintPageSetup s = zv::PrintCardScreen();
  const QList<PdfWord> words = PdfWords(LastJob());
  QStringList texts;
  for (const PdfWord& w : words) texts << w.text;
  EXPECT_EQ(texts.count(QStringLiteral("Other")), 1) << texts.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(texts.count(QStringLiteral("OTHER")), 1);
  EXPECT_EQ(texts.count(QStringLiteral("Cat")), 1);
  EXPECT_EQ(texts.count(QStringLiteral("Dog")), 1);
  double titleHeight = 0;
  for (const PdfWord& w : words)
    if (w.text == QLatin1String("Pets")) titleHeight = w.box.height();
  ASSERT_GT(titleHeight, 0);
  for (int g = 1; g <= W().numGroups; ++g) {
    const QLabel* l = zvtest::Child<QLabel>(form, "GroupLabel", g);
    SCOPED_TRACE(l->text().toStdString());
    // GroupLabelTag gives the number of the card a caption belongs to; the caption's left edge is
    // checked against that card's left edge.
    const int card = zv::GroupLabelTag(g).toInt();
    for (const PdfWord& w : words) {
      if (w.text != l->text()) continue;
      EXPECT_NEAR(w.box.left(), PtX(s, CardBox(form, card)->left()), 1.5);
      EXPECT_NEAR(w.box.top(), PtY(s, l->y()), 1.5);
      // Captions print about 1.3 times the reference height: with a 10-point title the caption
      // must measure 12.4 to 13.6.
      EXPECT_NEAR(w.box.height() / titleHeight, 1.3, 0.06);
    }
  }
}

// Two different failures, no printer and a picture that cannot be drawn, must end the same way:
// one critical message and the normal pointer.
TEST_F(PrintTest, AScreenPrintThatFailsIsAbortedAndSaysSo) {
  struct Case {
    const char* name;
    bool printer;  // a PDF printer is there
    bool blankPicture;
  };
  const Case cases[] = {{"no printer installed", false, false}, {"a card picture that cannot be drawn", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages are cleared for each case, so the size of 1 asserted below counts only this case's
    // message.
    sp->messages.clear();
    // An empty print folder stands for no PDF printer; the second case has a printer and fails on
    // the picture instead.
    sp->printFolder = c.printer ? tempPath() : QString();
    MakeCards({{10, 40}, {200, 200}});
    // A null QImage as card 2's picture.
    if (c.blankPicture) CardBox(form, 2)->setPicture(QImage());
    zv::PrintCardScreen();
    // The override cursor must be gone after the abort, not left as a busy pointer.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text, QStringLiteral("Make sure your printer is ready !"));
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Printer Problem"));
    EXPECT_EQ(sp->messages[0].icon, zv::MsgIcon::Critical);
  }
}

// A group's value a little too long for its label on the screen, but short
// enough for the paper: the print carries it whole, as it always did.
TEST_F(PrintTest, AGroupCaptionTooLongForItsLabelPrintsWholeWhereThePaperHoldsIt) {
  // The long value is on cards 1 and 5, so the groups are that value, Dog, Hen and Fish: four.
  zv::SetDefaultFields();
  const QString longer = QStringLiteral("Tabby cat with long white paws");
  const QStringList values = {longer, "Dog", "Hen", "Fish", longer};
  QList<QPoint> places;
  for (int i = 0; i < values.size(); ++i) places << QPoint(100, 100);
  MakeCards(places);
  for (int i = 1; i <= values.size(); ++i) M.setCardData(i, 1, values[i - 1]);
  zv::GroupCards(1);
  zv::AnimateGroups(1);
  ASSERT_EQ(W().numGroups, 4);
  const QLabel* l = zvtest::Child<QLabel>(form, "GroupLabel", 1);
  // Label 1 shows less than the whole value on the screen; the print is checked against the whole
  // value, not the label's text.
  ASSERT_NE(l->text(), longer) << "the label shows only a beginning";
  zv::PrintCardScreen();
  QStringList texts;
  for (const PdfWord& w : PdfWords(LastJob())) texts << w.text;
  // "paws" is the value's last word, so finding it shows the print carried the value to its end.
  EXPECT_TRUE(texts.contains(QStringLiteral("paws"))) << texts.join(QLatin1Char(' ')).toStdString();
}
