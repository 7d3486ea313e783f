/*
 * Builds and runs the Find dialog: three condition rows (field box, comparison box, value box,
 * pull-down button), two join boxes between them, a Venn tick, and one floating answer list shared
 * by all rows. prepare() resets the dialog for each find, ask() runs it modally, and YesBut_Click
 * snapshots request() into accepted_, which ask() then returns. Choosing a join shows the next row
 * and resizes the dialog through setHeightTwips, so whether a row counts depends on both its
 * visibility and the height. answerTag_ records which row the answer list serves, and the event
 * filter routes hover and clicks on the answer labels. Closing the dialog deletes it, so the next
 * find builds a new one.
 */
#include "arranging/findform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "board/cardboard.h"
#include "controls/storabletext.h"
#include "database/module1.h"

namespace zv {

namespace {

constexpr int kClientWidth = 604;     // 9,060 twips
constexpr int kFrameTwips = 450;      // caption and borders inside the outer height
constexpr int kScrollerHeight = 150;  // 2,250 twips
// Tops of the three condition rows; kJoinTop places each join box between two rows.
const int kRowTop[3] = {72, 236, 348};
const int kJoinTop[2] = {144, 296};
// Top of answer label k for k in 1..12; index 0 is unused. The last label ends at 272 + 25 = 297,
// which is the inner widget's height.
const int kAnswerTop[13] = {0, 0, 25, 50, 75, 100, 125, 150, 175, 200, 224, 248, 272};
const QStringList kTextComparisons = {"is", "is not", "includes", "starts with", "ends with", "comes before",
                                      "comes after"};
// Number comparisons start with "=", and valBox_Change relies on that to recognise a number row.
const QStringList kNumberComparisons = {"=", ">", "<", ">=", "<=", "<>"};

QPixmap VennIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::red, 2));
  p.drawEllipse(QRectF(2, 6, 18, 18));
  p.drawEllipse(QRectF(12, 6, 18, 18));
  return pm;
}

QPixmap FindIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 128), 3));
  p.drawEllipse(QRectF(4, 4, 16, 16));
  p.drawLine(QPointF(18, 18), QPointF(28, 28));
  return pm;
}

QIcon ArrowIcon() {
  QPixmap pm(9, 6);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  const QPointF tri[3] = {{0, 0}, {9, 0}, {4.5, 6}};
  p.drawPolygon(tri, 3);
  return QIcon(pm);
}

// Hover highlight: navy background with white text, or white with black. Window only shows because
// each label fills its background.
void PaintAnswer(QLabel* l, bool highlighted) {
  QPalette pal = l->palette();
  pal.setColor(QPalette::Window, highlighted ? QColor(0, 0, 128) : QColor(Qt::white));
  pal.setColor(QPalette::WindowText, highlighted ? QColor(Qt::white) : QColor(Qt::black));
  l->setPalette(pal);
}
}  // namespace

// Keeps only digits, signs and dots, so "1,5e3x" becomes "153". The result can still be malformed,
// such as "1.2.3".
QString NumericCharsOnly(const QString& text) {
  QString out;
  for (QChar c : text)
    if (QStringLiteral("0123456789+-.").contains(c)) out += c;
  return out;
}

findForm* findForm::make() { return new findForm(CardBoard::mainWindow()); }

