// Statistics of one field: mean, maximum, minimum, range and total of a number
// field; the count and share of each value of a text field.
#include "output/statsform.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextLayout>

#include <cmath>
#include <limits>

#include "board/cardboard.h"
#include "controls/showerror.h"
#include "controls/showntext.h"
#include "controls/storabletext.h"
#include "database/module1.h"
#include "database/textutil.h"
#include "output/graphdata.h"
#include "output/output.h"
#include "output/textprint.h"
#include "platform/platform.h"

namespace zv {

namespace {

// A sum past the largest double stays the largest double, as NumberValue's values do.
double Saturated(double x) {
  constexpr double kMax = std::numeric_limits<double>::max();
  // A NaN, such as the sum of +inf and -inf, counts as 0; an infinite value is clamped, so the
  // largest double plus itself gives the largest double again.
  if (std::isnan(x)) return 0;
  return x > kMax ? kMax : (x < -kMax ? -kMax : x);
}

// What a text box starts a new paragraph at.
bool BreaksParagraph(QChar c) {
  return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
         c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// The beginning of `text` that a box `width` pixels wide, wrapping as
// `option` says, shows in at most `height` pixels (at least one line), ended
// with "…" when the text goes on; the whole text when it fits. Only a
// beginning that reaches past the box is laid out: first an eighth of what the
// box could hold of the narrowest letters, which most texts fill, and only
// when that fits, all of it.
QString BeginningInBox(const QString& text, const QFont& font, const QTextOption& option, qreal width,
                       qreal height) {
  const qsizetype most = RoomIn(QSize(int(std::ceil(width)), int(std::ceil(height))), font);
  for (qsizetype n = std::max<qsizetype>(most / 8, 1);; n = most) {
    const QString begin = ShownBeginning(text, n);
    // Laid out as one paragraph whose paragraph breaks are line breaks; the
    // second half of a CR LF pair breaks nothing more.
    QString laid = begin;
    // Each break is swapped for one character, so positions in `laid` and `begin` stay the same
    // and layout cursors can index `begin` directly.
    for (qsizetype i = 0; i < laid.size(); ++i)
      if (BreaksParagraph(laid.at(i)))
        laid[i] = i > 0 && begin.at(i) == QLatin1Char('\n') && begin.at(i - 1) == QLatin1Char('\r')
                      ? QChar(0x200b)
                      : QChar(QChar::LineSeparator);
    QTextLayout layout(laid, font);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    QTextLine last;
    bool over = false;
    // Every line gets the full box width. The first line is always kept even when it is taller
    // than the box; a later line that would pass `height` stops the layout and marks the text as
    // cut.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      if (last.isValid() && y + line.height() > height) {
        over = true;
        break;
      }
      y += line.height();
      last = line;
    }
    layout.endLayout();
    // Nothing was cut and the whole text was laid out, so the original text is returned as it is.
    if (!over && begin.size() == text.size()) return text;
    // The short beginning fit but the text goes on, so the second pass tries the full `most`
    // characters.
    if (!over && n < most) continue;
    // The last line that shows keeps room for the "…".
    const QString more(QChar(0x2026));
    // When the box is narrower than "…", room drops below zero and is clamped to 0 at the next
    // line, so the cut falls at the start of the last line.
    const qreal room = width - QFontMetricsF(font).horizontalAdvance(more);
    int cut = last.isValid() ? last.xToCursor(std::max<qreal>(room, 0), QTextLine::CursorBetweenCharacters) : 0;
    // The cut is moved back one cursor step at a time until the last line, up to the cut, fits
    // within `room`.
    while (last.isValid() && cut > last.textStart() && last.cursorToX(cut) > room)
      cut = layout.previousCursorPosition(cut);
    while (cut > 0 && (BreaksParagraph(begin.at(cut - 1)) || begin.at(cut - 1) == QChar::LineSeparator)) --cut;
    return begin.left(cut) + more;
  }
}

}  // namespace

// Halves round toward +infinity: with places 0, 12.5 gives floor(13.0) = 13 and -12.5 gives
// floor(-12.0) = -12. When x * 10^places overflows, x is returned unchanged.
double RoundTo(double x, int places) {
  const double scale = std::pow(10.0, places);
  const double scaled = x * scale;
  if (!std::isfinite(scaled)) return x;
  return std::floor(scaled + 0.5) / scale;
}

