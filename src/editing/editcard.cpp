#include "editing/editcard.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "board/cardboard.h"
#include "board/windowstate.h"
#include "controls/refusaltip.h"
#include "controls/showerror.h"
#include "controls/storabletext.h"
#include "controls/theirwork.h"
#include "database/dbfiles.h"
#include "database/safefile.h"
#include "database/imageload.h"
#include "database/settings.h"
#include "database/teachersettings.h"
#include "database/textutil.h"
#include "editing/editing.h"
#include "editing/picedit.h"
#include "platform/platform.h"

namespace zv {

namespace {

// The window is laid out in twips, as designed; 15 twips make a pixel at 96 dpi.
int Px(int twips) { return (twips + 7) / 15; }

// Places, in twips.
constexpr int kMargin = 120;
constexpr int kTabTop = 60, kTabHeight = 360;
constexpr int kPictureTop = 480, kPictureAreaWidth = 2415, kPictureAreaHeight = 1830;
constexpr int kLabelWidth = 1500, kLabelGap = 90;
constexpr int kBoxWidth = 2415, kBoxHeight = 465;
constexpr int kColumnGap = 240;
constexpr int kFirstRowTop = 2490, kRowPitch = 600;
constexpr int kPullDownWidth = 300;
constexpr int kAnswerRowHeight = 360, kAnswersShown = 5;
constexpr int kButtonWidth = 1200, kButtonHeight = 780;

constexpr int kColumnWidth = kLabelWidth + kLabelGap + kBoxWidth;
constexpr int kFieldsRight = kMargin + 2 * kColumnWidth + kColumnGap;
constexpr int kDividerLeft = kFieldsRight + 120;
constexpr int kButtonLeft = kDividerLeft + 120;
constexpr int kWindowWidth = kButtonLeft + kButtonWidth + kMargin;
constexpr int kLastBoxBottom = kFirstRowTop + 5 * kRowPitch + kBoxHeight;
// Room below the last row for the answer list of a field of that row.
constexpr int kWindowHeight = kLastBoxBottom + kAnswersShown * kAnswerRowHeight + 2 * 15 + kMargin;

// A pencil drawn as the mouse pointer over the picture; its tip is the hot spot.
QCursor PencilCursor() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(2, 30);
  p.rotate(-45);
  QPainterPath body;
  body.moveTo(0, 0);
  body.lineTo(7, -4);
  body.lineTo(30, -4);
  body.lineTo(30, 4);
  body.lineTo(7, 4);
  body.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(255, 215, 0));
  p.drawPath(body);
  p.setBrush(QColor(240, 200, 160));
  QPainterPath wood;
  wood.moveTo(0, 0);
  wood.lineTo(7, -4);
  wood.lineTo(7, 4);
  wood.closeSubpath();
  p.drawPath(wood);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(1, 0), 1.2, 1.2);
  p.end();
  return QCursor(pm, 2, 29);
}

const QString kAnswerNormal = QStringLiteral("QLabel { color: black; background: white; }");
const QString kAnswerLit = QStringLiteral("QLabel { color: white; background: rgb(0, 0, 128); }");

}  // namespace

// ---------------------------------------------------------------- picture area

CardPictureBox::CardPictureBox(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAcceptDrops(true);
}

void CardPictureBox::paintEvent(QPaintEvent* e) {
  {
    QPainter p(this);
    const QRect inner = contentsRect();
    p.fillRect(inner, Qt::white);
    if (const QImage& picture = CardBoard::cardPicture(); !picture.isNull()) {
      p.setClipRect(inner);
      p.drawImage(inner.topLeft(), picture);
    }
  }
  QFrame::paintEvent(e);
}

void CardPictureBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void CardPictureBox::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CardPictureBox::dragMoveEvent(QDragMoveEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CardPictureBox::dropEvent(QDropEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  if (urls.isEmpty()) return;
  e->acceptProposedAction();
  emit fileDropped(urls.first().toLocalFile());
}

// ---------------------------------------------------------------- the window

editCard::editCard(QWidget* parent) : ZDialog(parent) {
  buildControls();
  Form_Load();
  // Field labels read again from the information file reach an open editor too.
  connect(&M, &Module1::designChanged, this, &editCard::ShowFieldLabels);
}

editCard::~editCard() {
  EndSounds();
}

void editCard::buildControls() {
  setFixedSize(Px(kWindowWidth), Px(kWindowHeight));
  QFont windowFont(QStringLiteral("Arial"));
  windowFont.setPointSizeF(14.25);
  setFont(windowFont);
  QFont labelFont(QStringLiteral("Arial"), 9);
  labelFont.setBold(true);
  labelFont_ = labelFont;
  QFont buttonFont(QStringLiteral("Arial"), 9);

  FTab1 = new QTabBar(this);
  FTab1->setObjectName(QStringLiteral("FTab1"));
  FTab1->setFont(buttonFont);
  FTab1->addTab(QStringLiteral("Card"));
  FTab1->addTab(QStringLiteral("Add/Edit Sound"));
  FTab1->setTabToolTip(0, QStringLiteral("Card"));
  FTab1->setTabToolTip(1, QStringLiteral("Add/Edit Sound"));
  FTab1->setExpanding(false);
  FTab1->setGeometry(Px(kMargin), Px(kTabTop), Px(kFieldsRight - kMargin), Px(kTabHeight));
  connect(FTab1, &QTabBar::tabBarClicked, this, &editCard::FTab1_Click);
  connect(FTab1, &QTabBar::currentChanged, this, &editCard::FTab1_Click);

  Picture1 = new CardPictureBox(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  const int pictureLeft = kMargin + (kFieldsRight - kMargin - kPictureAreaWidth) / 2;
  // 2415 by 1830 twips outside its border: the 159 by 120 picture inside.
  Picture1->setGeometry(Px(pictureLeft), Px(kPictureTop), Px(kPictureAreaWidth), Px(kPictureAreaHeight));
  Picture1->setCursor(PencilCursor());
  Picture1->setToolTip(QStringLiteral("Click here to draw/import a picture"));
  connect(Picture1, &CardPictureBox::clicked, this, &editCard::Picture1_Click);
  connect(Picture1, &CardPictureBox::fileDropped, this, &editCard::Picture1_OLEDragDrop);

  for (int i = 1; i <= 12; ++i) {
    const int column = (i - 1) / 6, row = (i - 1) % 6;
    const int left = kMargin + column * (kColumnWidth + kColumnGap);
    const int top = kFirstRowTop + row * kRowPitch;
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("fieldName%1").arg(i));
    label->setTextFormat(Qt::PlainText);
    label->setFont(labelFont);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(Px(left), Px(top), Px(kLabelWidth), Px(kBoxHeight));
    fieldName[i] = label;

    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("DataBox%1").arg(i));
    box->setGeometry(Px(left + kLabelWidth + kLabelGap), Px(top), Px(kBoxWidth), Px(kBoxHeight));
    box->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(192, 192, 255); }"));
    connect(box, &QLineEdit::textEdited, this, [this, i] { DataBox_Change(i); });
    box->installEventFilter(this);
    DataBox[i] = box;

    auto* pull = new QToolButton(this);
    pull->setObjectName(QStringLiteral("pullDownBut%1").arg(i));
    pull->setArrowType(Qt::DownArrow);
    pull->setFocusPolicy(Qt::NoFocus);
    const QRect b = box->geometry();
    pull->setGeometry(b.right() - Px(kPullDownWidth) - 1, b.top() + 2, Px(kPullDownWidth), b.height() - 4);
    pull->hide();
    connect(pull, &QToolButton::clicked, this, [this, i] { pullDownBut_Click(i); });
    pullDownBut[i] = pull;
  }

  Cover = new QFrame(this);
  Cover->setObjectName(QStringLiteral("Cover"));
  Cover->setFrameStyle(QFrame::NoFrame);
  Cover->setAutoFillBackground(true);
  Cover->setGeometry(Px(kMargin / 2), Px(kTabTop + kTabHeight), Px(kFieldsRight), Px(kLastBoxBottom) - Px(kTabTop + kTabHeight) + 4);
  Cover->hide();
  buildSoundPage();

  AnswerHolder = new QFrame(this);
  AnswerHolder->setObjectName(QStringLiteral("AnswerHolder"));
  AnswerHolder->setFrameStyle(QFrame::Box | QFrame::Plain);
  AnswerHolder->setLineWidth(1);
  AnswerHolder->resize(Px(kBoxWidth), Px(kAnswersShown * kAnswerRowHeight) + 2);
  auto* holderLayout = new QVBoxLayout(AnswerHolder);
  holderLayout->setContentsMargins(1, 1, 1, 1);
  answerScroller = new QScrollArea(AnswerHolder);
  answerScroller->setObjectName(QStringLiteral("answerScroller"));
  answerScroller->setFrameStyle(QFrame::NoFrame);
  answerScroller->setWidgetResizable(true);
  answerScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  holderLayout->addWidget(answerScroller);
  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  for (int k = 1; k <= 12; ++k) {
    auto* answer = new QLabel(list);
    answer->setObjectName(QStringLiteral("possAnswer%1").arg(k));
    answer->setTextFormat(Qt::PlainText);
    answer->setFont(windowFont);
    answer->setFixedHeight(Px(kAnswerRowHeight));
    answer->setStyleSheet(kAnswerNormal);
    answer->setAutoFillBackground(true);
    answer->setMouseTracking(true);
    answer->setProperty("answerIndex", k);
    answer->installEventFilter(this);
    listLayout->addWidget(answer);
    possAnswer[k] = answer;
  }
  answerScroller->setWidget(list);
  AnswerHolder->hide();

  divider = new QFrame(this);
  divider->setObjectName(QStringLiteral("divider"));
  divider->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  divider->setGeometry(Px(kDividerLeft), Px(kTabTop), 3, Px(kWindowHeight - 2 * kTabTop));

  ok_but = new QPushButton(QStringLiteral("OK"), this);
  cancel_but = new QPushButton(QStringLiteral("Cancel"), this);
  ok_but->setObjectName(QStringLiteral("ok_but"));
  cancel_but->setObjectName(QStringLiteral("cancel_but"));
  ok_but->setFont(buttonFont);
  cancel_but->setFont(buttonFont);
  ok_but->setGeometry(Px(kButtonLeft), Px(kPictureTop), Px(kButtonWidth), Px(kButtonHeight));
  cancel_but->setGeometry(Px(kButtonLeft), Px(kPictureTop + kButtonHeight + 240), Px(kButtonWidth),
                          Px(kButtonHeight));
  cancel_but->setAutoDefault(false);
  setOkCancel(ok_but, cancel_but);

  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setSingleShot(true);
  Timer2->setInterval(1);
  connect(Timer2, &QTimer::timeout, this, &editCard::Timer2_Timer);
}

