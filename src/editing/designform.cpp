#include "editing/designform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "board/cardboard.h"
#include "board/windowstate.h"
#include "controls/showerror.h"
#include "controls/storabletext.h"
#include "controls/theirwork.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/safefile.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "editing/editing.h"
#include "platform/platform.h"
#include "teacher/teacher.h"

namespace zv {

namespace {

constexpr int kTw = 15;

const QString kAbcItem = QStringLiteral("Abc - Letters and Numbers");
const QString k123Item = QStringLiteral("123 - Numbers only");

QPixmap Arrow(bool up) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 128));
  if (up)
    p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(14, 12), QPointF(2, 12)}));
  else
    p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(14, 4), QPointF(8, 13)}));
  return pm;
}

QPixmap Eraser() {
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(10, 10);
  p.rotate(-35);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(240, 120, 150));
  p.drawRect(QRectF(-8, -4, 10, 8));
  p.setBrush(QColor(90, 120, 220));
  p.drawRect(QRectF(2, -4, 6, 8));
  return pm;
}

// The design as the dialog found it, put back when it ends without OK.
struct DesignSnapshot {
  int numFields = 0;
  std::array<FieldRecord, kFieldSlots> fields{};
  int cardSize = 0;
  DbAccess access = DbAccess::ReadWrite;
  QString mapPicture;

  static DesignSnapshot take() { return {M.numFields(), M.fields(), M.cardSize(), M.dbAccess(), M.mapPicturePath()}; }
  void restore() const { M.setFields(numFields, fields); }
  // Whether the design that is written to the information file is the same.
  bool sameDesign(const DesignSnapshot& o) const {
    if (numFields != o.numFields || cardSize != o.cardSize || access != o.access || mapPicture != o.mapPicture)
      return false;
    for (int f = 1; f <= std::clamp(numFields, 0, kFieldSlots - 1); ++f) {
      const FieldRecord& a = fields[size_t(f)];
      const FieldRecord& b = o.fields[size_t(f)];
      if (a.name != b.name || a.kindText != b.kindText || a.kind != b.kind || a.hasList != b.hasList ||
          (a.hasList && a.answers != b.answers))
        return false;
    }
    return true;
  }
};

// Another pupil's design, saved since the cards were read or while the dialog
// was open, becomes the design shown: the information file is read again and,
// when it holds another design, the cards with it.
void TakeStoredDesign(CardBoard& board, ReadRecord* read) {
  const DesignSnapshot shown = DesignSnapshot::take();
  // What could not be read was told when the database was opened; the dialog
  // then shows the design in memory, and its save asks first.
  (void)LoadDbInfo(read);
  if (DesignSnapshot::take().sameDesign(shown)) return;
  ApplyAccessToMenus();
  if (M.cardSize() != shown.cardSize) board.applyCardSize();
  board.LoadAllCards();  // the cards' values for the fields as designed now
}

// Field f's answers 1 to 12 become those of the edited field.
void StorePossibleAnswers(int f, const FieldRecord& edited) {
  for (int k = 1; k <= 12; ++k) M.setPossAnswers(f, k, edited.answers[k]);
}

}  // namespace

// ---------------------------------------------------------------- DesignCards

void ResetDesignForm() { DesignForm::unload(); }