// Tab order runs OK, Cancel, then each row's field, comparison, value and join boxes, then the
// three pull-down buttons, and last the Venn tick.
findForm::findForm(QWidget* parent) : ZDialog(parent) {
  setWindowTitle(QStringLiteral("Find"));
  QFont windowFont(QStringLiteral("Arial"));
  windowFont.setPointSizeF(14.25);
  setFont(windowFont);
  QFont small(QStringLiteral("Arial"), 10);
  Logo1 = new QLabel(this);
  Logo1->setObjectName(QStringLiteral("Logo1"));
  Logo1->setGeometry(16, 16, 32, 32);
  Logo1->setPixmap(FindIcon());
  DiBoxCaption = new QLabel(QStringLiteral("Find"), this);
  DiBoxCaption->setObjectName(QStringLiteral("DiBoxCaption"));
  DiBoxCaption->setGeometry(56, 24, 37, 22);
  // A click on the caption closes the answer list (see eventFilter).
  DiBoxCaption->installEventFilter(this);
  Line1 = new QWidget(this);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setGeometry(16, 56, 256, 1);
  Line1->setAutoFillBackground(true);
  QPalette linePal = Line1->palette();
  linePal.setColor(QPalette::Window, QColor(128, 0, 128));
  Line1->setPalette(linePal);

  YesBut = new QPushButton(QStringLiteral("OK"), this);
  YesBut->setObjectName(QStringLiteral("YesBut"));
  YesBut->setGeometry(488, 72, 105, 65);
  NoBut = new QPushButton(QStringLiteral("Cancel"), this);
  NoBut->setObjectName(QStringLiteral("NoBut"));
  NoBut->setGeometry(488, 144, 105, 65);
  for (QPushButton* b : {YesBut, NoBut}) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, QColor(255, 255, 128));
    b->setPalette(pal);
  }
  setOkCancel(YesBut, NoBut);

  QWidget* last = NoBut;
  setTabOrder(YesBut, NoBut);
  for (int r = 0; r < 3; ++r) {
    fieldCombo[r] = new QComboBox(this);
    fieldCombo[r]->setObjectName(QStringLiteral("fieldCombo%1").arg(r));
    fieldCombo[r]->setGeometry(16, kRowTop[r], 161, 30);
    compBox[r] = new QComboBox(this);
    compBox[r]->setObjectName(QStringLiteral("compBox%1").arg(r));
    compBox[r]->setGeometry(188, kRowTop[r], 125, 30);
    valBox[r] = new QLineEdit(this);
    valBox[r]->setObjectName(QStringLiteral("valBox%1").arg(r));
    valBox[r]->setGeometry(324, kRowTop[r], 149, 30);
    KeepStorable(valBox[r]);  // a value no card can hold
    valBox[r]->installEventFilter(this);
    pullDownBut[r] = new QPushButton(this);
    pullDownBut[r]->setObjectName(QStringLiteral("pullDownBut%1").arg(r));
    pullDownBut[r]->setGeometry(455, kRowTop[r] + 2, 17, 27);
    pullDownBut[r]->setIcon(ArrowIcon());
    // Reachable by Tab, but a click does not take focus away from the value box.
    pullDownBut[r]->setFocusPolicy(Qt::TabFocus);
    pullDownBut[r]->hide();
    // Index -1 comes from clearing the box or resetting it to no pick, and it must not retag the
    // row.
    connect(fieldCombo[r], &QComboBox::currentIndexChanged, this, [this, r](int i) {
      if (i >= 0) fieldCombo_Click(r);
    });
    connect(compBox[r], &QComboBox::activated, this, [this] { CloseAnswerList(); });
    connect(valBox[r], &QLineEdit::textChanged, this, [this, r] { valBox_Change(r); });
    connect(pullDownBut[r], &QPushButton::clicked, this, [this, r] { pullDownBut_Click(r); });
    for (QWidget* w : {static_cast<QWidget*>(fieldCombo[r]), static_cast<QWidget*>(compBox[r]),
                       static_cast<QWidget*>(valBox[r])}) {
      setTabOrder(last, w);
      last = w;
    }
    if (r < 2) {
      andOr[r] = new QComboBox(this);
      andOr[r]->setObjectName(QStringLiteral("andOr%1").arg(r));
      andOr[r]->setGeometry(208, kJoinTop[r], 85, 30);
      andOr[r]->addItems({QStringLiteral(" "), QStringLiteral("and"), QStringLiteral("or")});
      connect(andOr[r], &QComboBox::currentIndexChanged, this, [this, r](int) { andOr_Click(r); });
      setTabOrder(last, andOr[r]);
      last = andOr[r];
    }
  }
  for (int r = 0; r < 3; ++r) {
    setTabOrder(last, pullDownBut[r]);
    last = pullDownBut[r];
  }
  // Row 2 is not hidden here, but at the starting height of 214 px its top of 348 lies below the
  // window, so rowInView rejects it.
  for (QWidget* w : {static_cast<QWidget*>(fieldCombo[1]), static_cast<QWidget*>(compBox[1]),
                     static_cast<QWidget*>(valBox[1])})
    w->hide();

  Logo2 = new QLabel(this);
  Logo2->setObjectName(QStringLiteral("Logo2"));
  Logo2->setGeometry(415, 291, 32, 32);
  Logo2->setPixmap(VennIcon());
  vennTick = new QCheckBox(QStringLiteral("Make a Venn Diagram"), this);
  vennTick->setObjectName(QStringLiteral("vennTick"));
  vennTick->setGeometry(452, 296, 139, 22);
  QFont tickFont(QStringLiteral("Arial"));
  tickFont.setPointSizeF(8.25);
  tickFont.setBold(true);
  vennTick->setFont(tickFont);
  setTabOrder(last, vennTick);

  // The one answer list for all three rows; it is moved under or over whichever row's button
  // opened it.
  AnswerHolder = new QWidget(this);
  AnswerHolder->setObjectName(QStringLiteral("AnswerHolder"));
  AnswerHolder->setGeometry(0, 0, 178, 154);
  AnswerHolder->setAutoFillBackground(true);
  Scroller1 = new QScrollArea(AnswerHolder);
  Scroller1->setObjectName(QStringLiteral("Scroller1"));
  Scroller1->setGeometry(0, 0, 174, kScrollerHeight);
  Scroller1->setFrameShape(QFrame::Box);
  Scroller1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inner = new QWidget;
  inner->setFixedSize(157, 297);
  inner->setAutoFillBackground(true);
  for (int k = 1; k <= 12; ++k) {
    possAnswer[k] = new QLabel(inner);
    possAnswer[k]->setObjectName(QStringLiteral("possAnswer%1").arg(k));
    possAnswer[k]->setTextFormat(Qt::PlainText);
    possAnswer[k]->setGeometry(0, kAnswerTop[k], 157, 25);
    possAnswer[k]->setFont(small);
    possAnswer[k]->setAutoFillBackground(true);
    possAnswer[k]->setMouseTracking(true);
    possAnswer[k]->installEventFilter(this);
    PaintAnswer(possAnswer[k], false);
  }
  Scroller1->setWidget(inner);
  AnswerHolder->hide();

  setFixedWidth(kClientWidth);
  setHeightTwips(3660);
}