void editCard::Form_Load() {
  Cover->hide();
  FTab1->setVisible(ini::Read(ini::SoundStatus).trimmed().toInt() != 0);
  ShowFieldLabels();
}

void editCard::ShowFieldLabels() {
  for (int i = 1; i <= 12; ++i) {
    const QString caption = M.fieldLabel(i);
    fieldName[i]->setText(caption.isEmpty() ? QStringLiteral("Fieldname") + QString::number(i) : caption);
  }
}

int editCard::dataBoxWidth() const { return DataBox[1]->width(); }

void editCard::Fill(int card) {
  soundCardName_ = M.cardName(card);
  soundFileExists_ = !FindCardSound(card).isEmpty();
  // The card as its file holds it now, which may be newer than the cards
  // shown (another pupil saved it since they were read): the editor shows
  // that, and OK merges it with any save made while the editor is open. A
  // card file that has gone shows the values last read; one that cannot be
  // read, or has lost values (emptied, cut short), shows the values last read
  // where it lacks them, and the pupil is told; OK then asks before replacing it.
  // The values the design hides are read too, and kept as the cards were
  // read where the file has lost them since; they are never shown, so that
  // is told by the reading of the folder, not here.
  const int n = std::clamp(M.numFields(), 0, kLastItem);
  fieldsOpened_ = n;
  const StoredCard stored = ReadStoredCard(card, kLastItem);
  cardRead_ = stored.record;
  const CardValues lastRead = CardItemsRead(M.cardRecord(card));
  if (stored.kind == FileRead::Missing) {
    opened_ = Opened::Missing;
    base_ = lastRead;
  } else if (stored.kind == FileRead::Link || stored.kind == FileRead::NotAFile) {
    opened_ = Opened::Refused;  // told when the cards were read; its save is refused
    base_ = lastRead;
  } else if (stored.damaged(lastRead, n)) {
    opened_ = Opened::Damaged;
    base_ = stored.filledFrom(lastRead, kLastItem);
    // An emptied file holds no one's values: saving simply writes the card again.
    const QString then = stored.holdsNothing
                             ? QStringLiteral("The values read before are shown; saving this card writes them in it again.")
                             : QStringLiteral("Where it lacks a value, the one read before is shown. Saving this card "
                                              "asks before the file is replaced.");
    ShowIfFailed(Result::Failed(stored.lossMessage(CardFilePath(card, QStringLiteral(".zcd")), lastRead[1]) +
                                QStringLiteral("\n\n") + then));
  } else {
    opened_ = Opened::Read;
    base_ = stored.filledFrom(lastRead, kLastItem);  // the shown values as the file holds them
  }
  bool valuesChanged = false;
  if (card >= 1 && card < kCardSlots) {
    CardRecord record = M.cardRecord(card);
    for (int f = 1; f <= n; ++f) {
      valuesChanged = valuesChanged || record.data[f] != base_[f];
      record.data[f] = base_[f];  // the place the card was dragged to (item 0) stays
    }
    // The split of what was read follows the design it is shown with.
    bool hiddenChanged = record.hiddenFrom != n + 1;
    for (int f = 0; f <= kLastItem; ++f) {
      const QString hidden = f <= n ? QString() : base_[f];
      hiddenChanged = hiddenChanged || record.hidden[f] != hidden;
      record.hidden[f] = hidden;
    }
    record.hiddenFrom = n + 1;
    if (valuesChanged || hiddenChanged) M.setCardRecord(card, record);
  }
  if (!FTab1->isHidden()) ReadSoundRecord();  // only the sound page writes the sound
  W().currentCard = card;
  Timer2->start();
  setWindowTitle(QStringLiteral("Edit Card ") + QString::number(card));

  // The card image drawn at OK takes the size of the card images shown now.
  if (CardBoard* board = CardBoard::existing()) {
    QSize size = board->size(1);
    if (size.isEmpty()) size = QSize(M.cardWidth(), M.cardHeight());
    board->setDrawingSurfaceSize(size);
  }

  CardBoard::setCardPicture(BlankCardPicture());
  pictureLoaded_ = false;
  pictureChanged_ = false;
  if (M.cardSize() != 2) {
    // A missing or damaged picture file opens as a blank picture; the file is
    // then left alone at OK unless the pupil gives the card a new picture.
    QImage picture;
    pictureLoaded_ = LoadCardPicture(card, &picture, &pictureRead_).ok;
    CardBoard::setCardPicture(pictureLoaded_ ? picture : BlankCardPicture());
    Picture1->show();
  } else {
    Picture1->hide();
  }
  Picture1->update();
  // The card on the main window shows the values read now too, also when the
  // editor is cancelled.
  if (valuesChanged)
    if (CardBoard* board = CardBoard::existing()) board->MakeCardThumbnail(card);

  // Stored values are shown as stored: the box rules apply to what is typed.
  const int fields = std::clamp(M.numFields(), 0, 12);
  for (int i = 1; i <= 12; ++i) {
    DataBox[i]->setText(i <= fields ? M.cardData(card, i) : QString());
    shownText_[i] = openedText_[i] = DataBox[i]->text();
  }
  for (int i = 1; i <= 12; ++i) DataBox[i]->setCursorPosition(DataBox[i]->text().size());
  // The first box takes the focus with the caret after its value, nothing selected,
  // so that a first key press adds to the value instead of replacing it.
  if (fields >= 1) DataBox[1]->setFocus(Qt::OtherFocusReason);
  firstFocus_ = true;

  SetupEditCardFields();
  ShowSoundButtons();
}