void DesignCards() {
  // The dialog writes the information file of dbPath when it closes: only a
  // design read from that folder (or made for it) may be written there.
  if (M.dbPath().isEmpty() || M.designCleared()) return;
  CardBoard& board = CardBoard::instance();
  board.showCardView();
  // The dialog opens on the design the information file holds now, and what
  // it read is what its close is compared with (a new database has none yet).
  // A design whose save failed is the one it opens on instead, to be saved
  // again: its close is compared with the file as that design was last read
  // from it or written to it.
  const bool openedUnsaved = DesignUnsaved();
  ReadRecord designRead = openedUnsaved ? DesignFileRecord() : ReadRecord::Of(nullptr);
  if (!openedUnsaved && IsPlainFile(DbInfoPath())) TakeStoredDesign(board, &designRead);
  const int sizeBefore = M.cardSize();
  const DesignSnapshot before = DesignSnapshot::take();
  if (const std::optional<DbAccess> access = DesignForm::instance()->ask()) {
    M.setDbAccess(*access);
    if (const Result stored = ini::Write(ini::DatabaseStatus, DbAccessText(*access)); !stored)
      ShowIfFailed(Result::Failed(
          QStringLiteral("The \"Read Only Database\" choice could not be saved in Zorvane's settings.\n%1")
              .arg(stored.message)));
    ShowAddCardReminder();
  } else {
    // Anything but OK leaves the design as it was when the dialog opened.
    before.restore();
  }
  // Another pupil saved the design while the dialog was open: a dialog that
  // changed nothing (Cancel among them) keeps theirs without a word;
  // otherwise (an unsaved design counts as a change) this teacher or pupil
  // chooses whose design stays, and Enter keeps theirs.
  if (designRead.changedAt(DbInfoPath(), kMaxTextFileBytes)) {
    const bool keepMine =
        (openedUnsaved || !DesignSnapshot::take().sameDesign(before)) && KeepMineOverTheirs(TheirWork::Design);
    if (!keepMine) {
      TakeStoredDesign(board, nullptr);
      return;
    }
  }
  if (M.cardSize() != sizeBefore) board.applyCardSize();
  // A new database needs its information file, so it is written either way.
  ShowIfFailed(SaveDbInfo());
}

// ---------------------------------------------------------------- DesignForm

DesignForm* DesignForm::make() {
  auto* d = new DesignForm(CardBoard::mainWindow());
  d->Form_Load();
  return d;
}