int findForm::fieldTag(int row) const { return fieldTag_[row]; }
void findForm::setFieldTag(int row, int field) { fieldTag_[row] = field; }

// Pixel height is (twips - 450) / 15: 3660 gives 214, 5500 gives 336, 6300 gives 390 and 6500
// gives 403. Row 1 (236 + 30 = 266) fits from 5500 up, and row 2 (378) fits from 6300 up.
void findForm::setHeightTwips(int twips) {
  heightTwips_ = twips;
  setFixedHeight((twips - kFrameTwips) / 15);
  // Centred down the screen; the left edge stays.
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect g = s->availableGeometry();
    // A new dialog would stand at the screen's left edge: it is centred across
    // the screen once, and its left edge stays from then on.
    if (!leftPlaced_) {
      leftPlaced_ = true;
      move(g.left() + (g.width() - frameGeometry().width()) / 2, y());
    }
    // Recentred vertically on every height change, measured by the frame so the caption bar
    // counts.
    move(x(), g.top() + g.height() / 2 - frameGeometry().height() / 2);
  }
}

// A row below the first counts only if its field box is shown and its 30 px bottom lies within the
// height. At 6300 row 2 fits by height, so the hidden check is what excludes it.
bool findForm::rowInView(int row) const {
  if (row == 0) return true;
  return !fieldCombo[row]->isHidden() && kRowTop[row] + 30 <= height();
}

FindRequest findForm::request() const {
  FindRequest q;
  for (int r = 0; r < 3; ++r) {
    q.row[r].field = fieldTag_[r];
    q.row[r].fieldText = fieldCombo[r]->currentText();
    q.row[r].comparison = compBox[r]->currentText();
    q.row[r].value = valBox[r]->text();
  }
  // A join box counts only while the row after it is in view.
  q.join[0] = rowInView(1) ? andOr[0]->currentText() : QStringLiteral(" ");
  q.join[1] = rowInView(2) ? andOr[1]->currentText() : QStringLiteral(" ");
  // With the first join blank, the second is forced blank too, so a key like " and" can never
  // reach Found; both blank gives "  ".
  if (q.join[0] == QLatin1String(" ")) q.join[1] = QStringLiteral(" ");
  q.vennTicked = vennTick->isChecked();
  return q;
}

