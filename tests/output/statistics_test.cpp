// The statistics window: results of each function, the display, the copy.
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <limits>

#include "database/module1.h"
#include "database/textutil.h"
#include "output/output.h"
#include "output/statsform.h"
#include "output/textprint.h"
#include "report_support.h"

using zv::statsForm;
using zvtest::MakeDatabase;
using zvtest::OnWindow;
using zvtest::ZvTest;

namespace {

// The statistics window's widgets.
struct StatsWidgets {
  // Each widget is looked up by its object name in the window; the pointers are used only inside
  // OnWindow callbacks, while the window is open.
  explicit StatsWidgets(statsForm& w)
      : fieldCombo(zvtest::Child<QComboBox>(&w, "fieldCombo")),
        functionCombo(zvtest::Child<QComboBox>(&w, "functionCombo")),
        equalsBut(zvtest::Child<QPushButton>(&w, "equalsBut")),
        display(zvtest::Child<QPlainTextEdit>(&w, "display")),
        ClearBut(zvtest::Child<QPushButton>(&w, "ClearBut")),
        copyBut(zvtest::Child<QPushButton>(&w, "copyBut")),
        DiBoxCaption(zvtest::Child<QLabel>(&w, "DiBoxCaption")) {}
  QComboBox* fieldCombo;
  QComboBox* functionCombo;
  QPushButton* equalsBut;
  QPlainTextEdit* display;
  QPushButton* ClearBut;
  QPushButton* copyBut;
  QLabel* DiBoxCaption;
};

// Sets the locale for one test.
class LocaleGuard {
 public:
  // Sets the default locale for as long as the guard lives; the destructor resets it to the C
  // locale, not to whatever was set before.
  explicit LocaleGuard(const QLocale& l) { QLocale::setDefault(l); }
  ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

// Presses "=" for each function in turn on field `field` and returns the display.
QString Results(int field, const QStringList& functions) {
  QString shown;
  // The callback is set up first and acts on the window that ShowStatistics opens further down, so
  // shown is filled only once that call has run.
  OnWindow<statsForm>([&](statsForm& window) {
    const StatsWidgets w(window);
    // Fields are numbered from 1, combo indexes from 0.
    w.fieldCombo->setCurrentIndex(field - 1);
    for (const QString& f : functions) {
      // Functions are picked by their text because the list differs with the field: a text field
      // offers fewer functions than a number field.
      w.functionCombo->setCurrentIndex(w.functionCombo->findText(f));
      QTest::mouseClick(w.equalsBut, Qt::LeftButton);
    }
    // Read once, after every press, so it holds all results appended one after another.
    shown = w.display->toPlainText();
  });
  zv::ShowStatistics();
  return shown;
}

}  // namespace

// The field is named "H#", and its results are headed "H" without the '#'.
TEST_F(ZvTest, NumberStatisticsOfAField) {
  struct Case {
    std::vector<QString> values;
    const char* expected;
  };
  const QStringList all = {"Total", "Minimum", "Maximum", "Range", "Mean"};
  // {4, "", 10}: the blank counts as 0, so total 14, minimum 0 and mean 14 / 3, which shows as
  // 4.67. A mean of 2.125 shows as 2.13, but -2.125 as -2.12. "12cm" counts as 12, "abc" as 0 and
  // " 1 5" as 15, giving 27 and a mean of 9. In the two all-negative cards the maximum stays below
  // 0.
  const Case cases[] = {
      {{"4", "", "10"}, "H Total = 14\nH Minimum = 0\nH Maximum = 10\nH Range = 10\nH Mean = 4.67\n"},
      {{"7.5"}, "H Total = 7.5\nH Minimum = 7.5\nH Maximum = 7.5\nH Range = 0\nH Mean = 7.5\n"},
      {{"2", "2.25"}, "H Total = 4.25\nH Minimum = 2\nH Maximum = 2.25\nH Range = 0.25\nH Mean = 2.13\n"},
      {{"-2", "-2.25"}, "H Total = -4.25\nH Minimum = -2.25\nH Maximum = -2\nH Range = 0.25\nH Mean = -2.12\n"},
      // Texts that are not numbers count as 0; blanks inside a number are skipped.
      {{"12cm", "abc", " 1 5"}, "H Total = 27\nH Minimum = 0\nH Maximum = 15\nH Range = 15\nH Mean = 9\n"},
      // Maximum and minimum start from the first card, whatever its size.
      {{"-200000000", "-300000000"},
       "H Total = -500000000\nH Minimum = -300000000\nH Maximum = -200000000\nH Range = 100000000\n"
       "H Mean = -250000000\n"},
      {{"300000000", "200000000"},
       "H Total = 500000000\nH Minimum = 200000000\nH Maximum = 300000000\nH Range = 100000000\n"
       "H Mean = 250000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.front().toStdString());
    std::vector<std::vector<QString>> cards;
    // Every card gets "x" in field 1 and the value under test in field 2, which is the field
    // Results reads.
    for (const QString& v : c.values) cards.push_back({QStringLiteral("x"), v});
    MakeDatabase({"Name", "H#"}, cards);
    EXPECT_EQ(Results(2, all), QString::fromLatin1(c.expected));
  }
}

// Adding 1e308 twice, or taking 1e308 - (-1e308) as a range, overflows a double; the display must
// show the largest double instead of inf or nan.
TEST_F(ZvTest, StatisticsBeyondADoubleSaturate) {
  // The text expected for a saturated result, formatted by zv::FormatNumber.
  const QString largest = zv::FormatNumber(std::numeric_limits<double>::max());
  MakeDatabase({"N#"}, {{"1e308"}, {"1e308"}, {"-1e308"}});
  const QString shown = Results(1, {"Range", "Total", "Mean"});
  EXPECT_FALSE(shown.contains(QLatin1String("inf"), Qt::CaseInsensitive)) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QLatin1String("nan"), Qt::CaseInsensitive)) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("N Range = ") + largest + QLatin1Char('\n'))) << shown.toStdString();
  // With the negative card gone, the total alone overflows (2e308), and it must show the same
  // largest number.
  MakeDatabase({"N#"}, {{"1e308"}, {"1e308"}});
  EXPECT_TRUE(Results(1, {"Total"}).startsWith(QStringLiteral("N Total = ") + largest));
}