// A field name is shown whole beside its box: on two lines when it has a
// space, and in smaller type when it still does not fit. A long name without
// a space may break anywhere (invisible break chances between its letters).
static void ShowWholeName(QLabel* label, const QString& name, const QFont& base) {
  label->setWordWrap(true);
  const QRect room(0, 0, label->width() - 2, label->height());
  auto fits = [&](const QFont& f, const QString& text) {
    const QRect need = QFontMetrics(f).boundingRect(QRect(room.topLeft(), QSize(room.width(), 10000)),
                                                   Qt::AlignRight | Qt::TextWordWrap, text);
    return need.width() <= room.width() && need.height() <= room.height();
  };
  QString text = name;
  QFont f = base;
  for (int pass = 0; pass < 2; ++pass) {
    for (double points = base.pointSizeF(); points >= 6; points -= 0.5) {
      f.setPointSizeF(points);
      if (fits(f, text)) {
        label->setFont(f);
        label->setText(text);
        return;
      }
    }
    text.clear();
    for (QChar c : name) text += QString(c) + QChar(0x200B);
    text.chop(1);
  }
  label->setFont(f);
  label->setText(text);
}

void editCard::SetupEditCardFields() {
  const int fields = std::clamp(M.numFields(), 0, 12);
  for (int i = 1; i <= fields; ++i) {
    ShowWholeName(fieldName[i], M.fieldName(i), labelFont_);
    fieldName[i]->show();
    DataBox[i]->show();
    pullDownBut[i]->setVisible(M.fieldHasList(i));
    DataBox[i]->setReadOnly(M.fieldHasList(i));
    if (M.fieldHasList(i)) pullDownBut[i]->raise();
  }
  for (int i = fields + 1; i <= 12; ++i) {
    fieldName[i]->hide();
    DataBox[i]->hide();
    pullDownBut[i]->hide();
  }
  Timer2->start();
}