statsForm::statsForm(QWidget* parent) : ZDialog(parent) {
  setWindowTitle(QStringLiteral("Statistics"));
  setFixedSize(460, 424);
  DiBoxCaption = new QLabel(QStringLiteral("Calculate Statistics"), this);
  DiBoxCaption->setGeometry(16, 8, 428, 32);
  QFont big(QStringLiteral("Arial"), 16);
  big.setBold(true);
  DiBoxCaption->setFont(big);
  fieldCombo = new QComboBox(this);
  fieldCombo->setGeometry(16, 56, 200, 28);
  functionCombo = new QComboBox(this);
  functionCombo->setGeometry(226, 56, 150, 28);
  equalsBut = new QPushButton(QStringLiteral("="), this);
  equalsBut->setGeometry(386, 54, 58, 32);
  QFont eq = equalsBut->font();
  eq.setPointSize(14);
  eq.setBold(true);
  equalsBut->setFont(eq);
  display = new QPlainTextEdit(this);
  display->setObjectName(QStringLiteral("display"));
  KeepStorable(display);  // its text goes to the clipboard
  display->setGeometry(16, 98, 428, 212);
  display->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  display->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  ClearBut = new QPushButton(QStringLiteral("Clear Data"), this);
  ClearBut->setGeometry(16, 320, 120, 30);
  ClearBut->setToolTip(QStringLiteral("Clear Text"));
  copyBut = new QPushButton(QStringLiteral("Copy Data"), this);
  copyBut->setGeometry(146, 320, 120, 30);
  copyBut->setToolTip(QStringLiteral("Copy Text"));
  copyBut->setEnabled(false);
  YesBut = new QPushButton(QStringLiteral("OK"), this);
  YesBut->setGeometry(120, 366, 100, 44);
  BtnNo = new QPushButton(QStringLiteral("Cancel"), this);
  BtnNo->setGeometry(240, 366, 100, 44);
  // With autoDefault off, these buttons do not become the default when they take focus, so Enter
  // does not press them.
  for (QPushButton* b : {equalsBut, ClearBut, copyBut}) b->setAutoDefault(false);
  BtnNo->setAutoDefault(false);
  setOkCancel(YesBut, BtnNo);
  const std::pair<QWidget*, const char*> names[] = {
      {DiBoxCaption, "DiBoxCaption"}, {fieldCombo, "fieldCombo"}, {functionCombo, "functionCombo"},
      {equalsBut, "equalsBut"},       {ClearBut, "ClearBut"},     {copyBut, "copyBut"},
      {YesBut, "YesBut"},             {BtnNo, "BtnNo"}};
  // Each widget is given its member's name as its object name, as `display` was above.
  for (const auto& [w, name] : names) w->setObjectName(QString::fromLatin1(name));

  // The date for the clipboard header is read once, from the platform clock, when the form is
  // made, so a copy made later still carries the opening date.
  TxtDate = QLocale().toString(platform().now().date(), QLocale::ShortFormat);
  connect(fieldCombo, &QComboBox::currentIndexChanged, this, &statsForm::fieldCombo_Click);
  connect(equalsBut, &QPushButton::clicked, this, &statsForm::equalsBut_Click);
  connect(ClearBut, &QPushButton::clicked, this, &statsForm::ClearBut_Click);
  connect(copyBut, &QPushButton::clicked, this, &statsForm::copyBut_Click);
  connect(display, &QPlainTextEdit::textChanged, this, &statsForm::display_Change);
}

void statsForm::offerFields(const QStringList& names) {
  fieldCombo->clear();
  fieldCombo->addItems(names);
  fieldCombo->setCurrentIndex(0);
  display->clear();
}

void statsForm::fieldCombo_Click(int index) {
  // The field list's clear() reports index -1, which is ignored here.
  if (index < 0) return;
  // Fields are numbered from 1, and ShowStatistics offers them in order from field 1, so list
  // position 0 is field 1.
  selectedField_ = index + 1;
  functionCombo->clear();
  if (M.fieldType(selectedField_) == FieldKind::Number)
    functionCombo->addItems({QStringLiteral("Mean"), QStringLiteral("Maximum"), QStringLiteral("Minimum"),
                             QStringLiteral("Range"), QStringLiteral("Total")});
  else
    functionCombo->addItems({QStringLiteral("Count"), QStringLiteral("Percentages")});
  // The function list starts with no choice made.
  functionCombo->setCurrentIndex(-1);
}

// Every function works up to the program's largest number of cards.
void statsForm::equalsBut_Click() { CalcStatistic(); }