void findForm::prepare(const QStringList& fieldNames) {
  for (int r = 0; r < 3; ++r) {
    {
      // Signals are blocked so the refill does not run fieldCombo_Click. With index -1 no field
      // shows, while fieldTag_ falls back to field 1.
      QSignalBlocker block(fieldCombo[r]);
      fieldCombo[r]->clear();
      fieldCombo[r]->addItems(fieldNames);
      fieldCombo[r]->setCurrentIndex(-1);
    }
    fieldTag_[r] = 1;
    valBox[r]->clear();
    FillCompareList(r);
  }
  for (int j = 0; j < 2; ++j) {
    // Blocked so resetting the joins does not run andOr_Click, which would resize the dialog and
    // toggle the Venn tick.
    QSignalBlocker block(andOr[j]);
    andOr[j]->clear();
    andOr[j]->addItems({QStringLiteral(" "), QStringLiteral("and"), QStringLiteral("or")});
    andOr[j]->setCurrentIndex(0);
  }
  // Only the first row in view; the rows below are hidden so they never count.
  for (int r = 1; r < 3; ++r)
    for (QWidget* w : {static_cast<QWidget*>(fieldCombo[r]), static_cast<QWidget*>(compBox[r]),
                       static_cast<QWidget*>(valBox[r])})
      w->hide();
  vennTick->hide();
  Logo2->hide();
  setHeightTwips(3660);
}

std::optional<FindRequest> findForm::ask() {
  // accepted_ holds what YesBut_Click copied; any result other than OK returns nothing.
  if (ModalDialog() != DialogResult::OK) return std::nullopt;
  return accepted_;
}

void findForm::setVennTicked(bool ticked) { vennTick->setChecked(ticked); }

// Text comparisons are used only for an in-range Abc field; any other field, including an
// out-of-range tag, gets the number list. The pull-down button appears only when the field has a
// list of possible answers.
void findForm::FillCompareList(int row) {
  const int f = fieldTag_[row];
  const bool text = f >= 1 && f < kFieldSlots && M.fieldType(f) == FieldKind::Abc;
  compBox[row]->clear();
  compBox[row]->addItems(text ? kTextComparisons : kNumberComparisons);
  compBox[row]->setCurrentIndex(-1);
  pullDownBut[row]->setVisible(f >= 1 && f < kFieldSlots && M.fieldHasList(f));
  // The value box is left as it is: the number filter acts at its next change.
}

void findForm::CloseAnswerList() { AnswerHolder->hide(); }

// Join box 0 controls row 1 and join box 1 controls row 2. Heights: only the first joined gives
// 5500, both joined 6500, the first joined with the second blank 6300, neither 3660.
void findForm::andOr_Click(int index) {
  const bool joined = andOr[index]->currentIndex() > 0;
  const int row = index + 1;
  // The second join is reset with signals blocked so its own handler does not run and resize the
  // dialog in the middle of this one.
  if (index == 0 && !joined && andOr[1]->currentIndex() > 0) {
    // Blanking the first join also drops the third condition.
    QSignalBlocker block(andOr[1]);
    andOr[1]->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(fieldCombo[2]), static_cast<QWidget*>(compBox[2]),
                       static_cast<QWidget*>(valBox[2])})
      w->hide();
  }
  for (QWidget* w : {static_cast<QWidget*>(fieldCombo[row]), static_cast<QWidget*>(compBox[row]),
                     static_cast<QWidget*>(valBox[row])})
    w->setVisible(joined);
  if (index == 0)
    setHeightTwips(joined ? 5500 : 3660);
  else
    setHeightTwips(joined ? 6500 : 6300);
  // The Venn tick is offered only for exactly two rows joined by "and", matching
  // FindRequest::twoAnd.
  const bool venn = andOr[0]->currentText() == QLatin1String("and") && andOr[1]->currentIndex() == 0;
  vennTick->setVisible(venn);
  Logo2->setVisible(venn);
}

void findForm::fieldCombo_Click(int row) {
  CloseAnswerList();
  // Combo index 0 is field 1. The answer labels are emptied so the previous field's answers do not
  // linger.
  fieldTag_[row] = fieldCombo[row]->currentIndex() + 1;
  FillCompareList(row);
  for (int k = 1; k <= 12; ++k) possAnswer[k]->clear();
}