// The rules of a value box, on every change the pupil makes. They act on what
// the change brought in, so a value stored wider than the box, or with letters
// in a "123" field, is never cut or filtered because the pupil edits it:
// - a double quote and characters Windows-1252 cannot hold are refused, a beep;
// - a text as wide as the box loses characters from its end, a beep each (a
//   value that was too wide already only refuses to grow: what would make it
//   longer is cut, one beep), and a
//   tip says how many letters fit, once per paste or run of keys;
// - a "123" field takes only digits and full stops.
void editCard::DataBox_Change(int index) { applyTextRules(index, true); }

void editCard::applyTextRules(int index, bool typed) {
  if (index < 1 || index > 12) return;
  QLineEdit* box = DataBox[index];
  const QString before = typed ? shownText_[index] : QString();
  const QString now = box->text();

  const TextChange change = ChangeBetween(before, now);
  const int front = int(change.front);
  const int back = int(change.back);
  const QFontMetrics metrics(box->font());
  const int width = box->width();
  const bool wasTooWide = !before.isEmpty() && metrics.horizontalAdvance(before) >= width;
  // No letter that shows is narrower than a pixel, so the box holds no more
  // letters than it is pixels wide; a value stored too wide for it holds no
  // more than it had. What a change brings in is cut to that before its
  // letters are measured one by one, so a huge paste costs no more than one
  // that just overflows. (At least a letter is left, for the rules below to
  // tell a box that is full already.)
  const qsizetype most = wasTooWide ? before.size() : width;
  const StorableTake take = TakeStorable(change.added, true, std::max<qsizetype>(most - front - back, 1));
  if (take.refused) TellRefused(box, take.why);
  const QString& kept = take.kept;
  QString text = now.left(front) + kept + now.right(back);
  int addedEnd = front + int(kept.size());
  int cursor = addedEnd;

  bool cut = false;      // letters cut from the end
  bool stopped = false;  // a value too wide already did not grow, or was cut to its length
  if (!text.isEmpty() && metrics.horizontalAdvance(text) >= width) {
    if (wasTooWide && text.size() > before.size()) {
      text = before;  // already too wide as stored: it may shrink, not grow
      addedEnd = front;
      cursor = front;
      stopped = true;
      platform().beep();
      TellCut(box, int(text.size()), false);
    } else if (!wasTooWide) {
      while (!text.isEmpty() && metrics.horizontalAdvance(text) >= width) {
        text.chop(1);
        cut = true;
        platform().beep();
      }
      // One tip for the paste or the run of keys; the beeps count the letters.
      if (cut) TellCut(box, int(text.size()), false);
    }
  }
  if (take.cut && !cut && !stopped) {
    // Cut to the letters a value too wide already had: what fits is kept.
    stopped = true;
    platform().beep();
    TellCut(box, int(text.size()), false);
  }
  // A change taken whole ends the run: the next refusal is told again.
  if (typed && now != before && !take.refused && !cut && !stopped) EndRefusalRun(box);

  if (M.fieldType(index) == FieldKind::Number) {
    const int end = std::min(addedEnd, int(text.size()));
    QString digits;
    for (int k = front; k < end; ++k)
      if (QStringLiteral("0123456789.").contains(text[k])) digits += text[k];
    cursor -= (end - front) - int(digits.size());
    text = text.left(front) + digits + text.mid(end);
  }

  if (text != now) {
    box->setText(text);
    box->setCursorPosition(cut ? int(text.size()) : std::clamp(cursor, 0, int(text.size())));
  }
  shownText_[index] = text;
}

// ---------------------------------------------------------------- answer list

void editCard::pullDownBut_Click(int index) {
  if (index < 1 || index > 12) return;
  if (AnswerHolder->isVisible() && answerTag_ == index) {
    AnswerHolder->hide();
    return;
  }
  QToolButton* button = pullDownBut[index];
  AnswerHolder->move(DataBox[index]->x(), button->y() + button->height() + 1);
  answerTag_ = index;
  for (int k = 1; k <= 12; ++k) {
    possAnswer[k]->clear();
    possAnswer[k]->setStyleSheet(kAnswerNormal);
  }
  for (int k = 1; k <= 12; ++k)
    if (!M.possAnswers(index, k).isEmpty()) possAnswer[k]->setText(M.possAnswers(index, k));
  answerScroller->verticalScrollBar()->setValue(0);
  AnswerHolder->show();
  AnswerHolder->raise();
}

