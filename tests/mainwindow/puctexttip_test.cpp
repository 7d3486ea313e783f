// The text tip balloon: line-break markers, label or scrolling box, picture margin, font.
#include <QLabel>
#include <QPlainTextEdit>

#include "mainwindow/opening_support.h"
#include "mainwindow/puctexttip.h"

using namespace zv;

namespace zvtest {
namespace {

// Each test gets a 500 by 300 host window holding one tip at (10,10), 232 wide and 90 high, so the
// pixel positions and widths checked below can be worked out from those numbers.
class TextTipTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    host.resize(500, 300);
    // The tip is a child of host, so Qt deletes it when host is destroyed at the end of each test.
    tip = new PucTextTip(QStringLiteral("Tip2"), &host);
    tip->setGeometry(10, 10, 232, 90);
    host.show();
  }
  QWidget host;
  PucTextTip* tip = nullptr;
};

TEST_F(TextTipTest, ShowsItsOwnNameUntilATextIsSet) {
  EXPECT_EQ(tip->text(), QStringLiteral("Tip2"));
  EXPECT_EQ(Child<QLabel>(tip, "lblTip")->text(), QStringLiteral("Tip2"));
}

// In each case, stored is what text() gives back and shown is what both the label and the box
// display. Uppercase <CR> is stored as <B>, while lowercase markers are kept and not broken, so
// the markers are matched by case.
TEST_F(TextTipTest, LineBreakMarkers) {
  const struct {
    const char* in;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"one<CR>two", "one<B>two", "one\ntwo"},
      {"one<B>two", "one<B>two", "one\ntwo"},
      {"one<cr>two<b>three", "one<cr>two<b>three", "one<cr>two<b>three"},
  };
  for (const auto& c : cases) {
    tip->setText(QString::fromLatin1(c.in));
    EXPECT_EQ(tip->text(), QString::fromLatin1(c.stored)) << c.in;
    EXPECT_EQ(Child<QLabel>(tip, "lblTip")->text(), QString::fromLatin1(c.shown)) << c.in;
    EXPECT_EQ(Child<QPlainTextEdit>(tip, "txtTip")->toPlainText(), QString::fromLatin1(c.shown)) << c.in;
  }
}

TEST_F(TextTipTest, ATallTextScrollsAndAShortOneBringsTheLabelBack) {
  // Ten lines do not fit in the 90-pixel-high tip, so the scrolling box takes the label's place.
  tip->setText(QStringLiteral("a<B>b<B>c<B>d<B>e<B>f<B>g<B>h<B>i<B>j"));
  EXPECT_TRUE(Child<QPlainTextEdit>(tip, "txtTip")->isVisibleTo(tip));
  EXPECT_FALSE(Child<QLabel>(tip, "lblTip")->isVisibleTo(tip));
  tip->setText(QStringLiteral("short"));
  EXPECT_TRUE(Child<QLabel>(tip, "lblTip")->isVisibleTo(tip));
  EXPECT_FALSE(Child<QPlainTextEdit>(tip, "txtTip")->isVisibleTo(tip));
}

TEST_F(TextTipTest, APictureMovesTheTextRight) {
  EXPECT_EQ(Child<QLabel>(tip, "lblTip")->x(), 8);
  QPixmap pm(32, 20);
  pm.fill(Qt::red);
  tip->setPicture(pm);
  // With the 32-pixel picture at x 8, the text starts at 8 + 32 + 8 = 48. Its width 232 - 48 - 8 =
  // 176 keeps an 8-pixel margin on the right as well.
  EXPECT_EQ(tip->textLeft(), 48);
  EXPECT_EQ(Child<QLabel>(tip, "lblTip")->x(), 48);
  EXPECT_EQ(Child<QLabel>(tip, "imgPicture")->pos(), QPoint(8, 6));
  EXPECT_EQ(Child<QLabel>(tip, "lblTip")->width(), 232 - 48 - 8);
}

TEST_F(TextTipTest, FontNothingIsRefusedAndAFontAppliesAtOnce) {
  const QFont before = tip->tipFont();
  // A null font is refused with a message and the old font stays; a font that is accepted returns
  // an empty string.
  EXPECT_EQ(tip->setTipFont(nullptr), QStringLiteral("Cannot set Font to Nothing"));
  EXPECT_EQ(tip->tipFont(), before);
  tip->setText(QStringLiteral("a<B>b"));
  QFont big(QStringLiteral("Arial"), 40);
  EXPECT_EQ(tip->setTipFont(&big), QString());
  EXPECT_EQ(Child<QLabel>(tip, "lblTip")->font().pointSize(), 40);
  EXPECT_EQ(Child<QPlainTextEdit>(tip, "txtTip")->font().pointSize(), 40);
  // The choice between label and box is made again only when the text is set.
  EXPECT_TRUE(Child<QLabel>(tip, "lblTip")->isVisibleTo(tip));
  // Setting the same text again makes the choice again, and two lines at 40 points no longer fit
  // in 90 pixels.
  tip->setText(tip->text());
  EXPECT_TRUE(Child<QPlainTextEdit>(tip, "txtTip")->isVisibleTo(tip));
}

TEST_F(TextTipTest, TheCornersAreTransparent) {
  host.show();
  const QImage img = host.grab().toImage();
  // The tip's centre, (116,45) inside it, gives its fill colour. The corner pixel at its origin
  // differs from that, and the pixel one step in shows the host's window colour.
  const QColor fill = img.pixelColor(10 + 116, 10 + 45);
  EXPECT_NE(img.pixelColor(10, 10), fill);  // the corner shows the window behind
  EXPECT_EQ(img.pixelColor(10 + 1, 10 + 1), host.palette().color(QPalette::Window));
}

}  // namespace
}  // namespace zvtest