DesignForm::DesignForm(QWidget* parent) : ZDialog(parent) {
  setWindowTitle(QStringLiteral("Design Cards"));
  setFixedSize(9000 / kTw, 6900 / kTw);
  QFont labelFont(QStringLiteral("Arial"), 10);

  auto* numFieldsLab = new QLabel(QStringLiteral("Number of Fields"), this);
  numFieldsLab->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
  numFieldsLab->setGeometry(240 / kTw, 240 / kTw, 2400 / kTw, 375 / kTw);
  numFieldsLab->setObjectName(QStringLiteral("numFieldsLab"));
  numFieldsBox = new QLabel(QStringLiteral("3"), this);
  numFieldsBox->setObjectName(QStringLiteral("numFieldsBox"));
  numFieldsBox->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
  numFieldsBox->setAlignment(Qt::AlignCenter);
  numFieldsBox->setFrameShape(QFrame::StyledPanel);
  numFieldsBox->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
  numFieldsBox->setGeometry(2700 / kTw, 150 / kTw, 720 / kTw, 540 / kTw);
  spinUp = new QToolButton(this);
  spinUp->setObjectName(QStringLiteral("spinUp"));
  spinUp->setIcon(Arrow(true));
  spinUp->setGeometry(3480 / kTw, 150 / kTw, 420 / kTw, 270 / kTw);
  spinUp->setToolTip(QStringLiteral("One field more"));
  spinDown = new QToolButton(this);
  spinDown->setObjectName(QStringLiteral("spinDown"));
  spinDown->setIcon(Arrow(false));
  spinDown->setGeometry(3480 / kTw, 420 / kTw, 420 / kTw, 270 / kTw);
  spinDown->setToolTip(QStringLiteral("One field fewer"));
  connect(spinUp, &QToolButton::clicked, this, &DesignForm::spinUp_Click);
  connect(spinDown, &QToolButton::clicked, this, &DesignForm::spinDown_Click);

  auto* fields = new QGroupBox(QStringLiteral("Fields"), this);
  fields->setGeometry(120 / kTw, 840 / kTw, 8760 / kTw, 3480 / kTw);
  for (int i = 1; i <= 12; ++i) {
    const int col = (i - 1) / 6, row = (i - 1) % 6;
    const int x = (col ? 4440 : 120) / kTw, y = (360 + row * 510) / kTw;
    fieldName[i] = new QLabel(fields);
    fieldName[i]->setObjectName(QStringLiteral("fieldName%1").arg(i));
    fieldName[i]->setTextFormat(Qt::PlainText);
    fieldName[i]->setFont(labelFont);
    fieldName[i]->setFrameShape(QFrame::StyledPanel);
    fieldName[i]->setStyleSheet(QStringLiteral("QLabel { background: white; padding-left: 2px; }"));
    fieldName[i]->setGeometry(x, y, 2040 / kTw, 390 / kTw);
    DataBox[i] = new QLabel(fields);
    DataBox[i]->setObjectName(QStringLiteral("DataBox%1").arg(i));
    DataBox[i]->setTextFormat(Qt::PlainText);
    DataBox[i]->setFont(labelFont);
    DataBox[i]->setAlignment(Qt::AlignCenter);
    DataBox[i]->setGeometry(x + 2100 / kTw, y, 600 / kTw, 390 / kTw);
    pullDownBut[i] = new QPushButton(fields);
    pullDownBut[i]->setObjectName(QStringLiteral("pullDownBut%1").arg(i));
    pullDownBut[i]->setIcon(Arrow(false));
    pullDownBut[i]->setFocusPolicy(Qt::NoFocus);
    pullDownBut[i]->setToolTip(QStringLiteral("This field has a list of possible answers"));
    pullDownBut[i]->setGeometry(x + 2730 / kTw, y, 330 / kTw, 390 / kTw);
    EditFieldBut[i] = new QPushButton(QStringLiteral("Edit..."), fields);
    EditFieldBut[i]->setObjectName(QStringLiteral("EditFieldBut%1").arg(i));
    EditFieldBut[i]->setAutoDefault(false);
    EditFieldBut[i]->setGeometry(x + 3120 / kTw, y, 960 / kTw, 390 / kTw);
    connect(EditFieldBut[i], &QPushButton::clicked, this, [this, i] { EditFieldBut_Click(i); });
  }

  auto* sizeFrame = new QGroupBox(QStringLiteral("Show Card"), this);
  sizeFrame->setGeometry(120 / kTw, 4440 / kTw, 3840 / kTw, 1320 / kTw);
  const char* sizeNames[3] = {"Small", "Medium", "Text Only"};
  const int sizeTops[3] = {360, 780, -600};  // "Text Only" lies above the frame's visible area
  for (int i = 0; i < 3; ++i) {
    cardSizeRadio[i] = new QRadioButton(QString::fromLatin1(sizeNames[i]), sizeFrame);
    cardSizeRadio[i]->setObjectName(QStringLiteral("cardSizeRadio%1").arg(i));
    cardSizeRadio[i]->setGeometry(240 / kTw, sizeTops[i] / kTw, 3000 / kTw, 360 / kTw);
    cardSizeRadio[i]->setEnabled(false);
    connect(cardSizeRadio[i], &QRadioButton::clicked, this, [this, i] { cardSizeRadio_Click(i); });
  }

  auto* roFrame = new QGroupBox(QStringLiteral("Access"), this);
  roFrame->setGeometry(4080 / kTw, 4440 / kTw, 4800 / kTw, 1320 / kTw);
  ChkRD = new QCheckBox(QStringLiteral("Read Only Database"), roFrame);
  ChkRD->setObjectName(QStringLiteral("ChkRD"));
  ChkRD->setGeometry(240 / kTw, 360 / kTw, 4200 / kTw, 360 / kTw);
  LblRO = new QLabel(QStringLiteral("(Requires you to restart the database)"), roFrame);
  LblRO->setObjectName(QStringLiteral("LblRO"));
  LblRO->setGeometry(540 / kTw, 780 / kTw, 4200 / kTw, 330 / kTw);
  connect(ChkRD, &QCheckBox::toggled, this, &DesignForm::ChkRD_Click);

  ok_but = new QPushButton(QStringLiteral("OK"), this);
  ok_but->setObjectName(QStringLiteral("ok_but"));
  ok_but->setGeometry(5880 / kTw, 6000 / kTw, 1440 / kTw, 690 / kTw);
  ok_but->setIconSize(QSize(32, 32));
  cancel_but = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_but->setObjectName(QStringLiteral("cancel_but"));
  cancel_but->setGeometry(7440 / kTw, 6000 / kTw, 1440 / kTw, 690 / kTw);
  cancel_but->setIconSize(QSize(32, 32));
  cancel_but->setAutoDefault(false);
  setOkCancel(ok_but, cancel_but);
}

