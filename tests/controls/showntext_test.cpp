// The beginning of a long value that a box lays out.
#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>

#include "controls/showntext.h"
#include "support/test_support.h"

using namespace zv;

namespace {

QString Repeated(const QString& piece, int times) { return piece.repeated(times); }

}  // namespace

TEST(ShownTextTest, ABeginningHoldsTheRoomInCharactersThatTakeRoomAndNeverHalfOfOne) {
  // One character outside the Basic Multilingual Plane: two UTF-16 units that form one character.
  const QString pair = QString::fromUcs4(U"\U0001F600");
  // The soft hyphen, U+00AD.
  const QString soft = QString(QChar(0x00AD));
  // In ShownBeginning's room, a surrogate pair counts once. Soft hyphens come along uncounted.
  // Control characters are uncounted only up to kUncountedPerCounted per counted place: with room
  // 2 and 100 controls in front, 2*(kUncountedPerCounted+1) controls fill the beginning and "abc"
  // is never reached.
  const struct Case {
    const char* what;
    QString text;
    qsizetype room;
    QString shown;
  } cases[] = {
      {"a short text whole", QStringLiteral("Rex"), 10, QStringLiteral("Rex")},
      {"exactly the room", QStringLiteral("abcde"), 5, QStringLiteral("abcde")},
      {"a long text cut", Repeated(QStringLiteral("a"), 85000), 300, Repeated(QStringLiteral("a"), 300)},
      {"no room", QStringLiteral("abc"), 0, QString()},
      {"soft hyphens are kept but not counted", Repeated(QStringLiteral("a") + soft, 10), 3,
       Repeated(QStringLiteral("a") + soft, 3)},
      {"controls are passed over only so far",
       Repeated(QStringLiteral("\x01"), 100) + QStringLiteral("abc"), 2,
       Repeated(QStringLiteral("\x01"), 2 * (kUncountedPerCounted + 1))},
      {"a pair counts once", Repeated(pair, 10), 4, Repeated(pair, 4)},
      {"a pair is not split", QStringLiteral("a\x01") + pair + QStringLiteral("b"), 2,
       QStringLiteral("a\x01") + pair},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownBeginning(c.text, c.room), c.shown);
  }
}

TEST(ShownTextTest, TheRoomInABoxReachesPastItsEndWrappedOrOnOneLine) {
  QFont font(QStringLiteral("Comic Sans MS"), 11);
  const QFontMetrics fm(font);
  // A narrow, a small and a large box, each checked with the same font.
  for (const QSize box : {QSize(150, 60), QSize(40, 20), QSize(600, 300)}) {
    SCOPED_TRACE(box.width());
    // The narrowest letters of the font, wrapped anywhere, still overflow the box.
    const QString text = ShownBeginning(Repeated(QStringLiteral("il.'"), 100000), RoomIn(box, font));
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // Every line takes the box's width, and their heights are summed.
      line.setLineWidth(box.width());
      height += line.height();
    }
    layout.endLayout();
    // Wrapped, the beginning must overflow by more than one line's height; laid on one line, it
    // must be wider than the box.
    EXPECT_GT(height, box.height() + fm.height());
    EXPECT_GT(fm.horizontalAdvance(text), box.width());
  }
}

TEST(ShownTextTest, OnOneLineATextThatFitsShowsWholeAndALongerOneItsBeginningEndedByAnEllipsis) {
  QFont font(QStringLiteral("Arial"), 9);
  font.setBold(true);
  const QFontMetrics fm(font);
  const int room = 150;
  const QString ellipsis(QChar(0x2026));
  const struct Case {
    const char* what;
    QString text;
    QString shown;  // empty: a beginning ended by the ellipsis
  } cases[] = {
      {"a short text", QStringLiteral("Cat"), QStringLiteral("Cat")},
      {"an empty text", QString(), QString()},
      {"a line break, on one line", QStringLiteral("one\ntwo"), QStringLiteral("one two")},
      {"words wider than the room", QStringLiteral("The quick brown fox jumps over the lazy dog"), QString()},
      {"85,000 letters", QString(85000, QLatin1Char('a')), QString()},
      {"85,000 signs that take no room", QString(85000, QChar(1)), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString shown = ShownOnOneLine(c.text, room, font);
    // Every result fits in the 150-pixel room, whatever the case.
    EXPECT_LE(fm.horizontalAdvance(shown), room);
    // The expected text is checked exactly when one is given or the input is empty; otherwise the
    // result must end with U+2026, and what comes before it must be a beginning of the input.
    if (!c.shown.isEmpty() || c.text.isEmpty()) {
      EXPECT_EQ(shown, c.shown);
    } else {
      EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.left(40).toStdString();
      EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << shown.left(40).toStdString();
    }
  }
}

TEST(ShownTextTest, AWrappedBoxHoldsNoMoreOfATextTheLongerTheTextIs) {
  const QFont font(QStringLiteral("Comic Sans MS"), 11);
  const QSize box(150, 60);
  const struct Case {
    const char* what;
    QString piece;
  } cases[] = {
      {"one word", QStringLiteral("a")},
      {"short words", QStringLiteral("lorem ipsum ")},
      {"spaces", QStringLiteral(" ")},
      {"line feeds", QStringLiteral("\n")},
      {"signs that take no room", QString(QChar(1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qsizetype most = 0;
    for (const int length : {85000, 850000}) {
      // Whole pieces up to the length: "lorem ipsum " (12 characters) gives 85000/12 = 7083
      // repeats, 84996 characters.
      const QString text = c.piece.repeated(length / c.piece.size());
      const QString shown = ShownWrapped(text, box, font);
      // Only the first 64 characters are compared with the text's beginning.
      EXPECT_TRUE(text.startsWith(shown.left(64)));
      most = std::max(most, shown.size());
    }
    // The larger of the two shown lengths, for 85,000 and 850,000 characters, must stay under
    // 40,000.
    EXPECT_LT(most, 40000);
  }
  // A value that fits the box is shown whole.
  EXPECT_EQ(ShownWrapped(QStringLiteral("A short value"), box, font), QStringLiteral("A short value"));
}