// "Red" and "red" are counted apart and the blank card is a value of its own, shown as " = 1";
// each function's output ends in an empty line.
TEST_F(ZvTest, CountAndPercentagesListEachValueInOrderOfFirstAppearance) {
  MakeDatabase({"Colour"}, {{"Red"}, {"red"}, {"Red"}, {""}});
  // Percentages of 4 cards: 2 / 4 = 50 %, 1 / 4 = 25 %.
  EXPECT_EQ(Results(1, {"Count", "Percentages"}),
            QStringLiteral("Colour Count groups:\nRed = 2\nred = 1\n = 1\n\n"
                           "Colour Count groups:\nRed = 50 %\nred = 25 %\n = 25 %\n\n"));
  MakeDatabase({"Colour"}, {{"red"}, {"red"}, {"blue"}});
  // 2 / 3 and 1 / 3 show as 66.67 % and 33.33 %.
  EXPECT_EQ(Results(1, {"Percentages"}), QStringLiteral("Colour Count groups:\nred = 66.67 %\nblue = 33.33 %\n\n"));
}

TEST_F(ZvTest, StatisticsWorkPastFortyCards) {
  // 41 and 99 cards, past forty.
  for (int n : {41, 99}) {
    SCOPED_TRACE(n);
    std::vector<std::vector<QString>> cards;
    // The tag runs v0..v44 by c % 45: with 41 cards each tag is unique, so v1 appears once; with
    // 99 cards v1 comes from cards 1, 46 and 91, three times.
    for (int c = 1; c <= n; ++c) cards.push_back({QString::number(c), QStringLiteral("v%1").arg(c % 45)});
    MakeDatabase({"N#", "Tag"}, cards);
    EXPECT_EQ(Results(1, {"Mean", "Maximum"}),
              QStringLiteral("N Mean = %1\nN Maximum = %2\n").arg(n == 41 ? 21 : 50).arg(n));
    const QString counts = Results(2, {"Count"});
    EXPECT_TRUE(counts.contains(n == 41 ? QLatin1String("\nv1 = 1\n") : QLatin1String("\nv1 = 3\n")))
        << counts.toStdString();
    // One line per distinct tag (41, or all 45 for 99 cards) plus the header line and the closing
    // empty line.
    EXPECT_EQ(counts.count(QLatin1Char('\n')), std::min(n, 45) + 2);
    // No notice may appear, however many cards there are.
    EXPECT_TRUE(sp->notices.isEmpty());
  }
}