void DesignForm::Form_Load() {
  const QString roOption = ini::Read(ini::ROStatus);
  if (roOption == QLatin1String("RW")) {
    ChkRD->setEnabled(true);
    LblRO->setEnabled(true);
  } else if (roOption == QLatin1String("RO")) {
    ChkRD->setEnabled(false);
    LblRO->setEnabled(false);
  }
}

std::optional<DbAccess> DesignForm::ask() {
  // Each opening reads the teacher's setting again and shows the open
  // database's own access.
  Form_Load();
  setReadOnlyBox(M.dbAccess() == DbAccess::ReadOnly);
  SetupDesignFields();
  numFieldsBox->setText(QString::number(M.numFields()));
  if (ModalDialog() != DialogResult::OK) return std::nullopt;
  return ParseDbAccess(Dbs);
}

void DesignForm::setReadOnlyBox(bool ticked) {
  ChkRD->setChecked(ticked);
  ChkRD_Click();
}

void DesignForm::SetupDesignFields() {
  for (int i = 1; i <= 12; ++i) {
    const bool used = i <= M.numFields();
    fieldName[i]->setVisible(used);
    DataBox[i]->setVisible(used);
    EditFieldBut[i]->setVisible(used);
    pullDownBut[i]->setVisible(used && M.fieldHasList(i));
    if (used) {
      fieldName[i]->setText(M.fieldName(i));
      DataBox[i]->setText(FieldKindText(M.fieldType(i)));
    }
  }
  if (M.cardSize() >= 0 && M.cardSize() <= 2) {
    cardSizeRadio[M.cardSize()]->setChecked(true);
    cardSizeRadio_Click(M.cardSize());
  }
}

void DesignForm::spinUp_Click() {
  int n = int(NumberValue(numFieldsBox->text()));
  if (n < 12) ++n;
  numFieldsBox->setText(QString::number(n));
  M.setNumFields(n);
  SetupDesignFields();
}

void DesignForm::spinDown_Click() {
  int n = int(NumberValue(numFieldsBox->text()));
  if (n > 2) --n;
  numFieldsBox->setText(QString::number(n));
  M.setNumFields(n);
  SetupDesignFields();
}

void DesignForm::cardSizeRadio_Click(int index) { M.setCardSize(index); }

void DesignForm::ChkRD_Click() { Dbs = ChkRD->isChecked() ? QStringLiteral("RO") : QStringLiteral("RW"); }

void DesignForm::EditFieldBut_Click(int f) {
  if (f < 1 || f > 12) return;
  const std::optional<FieldRecord> edited = FieldForm::instance()->EditField(M.field(f));
  if (!edited) return;
  M.setFieldName(f, edited->name);
  M.setFieldType(f, edited->kind);
  M.setFieldHasList(f, edited->hasList);
  // Without a list the field keeps its earlier answers, which no longer count.
  if (edited->hasList) StorePossibleAnswers(f, *edited);
  fieldName[f]->setText(M.fieldName(f));
  DataBox[f]->setText(FieldKindText(M.fieldType(f)));
  pullDownBut[f]->setVisible(M.fieldHasList(f));
}