void editCard::possAnswer_Click(int index) {
  if (index < 1 || index > 12) return;
  const int field = answerTag_;
  if (field >= 1 && field <= 12) {
    DataBox[field]->setText(possAnswer[index]->text());
    applyTextRules(field, false);
  }
  answerTag_ = 0;
  AnswerHolder->hide();
}

void editCard::possAnswer_MouseMove(int index) {
  for (int k = 1; k <= 12; ++k) possAnswer[k]->setStyleSheet(k == index ? kAnswerLit : kAnswerNormal);
}

void editCard::Form_Click() { AnswerHolder->hide(); }

void editCard::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Form_Click();
  ZDialog::mousePressEvent(e);
}

bool editCard::eventFilter(QObject* watched, QEvent* e) {
  // Showing a dialog gives its focus box a focus as if by the Tab key, which
  // would select the whole value: the first one is given as a plain focus.
  if (e->type() == QEvent::FocusIn && firstFocus_ && qobject_cast<QLineEdit*>(watched)) {
    firstFocus_ = false;
    if (static_cast<QFocusEvent*>(e)->reason() == Qt::TabFocusReason) {
      QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
      QCoreApplication::sendEvent(watched, &plain);
      return true;
    }
  }
  const QVariant index = watched->property("answerIndex");
  if (index.isValid()) {
    switch (e->type()) {
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
          possAnswer_Click(index.toInt());
          return true;
        }
        break;
      case QEvent::MouseMove:
      case QEvent::Enter:
        possAnswer_MouseMove(index.toInt());
        break;
      default:
        break;
    }
  }
  return ZDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- picture

void editCard::Picture1_Click() {
  if (!Picture1->isEnabled() || !Picture1->isVisible()) return;
  // Only the picture editor's own OK changes the picture; it then counts as
  // changed, so OK writes it even when the old file could not be loaded.
  if (const std::optional<QImage> drawing = EditPicture(this, CardBoard::cardPicture())) {
    CardBoard::setCardPicture(*drawing);
    pictureChanged_ = true;
  }
  Picture1->update();
}

void editCard::Picture1_OLEDragDrop(const QString& path) {
  if (!Picture1->isEnabled() || !Picture1->isVisible()) return;
  QImage image;
  const QSize shown(kPictureWidth, kPictureHeight);
  if (!LoadImageGuarded(path, &image, shown, shown)) {
    // Not a picture: the card keeps the picture it had.
    ShowIfFailed(Result::Failed(QStringLiteral("Sorry. This file can't be opened.")));
    return;
  }
  QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect(0, 0, picture.width(), picture.height()), image);
  p.end();
  CardBoard::setCardPicture(picture);
  pictureChanged_ = true;
  Picture1->update();
}

// ---------------------------------------------------------------- tabs, lock

void editCard::FTab1_Click(int tab) {
  if (tab == 1)
    Cover->show(), Cover->raise();
  else if (tab == 0)
    Cover->hide();
}

void editCard::Timer2_Timer() {
  Timer2->stop();
  // Locked by the teacher, or in a folder that cannot be written from here:
  // the card is only looked at.
  if (DatabaseLockedByTeacher(&txtDBLock_) || !M.folderWritable()) {
    ok_but->setEnabled(false);
    Picture1->setEnabled(false);
    FTab1->setEnabled(false);
  }
}

// ---------------------------------------------------------------- OK, Cancel