// A text field and a number field show how the function list follows the selected field.
TEST_F(ZvTest, FunctionListFollowsTheFieldAndNoFunctionAddsAnEmptyLine) {
  MakeDatabase({"Name", "Age#"}, {{"Ann", "7"}});
  OnWindow<statsForm>([](statsForm& window) {
    const StatsWidgets w(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Statistics"));
    EXPECT_EQ(w.DiBoxCaption->text(), QStringLiteral("Calculate Statistics"));
    EXPECT_EQ(w.fieldCombo->count(), 2);
    EXPECT_EQ(w.fieldCombo->currentText(), QStringLiteral("Name"));
    EXPECT_EQ(window.selectedField(), 1);
    // The text field "Name" offers two functions and none is selected at first.
    EXPECT_EQ(w.functionCombo->count(), 2);
    EXPECT_EQ(w.functionCombo->currentText(), QString());
    EXPECT_FALSE(w.copyBut->isEnabled());
    w.fieldCombo->setCurrentIndex(1);
    EXPECT_EQ(window.selectedField(), 2);
    QStringList functions;
    for (int i = 0; i < w.functionCombo->count(); ++i) functions << w.functionCombo->itemText(i);
    // The number field's functions, in this order; index 1 is "Maximum".
    EXPECT_EQ(functions, QStringList({"Mean", "Maximum", "Minimum", "Range", "Total"}));
    EXPECT_EQ(w.functionCombo->currentText(), QString());
    QTest::mouseClick(w.equalsBut, Qt::LeftButton);
    // "=" with no function chosen appends only an empty line.
    EXPECT_EQ(w.display->toPlainText(), QStringLiteral("\n"));
    w.functionCombo->setCurrentIndex(1);
    QTest::mouseClick(w.equalsBut, Qt::LeftButton);
    QTest::mouseClick(w.equalsBut, Qt::LeftButton);
    // Each press appends a line; the earlier empty line stays at the start.
    EXPECT_EQ(w.display->toPlainText(), QStringLiteral("\nAge Maximum = 7\nAge Maximum = 7\n"));
    EXPECT_TRUE(w.copyBut->isEnabled());
    QTest::mouseClick(w.ClearBut, Qt::LeftButton);
    EXPECT_EQ(w.display->toPlainText(), QString());
    // Clearing the display disables Copy again.
    EXPECT_FALSE(w.copyBut->isEnabled());
    w.display->setFocus();
    QTest::keyClicks(w.display, QStringLiteral("x"));
    // Typed text enables Copy as well, so Copy follows the display having text, not a press of
    // "=".
    EXPECT_TRUE(w.copyBut->isEnabled());
    QTest::keyClick(w.display, Qt::Key_Escape);  // Esc cancels
    EXPECT_FALSE(window.isVisible());
  });
  zv::ShowStatistics();
  // Once ShowStatistics has returned, the closed window no longer exists.
  EXPECT_EQ(zv::statsForm::existing(), nullptr) << "unloaded when closed";
}

TEST_F(ZvTest, CopyPutsTheDisplayUnderADatedHeaderWithCrLf) {
  // The UK locale fixes the date format of the copied header.
  LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
  MakeDatabase({"Height#"}, {{"130"}, {"135"}});
  OnWindow<statsForm>([this](statsForm& window) {
    const StatsWidgets w(window);
    // Index 0 of a number field's list is "Mean"; the mean of 130 and 135 is 132.5.
    w.functionCombo->setCurrentIndex(0);
    QTest::mouseClick(w.equalsBut, Qt::LeftButton);
    w.display->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.display, QStringLiteral("tall!"));
    // Beeps are reset here so that the count below is the copy's alone.
    sp->beeps = 0;
    QTest::mouseClick(w.copyBut, Qt::LeftButton);
    EXPECT_EQ(sp->clipboardClears, 1);
    EXPECT_EQ(sp->beeps, 1);
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].text, QStringLiteral("Information has been copied into Clipboard."));
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Information"));
    EXPECT_EQ(sp->messages[0].icon, zv::MsgIcon::Information);
    // Header, an empty line, then the display; every "\n" becomes "\r\n", and the typed "tall!"
    // follows the result line.
    EXPECT_EQ(zv::ToCp1252(sp->clipboardText).toStdString(),
              "[Data generated by and copied from Zorvane on 05/01/2026]\r\n\r\nHeight Mean = 132.5\r\ntall!");
    // A clipboard that takes nothing is reported, never as success.
    sp->clipboardRefuses = true;
    // The second copy, refused by the clipboard, must give a message titled "Error".
    QTest::mouseClick(w.copyBut, Qt::LeftButton);
    ASSERT_EQ(sp->messages.size(), 2);
    EXPECT_EQ(sp->messages[1].title, QStringLiteral("Error"));
    // Enter presses OK.
    QTest::keyClick(w.fieldCombo, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), zv::DialogResult::OK);
  });
  zv::ShowStatistics();
}