// ---------------------------------------------------------------- FieldForm

FieldForm* FieldForm::make() { return new FieldForm(DesignForm::existing()); }

FieldForm::FieldForm(QWidget* parent) : ZDialog(parent) {
  setWindowTitle(QStringLiteral("Field Details"));
  setFixedSize(5700 / kTw, 6300 / kTw);
  setMouseTracking(true);
  QFont f(QStringLiteral("Arial"), 10);

  auto* fieldnameLabel = new QLabel(QStringLiteral("field name:"), this);
  fieldnameLabel->setObjectName(QStringLiteral("fieldnameLabel"));
  fieldnameLabel->setFont(f);
  fieldnameLabel->setGeometry(240 / kTw, 240 / kTw, 1500 / kTw, 330 / kTw);
  fieldNameBox = new QLineEdit(QStringLiteral("name"), this);
  fieldNameBox->setFont(f);
  fieldNameBox->setGeometry(1740 / kTw, 180 / kTw, 3000 / kTw, 420 / kTw);
  fieldNameBox->setObjectName(QStringLiteral("fieldNameBox"));
  KeepStorable(fieldNameBox, {.refuseDoubleQuote = true, .maxLength = 20});
  fieldNameBox->installEventFilter(this);
  BtnClear = new QToolButton(this);
  BtnClear->setObjectName(QStringLiteral("BtnClear"));
  BtnClear->setIcon(Eraser());
  BtnClear->setToolTip(QStringLiteral("Clear"));
  BtnClear->setGeometry(4860 / kTw, 180 / kTw, 480 / kTw, 420 / kTw);
  connect(BtnClear, &QToolButton::clicked, this, &FieldForm::BtnClear_Click);

  auto* Label1 = new QLabel(QStringLiteral("Type of Information:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(f);
  Label1->setGeometry(240 / kTw, 840 / kTw, 2400 / kTw, 330 / kTw);
  fieldType = new QComboBox(this);
  fieldType->setObjectName(QStringLiteral("fieldType"));
  fieldType->addItems({kAbcItem, k123Item});
  fieldType->setGeometry(240 / kTw, 1200 / kTw, 5100 / kTw, 420 / kTw);

  UseList = new QCheckBox(QStringLiteral("Use a list of answers"), this);
  UseList->setObjectName(QStringLiteral("UseList"));
  UseList->setGeometry(240 / kTw, 1800 / kTw, 4000 / kTw, 360 / kTw);
  connect(UseList, &QCheckBox::toggled, this, &FieldForm::UseList_Click);
  listLabel = new QLabel(QStringLiteral("Possible Answers: (Max 12 Options)"), this);
  listLabel->setObjectName(QStringLiteral("listLabel"));
  listLabel->setGeometry(240 / kTw, 2280 / kTw, 5000 / kTw, 330 / kTw);
  AnswerHolder = new QScrollArea(this);
  AnswerHolder->setObjectName(QStringLiteral("AnswerHolder"));
  AnswerHolder->setGeometry(240 / kTw, 2640 / kTw, 5220 / kTw, 2520 / kTw);
  AnswerHolder->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inner = new QWidget;
  auto* col = new QVBoxLayout(inner);
  col->setContentsMargins(4, 4, 4, 4);
  col->setSpacing(4);
  for (int k = 1; k <= 12; ++k) {
    possAnswer[k] = new QLineEdit(inner);
    possAnswer[k]->setObjectName(QStringLiteral("possAnswer%1").arg(k));
    KeepStorable(possAnswer[k], {.refuseDoubleQuote = true, .maxLength = 17});
    possAnswer[k]->installEventFilter(this);
    col->addWidget(possAnswer[k]);
  }
  AnswerHolder->setWidget(inner);
  AnswerHolder->setWidgetResizable(true);
  listLabel->hide();
  AnswerHolder->hide();

  ok_but = new QPushButton(QStringLiteral("OK"), this);
  ok_but->setObjectName(QStringLiteral("ok_but"));
  ok_but->setGeometry(2580 / kTw, 5400 / kTw, 1440 / kTw, 690 / kTw);
  ok_but->setIconSize(QSize(32, 32));
  cancel_but = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_but->setObjectName(QStringLiteral("cancel_but"));
  cancel_but->setGeometry(4080 / kTw, 5400 / kTw, 1440 / kTw, 690 / kTw);
  cancel_but->setIconSize(QSize(32, 32));
  cancel_but->setAutoDefault(false);
  setOkCancel(ok_but, cancel_but);
  // OK and Cancel both hide the dialog: it is never unloaded.
  disconnect(cancel_but, &QAbstractButton::clicked, this, &ZDialog::NoBut_Click);
  connect(cancel_but, &QAbstractButton::clicked, this, [this] {
    result_ = DialogResult::Cancel;
    hide();
  });
}

std::optional<FieldRecord> FieldForm::EditField(const FieldRecord& field) {
  fieldNameBox->setText(field.name);
  fieldType->setCurrentIndex(field.kind == FieldKind::Abc ? 0 : 1);
  if (field.hasList) {
    UseList->setChecked(true);
    listLabel->show();
    AnswerHolder->show();
    for (int k = 1; k <= 12; ++k) possAnswer[k]->setText(field.answers[k]);
  } else {
    UseList->setChecked(false);
    listLabel->hide();
    AnswerHolder->hide();
  }
  // Every opening starts in the name box with its text selected (a dialog
  // shown again would otherwise give the focus back to the button pressed last).
  QTimer::singleShot(0, fieldNameBox, [this] {
    fieldNameBox->setFocus(Qt::OtherFocusReason);
    fieldNameBox->selectAll();
  });
  if (ModalDialog() != DialogResult::OK) return std::nullopt;
  FieldRecord edited = field;
  edited.name = fieldNameBox->text();
  edited.kind = fieldType->currentText() == kAbcItem ? FieldKind::Abc : FieldKind::Number;
  edited.hasList = UseList->isChecked();
  if (edited.hasList)
    for (int k = 1; k <= 12; ++k) edited.answers[k] = possAnswer[k]->text();
  return edited;
}

void FieldForm::BtnClear_Click() {
  fieldNameBox->clear();
  fieldNameBox->setFocus();
}

void FieldForm::UseList_Click() {
  for (int k = 1; k <= 12; ++k) possAnswer[k]->clear();
  const bool on = UseList->isChecked();
  AnswerHolder->setVisible(on);
  listLabel->setVisible(on);
  if (on && isVisible()) possAnswer[1]->setFocus();
}

bool FieldForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fieldNameBox && event->type() == QEvent::FocusIn) {
    QTimer::singleShot(0, fieldNameBox, [this] { fieldNameBox->selectAll(); });
    return false;
  }
  if (event->type() == QEvent::KeyPress && fieldType->currentText() == k123Item) {
    for (int k = 1; k <= 12; ++k) {
      if (watched != possAnswer[k]) continue;
      // A number list takes digits, a full stop and a minus at the front;
      // editing keys (Backspace, Delete, arrows, shortcuts) keep working.
      auto* ke = static_cast<QKeyEvent*>(event);
      const QString t = ke->text();
      const bool typesCharacter = !t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127 &&
                                  !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      if (!typesCharacter) break;
      QLineEdit* box = possAnswer[k];
      const bool digit = t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9');
      const bool stop = t == QLatin1String(".");
      const int at = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
      const bool minus = t == QLatin1String("-") && at == 0 &&
                         !(box->text().startsWith(QLatin1Char('-')) && !box->hasSelectedText());
      if (!digit && !stop && !minus) return true;
    }
  }
  if (event->type() == QEvent::MouseMove && watched == this) QToolTip::hideText();
  return ZDialog::eventFilter(watched, event);
}

}  // namespace zv