namespace {

// "values", "values and picture", "values, picture and sound".
QString PartsInWords(const QStringList& parts) {
  if (parts.size() <= 1) return parts.value(0);
  return QStringList(parts.mid(0, parts.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
         parts.last();
}

}  // namespace

editCard::PartSave editCard::SaveValues(int card) {
  // The fields the editor showed, and any a design read since has added: a
  // value typed in a field the design has hidden meanwhile is kept in it.
  const int n = std::max(fieldsOpened_, std::clamp(M.numFields(), 0, kFieldSlots - 1));
  CardValues mine{};
  mine[0] = M.cardData(card, 0);
  // A box the pupil left alone keeps the value read, whatever the box made of it.
  for (int i = 1; i <= n; ++i) mine[i] = DataBox[i]->text() == openedText_[i] ? base_[i] : DataBox[i]->text();

  const StoredCard now = ReadStoredCard(card, n);
  CardValues values = mine;
  if (now.kind == FileRead::Missing) {
    // Another pupil deleted the card (before this editor opened, or since):
    // it comes back only when this pupil says so.
    // (A new card has none yet, and one that was no card file is simply written.)
    if (!(newCard_ && opened_ == Opened::Missing) && opened_ != Opened::Refused) {
      if (!PutBackDeletedCard()) return PartSave::CardGone;
      putBack_ = true;
    }
  } else if (now.kind == FileRead::Link || now.kind == FileRead::NotAFile) {
    // No card file to merge with: the save below is refused with its own message.
  } else if (now.holdsNothing) {
    // Emptied: it holds no one's values, so this pupil's simply take its place.
  } else if (now.damaged(base_, n)) {
    // Not read whole now: what it holds is not known, so it is not replaced unasked.
    if (!ReplaceUnreadFile(TheirWork::Values, opened_ != Opened::Damaged)) return PartSave::TheirsKept;
  } else {
    // Each field is compared with what this editor read: a field only the
    // other pupil changed keeps theirs, and only one both changed is asked about.
    // The place is this pupil's when they dragged the card, or when the file
    // holds none (the card stands where this window placed it).
    const bool moved = M.cardRecord(card).dragged || IsNoPlace(now.values[0]);
    CardMerge merge = MergeCardValues(base_, mine, now.values, n, moved);
    if (!merge.conflicts.isEmpty()) {
      QStringList names;
      for (int f : std::as_const(merge.conflicts)) names.append(M.fieldName(f));
      if (!KeepMineOverTheirs(TheirWork::Values, SinceOpened(), names))
        for (int f : std::as_const(merge.conflicts)) merge.values[f] = now.values[f];
    }
    values = merge.values;
  }
  M.setCardData(card, 0, values[0]);
  // The values the design hides are written as the file holds them now, or
  // as this editor read them where the file has lost them since.
  if (const Result saved = SaveCardFile(card, values, &cardRead_, n, &base_); !saved) {
    failures_.append(saved.message);
    return PartSave::Failed;
  }
  // The editor now holds what the file holds, so a second OK (after a part
  // that failed) merges from there.
  const CardValues hiddenWritten = M.cardRecord(card).hidden;
  base_ = values;
  for (int f = n + 1; f <= kLastItem; ++f) base_[f] = hiddenWritten[f];
  opened_ = Opened::Read;
  for (int i = 1; i <= n; ++i) {
    DataBox[i]->setText(values[i]);
    shownText_[i] = openedText_[i] = DataBox[i]->text();
  }
  return PartSave::Saved;
}

bool editCard::ValuesSavedBefore(int card) const {
  if (!valuesSaved_) return false;
  const int n = std::max(fieldsOpened_, std::clamp(M.numFields(), 0, kFieldSlots - 1));
  for (int i = 1; i <= n; ++i)
    if (DataBox[i]->text() != openedText_[i]) return false;
  if (M.cardRecord(card).dragged) return false;
  // Still as it was written: not removed or saved over by another pupil since.
  return ReadStoredCard(card).kind == FileRead::Ok &&
         !cardRead_.changedAt(CardFilePath(card, QStringLiteral(".zcd")), kMaxTextFileBytes);
}

editCard::PartSave editCard::SavePicture(int card) {
  // Only a picture the pupil changed is written: one left as it was stays as
  // the folder holds it, a new one another pupil saved meanwhile too. A card
  // put back gets the picture it was shown with.
  if (M.cardSize() == 2 || !(pictureChanged_ || putBack_)) return PartSave::Nothing;
  if (CardPictureChangedSince(card, pictureRead_) && !KeepMineOverTheirs(TheirWork::Picture))
    return PartSave::TheirsKept;  // the reload at OK shows theirs on the card
  if (const Result saved = SaveCardPicture(card, CardBoard::cardPicture(), &pictureRead_); !saved) {
    failures_.append(saved.message);
    return PartSave::Failed;
  }
  pictureChanged_ = false;
  return PartSave::Saved;
}

void editCard::ok_but_Click() {
  if (!ok_but->isEnabled()) return;
  const int card = W().currentCard;
  if (card < 1 || card >= kCardSlots) return;
  failures_.clear();
  putBack_ = false;

  // The values, the picture and the sound are three saves, each with its own
  // check: an answer about one never drops another. Values an earlier OK
  // saved and left as they were are not written again.
  const PartSave values = ValuesSavedBefore(card) ? PartSave::Nothing : SaveValues(card);
  if (values == PartSave::Saved) valuesSaved_ = true;
  if (values == PartSave::CardGone) {
    // Kept deleted: nothing of it is written again.
    if (anim_) anim_->stop();
    result_ = DialogResult::Cancel;
    CardBoard& board = CardBoard::instance();
    board.LoadAllCards();
    board.hideSelection();  // its outline goes with it
    close();
    return;
  }
  // A new card is a card once its card file is written: until then nothing
  // else of it is saved, since a Cancel takes the card away again.
  const bool noCardYet = newCard_ && !valuesSaved_ && values == PartSave::Failed;
  const PartSave picture = noCardYet ? PartSave::Nothing : SavePicture(card);
  if (picture == PartSave::Saved) pictureSaved_ = true;
  const PartSave sound = noCardYet ? PartSave::Nothing : SaveRecording();

  // What is saved now: what this OK saved, and what an earlier OK saved that
  // has nothing new to save.
  QStringList saved, notSaved;
  const struct {
    const char* part;
    PartSave outcome;
    bool savedBefore;
  } parts[] = {{"values", values, valuesSaved_}, {"picture", picture, pictureSaved_}, {"sound", sound, recordingKept_}};
  for (const auto& [part, outcome, savedBefore] : parts) {
    if (outcome == PartSave::Saved || (outcome == PartSave::Nothing && savedBefore))
      saved.append(QString::fromLatin1(part));
    if (outcome == PartSave::Failed) notSaved.append(QString::fromLatin1(part));
  }
  if (!notSaved.isEmpty()) {
    // What was saved stays saved; the editor stays open with the rest.
    QString text = QStringLiteral("Your card could not be saved.");
    if (!saved.isEmpty())
      text = QStringLiteral("Your card's %1 %2 saved, but its %3 could not be saved.")
                 .arg(PartsInWords(saved),
                      saved.size() == 1 && saved[0] != QLatin1String("values") ? QStringLiteral("was")
                                                                              : QStringLiteral("were"),
                      PartsInWords(notSaved));
    failures_.removeAll(QString());
    if (!failures_.isEmpty()) text += QStringLiteral("\n\n") + failures_.join(QLatin1Char('\n'));
    ShowIfFailed(Result::Failed(text));
    return;
  }
  CardBoard& board = CardBoard::instance();
  board.MakeCardThumbnail(card);
  if (anim_) anim_->stop();
  confirmed_ = true;
  result_ = DialogResult::OK;
  board.LoadAllCards();
  accept();
}

void editCard::cancel_but_Click() {
  if (anim_) anim_->stop();
  result_ = DialogResult::Cancel;
  close();
}

void editCard::closeEvent(QCloseEvent* e) {
  // Closing by the close box is a Cancel.
  if (!confirmed_) result_ = DialogResult::Cancel;
  ZDialog::closeEvent(e);
}

void editCard::done(int result) {
  // However the window closes, nothing goes on playing or recording into the
  // buffer, and the buffer goes (OK has taken its recording already).
  EndSounds();
  ZDialog::done(result);
}

// ---------------------------------------------------------------- entry points

bool ShowIfCardNotSaved(const Result& result) {
  if (result.ok) return true;
  // First what the pupil needs to know, then the reason for the teacher.
  QString text = QStringLiteral("Your card could not be saved.");
  if (!result.message.isEmpty()) text += QStringLiteral("\n\n") + result.message;
  ShowIfFailed(Result::Failed(text));
  return false;
}

bool OpenCardEditor(int card, bool newCard, bool* valuesSaved) {
  if (valuesSaved) *valuesSaved = false;
  if (card < 1 || card >= kCardSlots) return false;
  // While the editor is open no tick reads the folder: its OK saves the card
  // it was opened for (one another pupil deleted meanwhile is asked about),
  // never another that a reading numbered as this one.
  const CardWindowOpen editing;
  auto* editor = new editCard(CardBoard::mainWindow());
  editor->newCard_ = newCard;
  editor->Fill(card);
  editor->ModalDialog();
  // Saved only when its OK wrote the card (a failed write keeps it open).
  const bool saved = editor->confirmed();
  if (valuesSaved) *valuesSaved = editor->valuesSaved_;
  delete editor;
  return saved;
}


}  // namespace zv