TEST_F(ZvTest, StatisticsUseTheUsersDecimalSign) {
  // The German locale uses a comma for the decimal sign.
  LocaleGuard locale(QLocale(QLocale::German, QLocale::Germany));
  MakeDatabase({"Height#"}, {{"130"}, {"135"}});
  EXPECT_EQ(Results(1, {"Mean"}), QStringLiteral("Height Mean = 132,5\n"));
  MakeDatabase({"Height#"}, {{"12345.5"}});
  // 12345.5 shows with no thousands separator, only the comma.
  EXPECT_EQ(Results(1, {"Total"}), QStringLiteral("Height Total = 12345,5\n"));
}

// ---------------------------------------------------------------- long values

namespace {

// What "Count" of field 1 leaves in the display: its text, the height each of
// its paragraphs takes there and the display's own height; and what Copy
// puts on the clipboard after the dated header.
struct CountShown {
  QString text;
  // One height per paragraph of the display as laid out at its width; index 0 is the "Count
  // groups" header line.
  QList<qreal> heights;
  // The visible height of the display's viewport, in pixels.
  int viewHeight = 0;
  QString copied;
};

// sp is passed so that the clipboard text written by Copy can be read.
CountShown CountOfField1(zv::ScriptedPlatform* sp) {
  CountShown shown;
  OnWindow<statsForm>([&](statsForm& window) {
    const StatsWidgets w(window);
    w.functionCombo->setCurrentIndex(w.functionCombo->findText(QStringLiteral("Count")));
    QTest::mouseClick(w.equalsBut, Qt::LeftButton);
    shown.text = w.display->toPlainText();
    QTextDocument* doc = w.display->document();
    // Block heights come from the document layout, so they reflect the wrapping at the display's
    // width.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
      shown.heights << doc->documentLayout()->blockBoundingRect(b).height();
    shown.viewHeight = w.display->viewport()->height();
    QTest::mouseClick(w.copyBut, Qt::LeftButton);
    // "]\r\n\r\n" ends the dated header; its 5 characters are skipped, and copied stays empty if
    // the header is missing.
    const qsizetype body = sp->clipboardText.indexOf(QStringLiteral("]\r\n\r\n"));
    shown.copied = body < 0 ? QString() : sp->clipboardText.mid(body + 5);
  });
  zv::ShowStatistics();
  return shown;
}

// The single ellipsis character that ends a value cut short in the display.
const QString kGoesOn(QChar(0x2026));

}  // namespace