void findForm::valBox_Change(int row) {
  // Only number rows are filtered. setText fires textChanged again, but the second pass finds
  // nothing to strip, so it stops.
  if (compBox[row]->count() == 0 || compBox[row]->itemText(0) != QLatin1String("=")) return;
  const QString filtered = NumericCharsOnly(valBox[row]->text());
  if (filtered != valBox[row]->text()) valBox[row]->setText(filtered);
}

void findForm::pullDownBut_Click(int row) {
  // A second click on the same row's button closes the list instead of reopening it.
  if (!AnswerHolder->isHidden() && answerTag_ == row) {
    CloseAnswerList();
    return;
  }
  QPushButton* b = pullDownBut[row];
  int left = valBox[row]->x();
  int top = b->y() + b->height() + 1;
  answerTag_ = row;
  const int f = fieldTag_[row];
  int h = AnswerHolder->height();
  for (int k = 1; k <= 12; ++k) possAnswer[k]->clear();
  for (int k = 1; k <= 12; ++k) {
    const QString a = f >= 1 && f < kFieldSlots ? M.possAnswers(f, k) : QString();
    if (a.isEmpty()) continue;
    possAnswer[k]->setText(a);
    // If no answer is non-empty, h keeps the holder's current height.
    h = kScrollerHeight + 1;  // the scroller's full height, however short the list was last time
  }
  // Rows 1 and 2 flip the list above the button when it would overflow: row 2's button at 350
  // gives top 378, and 378 + 151 > 403, so top becomes 350 - 151 = 199.
  if (row > 0 && top + h > height()) top = b->y() - h;
  // The list stays inside the dialog: shorter (it scrolls) where it would not fit.
  left = std::min(left, width() - AnswerHolder->width());
  if (top < 0) top = 0;
  // Where the list still does not fit, it is shortened to the room left, but never below 40 px;
  // the scroller covers the rest.
  if (top + h > height()) h = std::max(40, height() - top);
  AnswerHolder->setGeometry(left, top, AnswerHolder->width(), h);
  Scroller1->resize(Scroller1->width(), std::max(0, h - 1));
  AnswerHolder->show();
  AnswerHolder->raise();
}

// Only the label under the mouse is highlighted; all others are repainted plain.
void findForm::possAnswer_MouseMove(int k) {
  for (int j = 1; j <= 12; ++j) PaintAnswer(possAnswer[j], j == k);
}

void findForm::possAnswer_Click(int k) {
  // The picked caption goes into the value box of the row the list was opened for; a number row
  // then filters it through valBox_Change.
  if (answerTag_ >= 0 && answerTag_ < 3) valBox[answerTag_]->setText(possAnswer[k]->text());
  answerTag_ = -1;
  CloseAnswerList();
}

void findForm::YesBut_Click() {
  CloseAnswerList();
  accepted_ = request();
  ZDialog::YesBut_Click();
}

void findForm::NoBut_Click() {
  CloseAnswerList();
  // Cancel sets the result itself and closes, so ask() returns nothing; closeEvent then deletes
  // the dialog.
  result_ = DialogResult::Cancel;
  close();
}

void findForm::closeEvent(QCloseEvent* e) {
  // Closing unloads the dialog: the next find makes it afresh.
  forget();
  deleteLater();
  ZDialog::closeEvent(e);
}

// Mouse moves on an answer label highlight it, and a release picks it and is consumed. Other label
// events pass on without reaching the base filter.
bool findForm::eventFilter(QObject* o, QEvent* e) {
  for (int k = 1; k <= 12; ++k) {
    if (o != possAnswer[k]) continue;
    if (e->type() == QEvent::MouseMove) possAnswer_MouseMove(k);
    if (e->type() == QEvent::MouseButtonRelease) {
      possAnswer_Click(k);
      return true;
    }
    return false;
  }
  // A press or focus on any value box, or a press on the caption, closes the answer list.
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusIn) {
    for (QLineEdit* v : valBox)
      if (o == v) CloseAnswerList();
    if (o == DiBoxCaption && e->type() == QEvent::MouseButtonPress) CloseAnswerList();
  }
  return ZDialog::eventFilter(o, e);
}

// A click on the dialog's bare background closes the answer list too.
void findForm::mousePressEvent(QMouseEvent* e) {
  CloseAnswerList();
  ZDialog::mousePressEvent(e);
}

}  // namespace zv