void statsForm::CalcStatistic() {
  const QString f = functionCombo->currentText();
  const int s = selectedField_;
  // Cards 1 to n are counted, at most kCardSlots - 1 of them.
  const int n = std::min(M.numCards(), kCardSlots - 1);
  // No field chosen (0), a field number out of range, or no cards: nothing is appended.
  if (s < 1 || s >= kFieldSlots || n < 1) return;
  const QString name = shownInDisplay(M.fieldName(s));

  QString r;
  if (M.fieldType(s) == FieldKind::Number) {
    double total = 0;
    // Maximum and minimum start at card 1's value rather than 0, so a field whose values are all
    // negative reports its true maximum.
    double maximum = NumberValue(M.cardData(1, s));
    double minimum = maximum;
    for (int c = 1; c <= n; ++c) {
      const double x = NumberValue(M.cardData(c, s));
      total = Saturated(total + x);
      if (x > maximum) maximum = x;
      if (x < minimum) minimum = x;
    }
    const double range = Saturated(maximum - minimum);
    // For the values 2, 3 and 7: total 12, mean 4, maximum 7, minimum 2, range 5.
    const double mean = total / n;
    const QString head = name + QLatin1Char(' ') + f + QStringLiteral(" = ");
    if (f == QLatin1String("Mean"))
      r = head + FormatNumber(RoundTo(mean, 2));
    else if (f == QLatin1String("Maximum"))
      r = head + FormatNumber(maximum);
    else if (f == QLatin1String("Minimum"))
      r = head + FormatNumber(minimum);
    else if (f == QLatin1String("Range"))
      r = head + FormatNumber(range);
    else if (f == QLatin1String("Total"))
      r = head + FormatNumber(total);
  }
  // Only a field that is not a number offers these two functions, and they use the value tally
  // instead of the numbers.
  if (f == QLatin1String("Count") || f == QLatin1String("Percentages")) {
    const GraphTable tally = CountFieldValues(s);
    r = name + QStringLiteral(" Count groups:\n");
    for (int i = 1; i <= tally.catCount; ++i) {
      const double count = tally.graphCounts[i];
      r += shownInDisplay(tally.graphLabels[i]) + QStringLiteral(" = ");
      if (f == QLatin1String("Count"))
        r += FormatNumber(count);
      else
        r += FormatNumber(RoundTo(count / n * 100, 2)) + QStringLiteral(" %");
      r += QLatin1Char('\n');
    }
  }
  // The result is inserted at the end wherever the caret is; the caret then moves there and the
  // view scrolls so the newest result shows.
  QTextCursor end = display->textCursor();
  end.movePosition(QTextCursor::End);
  end.insertText(r + QLatin1Char('\n'));
  display->setTextCursor(end);
  display->ensureCursorVisible();
}

QString statsForm::shownInDisplay(const QString& value) const {
  const QTextDocument* doc = display->document();
  const QFont font = doc->defaultFont();
  const qreal margin = doc->documentMargin();
  const QSize view = display->viewport()->size();
  // A line of the box is kept for what follows the value.
  const qreal line = QFontMetricsF(font).lineSpacing();
  // For a 400 × 190 viewport with a margin of 4 and a line spacing of 16, the value gets a box of
  // 392 × 166. Both sides are kept at least 1.
  return BeginningInBox(value, font, doc->defaultTextOption(), std::max<qreal>(view.width() - 2 * margin, 1),
                        std::max<qreal>(view.height() - 2 * margin - line, 1));
}

void statsForm::ClearBut_Click() { display->clear(); }

// This also fires on Clear Data, which disables the copy button again.
void statsForm::display_Change() { copyBut->setEnabled(!display->toPlainText().isEmpty()); }

void statsForm::copyBut_Click() {
  const QString text = QStringLiteral("[Data generated by and copied from Zorvane on ") + TxtDate +
                       QStringLiteral("]\r\n\r\n") + WithCrLf(display->toPlainText());
  // The clipboard is emptied first. On failure the user sees the error, and there is no beep or
  // confirmation.
  platform().clearClipboard();
  if (!platform().setClipboardText(text)) {
    ShowIfFailed(Result::Failed(QStringLiteral("The clipboard did not take the text. Please try again.")));
    return;
  }
  platform().beep();
  platform().messageBox(QStringLiteral("Information has been copied into Clipboard."),
                        QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
}

// Esc cancels, as the Cancel button does.
void statsForm::keyPressEvent(QKeyEvent* e) {
  // Esc with a modifier, and every other key, goes to ZDialog's own handling.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    NoBut_Click();
    return;
  }
  ZDialog::keyPressEvent(e);
}

void ShowStatistics() {
  // Any form left over is destroyed first, so each opening starts with a new form and an empty
  // display.
  statsForm::destroyInstance();
  auto* form = new statsForm(CardBoard::mainWindow());
  QStringList names;
  // Names are offered for fields 1 to numFields, below kFieldSlots, so that CalcStatistic's range
  // check accepts each of them.
  for (int f = 1; f <= M.numFields() && f < kFieldSlots; ++f) names << M.fieldName(f);
  form->offerFields(names);
  form->ModalDialog();
  // ModalDialog returns only when the form closes, and the form is deleted here.
  delete form;
}

}  // namespace zv