// Values of about 70,000 to 85,000 characters in different shapes; the card with "Rex" sits
// between the two long ones, so the long value counts 2.
TEST_F(ZvTest, ALongValuesCountLineShowsWhatTheDisplayHoldsAtOnceAndSaysItGoesOn) {
  const struct Case {
    const char* what;
    QString value;
  } cases[] = {
      {"one letter repeated", QString(85000, QLatin1Char('a'))},
      {"words", QStringLiteral("the cat sat on the mat ").repeated(4000)},
      {"lines", QStringLiteral("a line\r\n").repeated(9000)},
      {"wide letters", QString(85000, QLatin1Char('W'))},
      {"narrow letters", QString(85000, QLatin1Char('i'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The long value is on cards 1 and 3, "Rex" on card 2.
    MakeDatabase({"Pet"}, {{c.value}, {QStringLiteral("Rex")}, {c.value}});
    const CountShown shown = CountOfField1(sp);
    const QString head = QStringLiteral("Pet Count groups:\n");
    const QString tail = kGoesOn + QStringLiteral(" = 2\nRex = 1\n\n");
    ASSERT_TRUE(shown.text.startsWith(head) && shown.text.endsWith(tail)) << shown.text.right(60).toStdString();
    // The value's beginning shows, as the display breaks its lines ...
    const QString beginning = shown.text.mid(head.size(), shown.text.size() - head.size() - tail.size());
    // The display shows "\r\n" as "\n", so the value is compared in that form.
    EXPECT_TRUE(QString(c.value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).startsWith(beginning));
    // ... as much of it as fills the display less a line: the count shows with it.
    const int paragraphs = int(beginning.count(QLatin1Char('\n'))) + 1;
    qreal height = 0;
    // QList::value returns 0 past the end, so a miscount cannot read outside the list.
    for (int i = 1; i <= paragraphs; ++i) height += shown.heights.value(i);
    // The shown part must fit the viewport and fill more than half of it.
    EXPECT_LE(height, shown.viewHeight);
    EXPECT_GT(height, shown.viewHeight / 2);
    // Copy copies what the display shows.
    EXPECT_EQ(shown.copied, zv::WithCrLf(shown.text));
  }
}

TEST_F(ZvTest, AValueTheDisplayHoldsShowsAndCopiesWhole) {
  // Short and medium values, one with a line break, an empty value, and a value that is only the
  // ellipsis: each shows whole and is not mistaken for a cut value.
  const QString values[] = {QStringLiteral("Rex"), QStringLiteral("black and white ").repeated(12),
                            QStringLiteral("two\r\nlines"), QString(),
                            QString(QChar(0x2026))};
  for (const QString& v : values) {
    SCOPED_TRACE(v.toStdString());
    MakeDatabase({"Pet"}, {{v}});
    const CountShown shown = CountOfField1(sp);
    const QString expected =
        QStringLiteral("Pet Count groups:\n") + QString(v).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
        QStringLiteral(" = 1\n\n");
    EXPECT_EQ(shown.text, expected);
    EXPECT_EQ(shown.copied, zv::WithCrLf(expected));
  }
}

TEST_F(ZvTest, LongValuesThatDifferOnlyPastWhatShowsCountApart) {
  const QString same(85000, QLatin1Char('a'));
  // The values differ only after 85000 identical letters, past what the display shows.
  MakeDatabase({"Pet"}, {{same + QStringLiteral("x")}, {same + QStringLiteral("y")}, {same + QStringLiteral("x")}});
  const QStringList lines = Results(1, {"Count", "Percentages"}).split(QLatin1Char('\n'));
  // Two headers, two value lines and two empty lines per function, plus the empty string after the
  // last "\n": 9.
  ASSERT_EQ(lines.size(), 9);
  const QString shown = lines[1].section(QStringLiteral(" = "), 0, 0);
  EXPECT_TRUE(shown.endsWith(kGoesOn));
  EXPECT_LT(shown.size(), same.size());
  // Both values show the same cut beginning, yet they count 2 and 1, so the counting uses whole
  // values.
  EXPECT_EQ(lines[1], shown + QStringLiteral(" = 2"));
  EXPECT_EQ(lines[2], shown + QStringLiteral(" = 1"));
  EXPECT_EQ(lines[5], shown + QStringLiteral(" = 66.67 %"));
  EXPECT_EQ(lines[6], shown + QStringLiteral(" = 33.33 %"));
}

TEST_F(ZvTest, ALongFieldNameShowsAsFarAsTheDisplayHoldsIt) {
  const QString name(85000, QLatin1Char('N'));
  // A field name of 85000 letters plus '#' marking it a number field.
  MakeDatabase({name + QStringLiteral("#")}, {{"4"}});
  const QString shown = Results(1, {"Mean"});
  const QString end = kGoesOn + QStringLiteral(" Mean = 4\n");
  ASSERT_TRUE(shown.endsWith(end)) << shown.right(40).toStdString();
  EXPECT_TRUE(name.startsWith(shown.chopped(end.size())));
  // The cut name keeps the whole line under 5000 characters.
  EXPECT_LT(shown.size(), 5000);
}
