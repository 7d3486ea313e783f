// The report window: the mail-merge report and the jotter with its notes files.
#include "output/reportform.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <vector>

#include "board/cardboard.h"
#include "controls/hovertip.h"
#include "controls/picturebutton.h"
#include "controls/showerror.h"
#include "controls/storabletext.h"
#include "controls/theirwork.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/safefile.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "output/output.h"
#include "output/textprint.h"
#include "platform/platform.h"
#include "platform/shell.h"

namespace zv {

namespace {

const char kQuestions[] = "Questions.txt";
const char kQa[] = "Qa.txt";
const char kAnswers[] = "Answers.txt";

// "Qa.txt" is the jotter below these lines.
QString QaHeader() {
  const QString rule(20, QLatin1Char('='));
  return rule + QStringLiteral("\r\nZorvane Jotter\r\n") + rule + QStringLiteral("\r\n\r\n");
}

// The most of "Qa.txt" that is read: the notes' own limit and its header.
qint64 QaLimit() { return kMaxTextFileBytes + ToCp1252(QaHeader()).size(); }

void Information(const char* text) {
  platform().beep();
  platform().messageBox(QString::fromLatin1(text), QStringLiteral("Information"), MsgIcon::Information,
                        MsgButtons::Ok);
}

// Marks with `field` every place of `text` where `token` starts (overlapping
// places too), in time proportional to the two lengths whatever letters they
// hold: a template and field names that repeat one letter cost no more.
void MarkToken(QStringView text, QStringView token, quint8 field, std::vector<quint8>* at) {
  const qsizetype m = token.size();
  if (m == 0 || m > text.size()) return;
  // border[i]: the length of the longest proper start of token[0..i] that
  // also ends it.
  std::vector<qsizetype> border(size_t(m), 0);
  for (qsizetype i = 1, k = 0; i < m; ++i) {
    while (k > 0 && token[i] != token[k]) k = border[size_t(k - 1)];
    if (token[i] == token[k]) ++k;
    border[size_t(i)] = k;
  }
  for (qsizetype i = 0, k = 0; i < text.size(); ++i) {
    while (k > 0 && text[i] != token[k]) k = border[size_t(k - 1)];
    if (text[i] == token[k]) ++k;
    if (k == m) {
      (*at)[size_t(i - m + 1)] = field;
      k = border[size_t(k - 1)];
    }
  }
}

// A piece of the template: its own letters, or a field's placeholder.
struct TemplatePiece {
  qsizetype from = 0, size = 0;  // the letters of the template
  int field = 0;                 // the field whose value goes here; 0: letters
};

// The template read once from its start: at each place the first field (in
// field order) whose placeholder starts there is taken and the reading goes
// on after it; every other letter is the template's own.
std::vector<TemplatePiece> ReadTemplate(const QString& templateText, int fields) {
  std::vector<quint8> fieldAt(size_t(templateText.size()), 0);
  for (int f = fields; f >= 1; --f)
    MarkToken(templateText, QStringLiteral("<<") + M.fieldName(f) + QStringLiteral(">>"), quint8(f), &fieldAt);
  std::vector<TemplatePiece> pieces;
  qsizetype p = 0, letters = 0;
  const auto endLetters = [&] {
    if (p > letters) pieces.push_back({letters, p - letters, 0});
  };
  while (p < templateText.size()) {
    const int f = fieldAt[size_t(p)];
    if (f == 0) {
      ++p;
      continue;
    }
    endLetters();
    pieces.push_back({p, 0, f});
    p += M.fieldName(f).size() + 4;
    letters = p;
  }
  endLetters();
  return pieces;
}

}  // namespace

MergedReport MergeReport(const QString& templateText, qsizetype maxLetters) {
  MergedReport out;
  out.cards = std::clamp(M.numCards(), 0, kCardSlots - 1);
  const int fields = std::clamp(M.numFields(), 0, kFieldSlots - 1);
  const std::vector<TemplatePiece> pieces = ReadTemplate(templateText, fields);
  const qsizetype most = std::max<qsizetype>(maxLetters, 0);
  QString& report = out.text;
  // Each card's block is added piece by piece, never beyond the room left:
  // a report that would be longer is cut without being built whole.
  bool over = false;
  const auto add = [&](QStringView piece) {
    const qsizetype room = most - report.size();
    over = piece.size() > room;
    report += over ? piece.first(room) : piece;
  };
  for (int c = 1; c <= out.cards && !over; ++c) {
    const qsizetype blockStart = report.size();
    for (const TemplatePiece& piece : pieces) {
      add(piece.field ? QStringView(M.cardData(c, piece.field)) : QStringView(templateText).mid(piece.from, piece.size));
      if (over) break;
    }
    if (!over) add(u" \r\n");
    if (!over) {
      ++out.cardsWhole;
      continue;
    }
    out.cut = true;
    // Whole cards only, unless not even the first one fits; a letter
    // written as two halves, or a line end, is never cut in two.
    if (out.cardsWhole > 0)
      report.truncate(blockStart);
    else if (!report.isEmpty() && (report.back().isHighSurrogate() || report.back() == QLatin1Char('\r')))
      report.chop(1);
  }
  return out;
}

QString ReportCutSentence(const MergedReport& report) {
  if (!report.cut) return QString();
  const QString tooLong = QStringLiteral("This report is too long to show all of it, so only ");
  if (report.cardsWhole == 0) return tooLong + QStringLiteral("the beginning of the first card is shown.");
  if (report.cardsWhole == 1) return tooLong + QStringLiteral("the first of the %1 cards is shown.").arg(report.cards);
  return tooLong + QStringLiteral("the first %1 of the %2 cards are shown.").arg(report.cardsWhole).arg(report.cards);
}

reportForm::reportForm(QWidget* parent) : ZDialog(parent) {
  setWindowTitle(QStringLiteral("Reports"));
  setFixedSize(560, 470);
  setMouseTracking(true);
  TTP1 = new HoverTip(this);
  TTP1->setObjectName(QStringLiteral("TTP1"));

  repTab = new QTabWidget(this);
  repTab->setObjectName(QStringLiteral("repTab"));
  repTab->setGeometry(8, 8, 544, 396);
  repTab->tabBar()->setMouseTracking(true);
  repTab->tabBar()->installEventFilter(this);

  auto* designPage = new QWidget;
  fieldCombo = new QComboBox(designPage);
  fieldCombo->setObjectName(QStringLiteral("fieldCombo"));
  fieldCombo->setGeometry(12, 12, 220, 28);
  insertBut = new QPushButton(QStringLiteral("Insert"), designPage);
  insertBut->setObjectName(QStringLiteral("insertBut"));
  insertBut->setGeometry(242, 10, 90, 32);
  insertBut->setAutoDefault(false);
  design = new QPlainTextEdit(designPage);
  design->setObjectName(QStringLiteral("design"));
  design->setGeometry(12, 52, 505, 302);
  design->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  repTab->addTab(designPage, QStringLiteral("Design Report"));

  auto* viewPage = new QWidget;
  reportLabel = new QLabel(QStringLiteral("Report:"), viewPage);
  reportLabel->setObjectName(QStringLiteral("reportLabel"));
  reportLabel->setGeometry(12, 8, 200, 20);
  RepBox = new QPlainTextEdit(viewPage);
  RepBox->setObjectName(QStringLiteral("RepBox"));
  RepBox->setGeometry(12, 30, 505, 270);
  RepBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PrintCommand = new PictureButton(viewPage);
  PrintCommand->setObjectName(QStringLiteral("PrintCommand"));
  PrintCommand->setPicture(QIcon(QStringLiteral(":/report/print.svg")));
  PrintCommand->setGeometry(12, 308, 48, 44);
  PrintCommand->setAccessibleName(QStringLiteral("Print Report"));
  copyBut = new PictureButton(viewPage);
  copyBut->setObjectName(QStringLiteral("copyBut"));
  copyBut->setPicture(QIcon(QStringLiteral(":/report/copy.svg")));
  copyBut->setGeometry(68, 308, 48, 44);
  copyBut->setAccessibleName(QStringLiteral("Copy Report"));
  // Beside the buttons, only while the report is cut.
  cutNote = new QLabel(viewPage);
  cutNote->setObjectName(QStringLiteral("cutNote"));
  cutNote->setGeometry(128, 306, 389, 48);
  cutNote->setTextFormat(Qt::PlainText);
  cutNote->setWordWrap(true);
  cutNote->hide();
  repTab->addTab(viewPage, QStringLiteral("View Report"));

  auto* jotterPage = new QWidget;
  jotterLabel = new QLabel(QStringLiteral("Questions / Comments:"), jotterPage);
  jotterLabel->setObjectName(QStringLiteral("jotterLabel"));
  jotterLabel->setGeometry(12, 8, 300, 20);
  // No more than the window reads back when it opens again: the notes and
  // the CR LF saved after them.
  RTF1 = new StorableArea(jotterPage, {.maxLength = int(kMaxTextFileBytes) - 2});
  RTF1->setObjectName(QStringLiteral("RTF1"));
  RTF1->setGeometry(12, 30, 505, 270);
  RTF1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BtnSave = new PictureButton(jotterPage);
  BtnSave->setObjectName(QStringLiteral("BtnSave"));
  BtnSave->setPicture(QIcon(QStringLiteral(":/report/save.svg")));
  BtnSave->setGeometry(12, 308, 48, 44);
  BtnSave->setAccessibleName(QStringLiteral("Save Questions"));
  BtnPrt = new PictureButton(jotterPage);
  BtnPrt->setObjectName(QStringLiteral("BtnPrt"));
  BtnPrt->setPicture(QIcon(QStringLiteral(":/report/view.svg")));
  BtnPrt->setGeometry(68, 308, 48, 44);
  BtnPrt->setAccessibleName(QStringLiteral("View Questions"));
  repTab->addTab(jotterPage, QStringLiteral("Jotter"));
  for (QWidget* page : {designPage, viewPage, jotterPage}) {
    page->setMouseTracking(true);
    page->installEventFilter(this);
  }

  YesBut = new QPushButton(QStringLiteral("OK"), this);
  YesBut->setObjectName(QStringLiteral("YesBut"));
  YesBut->setGeometry(170, 414, 100, 44);
  NoBut = new QPushButton(QStringLiteral("Cancel"), this);
  NoBut->setObjectName(QStringLiteral("NoBut"));
  NoBut->setGeometry(290, 414, 100, 44);
  NoBut->setAutoDefault(false);
  setOkCancel(YesBut, NoBut);

  const std::pair<PictureButton*, const char*> tips[] = {{BtnSave, "Save Questions"},
                                                          {BtnPrt, "View Questions"},
                                                          {copyBut, "Copy Report"},
                                                          {PrintCommand, "Print Report"}};
  for (const auto& [button, tip] : tips) {
    button->setMouseTracking(true);
    const QString text = QString::fromLatin1(tip);
    connect(button, &PictureButton::mouseMoved, this, [this, text] { TTP1->show(text); });
  }

  connect(insertBut, &QPushButton::clicked, this, &reportForm::insertBut_Click);
  connect(repTab, &QTabWidget::currentChanged, this, &reportForm::repTab_Click);
  connect(RepBox, &QPlainTextEdit::textChanged, this, &reportForm::RepBox_Change);
  connect(copyBut, &QAbstractButton::clicked, this, &reportForm::copyBut_Click);
  connect(PrintCommand, &QAbstractButton::clicked, this, &reportForm::PrintCommand_Click);
  connect(BtnSave, &QAbstractButton::clicked, this, &reportForm::BtnSave_Click);
  connect(BtnPrt, &QAbstractButton::clicked, this, &reportForm::BtnPrt_Click);
  // What the template and the report take goes to files and the clipboard
  // (the jotter keeps the same rule as a StorableArea, with its limit).
  for (QPlainTextEdit* box : {design, RepBox}) KeepStorable(box);

  Form_Load();
}

void reportForm::offerFields(const QStringList& names) {
  fieldCombo->clear();
  fieldCombo->addItems(names);
  fieldCombo->setCurrentIndex(0);
}

// Empty without an open database, so nothing is read or written elsewhere.
QString reportForm::notesPath(const char* name) const {
  if (M.dbPath().isEmpty()) return QString();
  return QDir(M.dbPath()).filePath(QString::fromLatin1(name));
}

void reportForm::Form_Load() {
  // The jotter: "Questions.txt" without its one final CR LF; a missing file is
  // created empty, one that cannot be read leaves the jotter empty and the
  // pupil is told. The file is read as a card file is: a link (to a file or to
  // nothing) is neither read nor created through, and a file beyond the limit
  // is not read at all.
  const QString questions = notesPath(kQuestions);
  QByteArray bytes;
  if (!questions.isEmpty()) {
    // Made only where nothing lies at the name (CreateDbFile): a file another
    // program made, however lately, is read and never written over.
    FileRead kind = FileRead::Missing;
    if (CreateDbFile(questions, QByteArray())) {
      questionsRead_ = ReadRecord::Of(&bytes);  // an empty jotter
    } else {
      const Result read = ReadTextToShow(questions, &bytes, &kind);
      // One that is not there (and could not be made) is an empty jotter too.
      if (!read) {
        if (kind != FileRead::Missing) ShowIfFailed(read);
        bytes.clear();
      }
      questionsRead_ = ReadRecord::Of(read ? &bytes : nullptr);
    }
    // What "Qa.txt" holds now, only to notice another pupil's save over it.
    const QString qa = notesPath(kQa);
    QByteArray qaBytes;
    FileRead qaKind = FileRead::Ok;
    const Result qaRead = ReadRegularFile(qa, QaLimit(), &qaBytes, nullptr, &qaKind);
    qaRead_ = ReadRecord::Of(qaRead ? &qaBytes : nullptr);
    const auto unread = [](FileRead k) { return k == FileRead::TooBig || k == FileRead::Failed; };
    notesUnread_ = unread(kind) || unread(qaKind);
  }
  RTF1->setPlainText(NotesFromFile(bytes));

  TxtDate = QLocale().toString(platform().now().date(), QLocale::ShortFormat);
  readLocks();
}

void reportForm::readLocks() {
  NP1 = ini::Read(ini::NotePadOpt1);
  NP2 = ini::Read(ini::NotePadOpt2);
  NP3 = ini::Read(ini::NotePadOpt3);
  NP4 = ini::Read(ini::ReportOpt);
  const QString on = QStringLiteral("1");
  BtnPrt->setEnabled(NP1 != on);
  // In a folder that can only be looked at from here, as the card editor's OK.
  BtnSave->setEnabled(NP2 != on && M.folderWritable());
  RTF1->setReadOnly(NP2 == on);
  PrintCommand->setEnabled(NP4 != on);
}

// ------------------------------------------------------------ the report

void reportForm::insertBut_Click() {
  const QString name = fieldCombo->currentText();
  QTextCursor c = design->textCursor();
  const int s = c.selectionStart();  // a selection stays, behind the placeholder
  c.clearSelection();
  c.setPosition(s);
  c.insertText(QStringLiteral("<<") + name + QStringLiteral(">>"));
  c.setPosition(s + int(name.size()) + 4);
  design->setTextCursor(c);
  design->setFocus();
}

void reportForm::repTab_Click(int index) {
  if (index == 1) BuildReport();
}

void reportForm::BuildReport() {
  const MergedReport merged = MergeReport(design->toPlainText());
  QString report = merged.text;
  report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  RepBox->setPlainText(report);
  cutNote->setText(ReportCutSentence(merged));
  cutNote->setVisible(merged.cut);
}

void reportForm::RepBox_Change() { copyBut->setEnabled(!RepBox->toPlainText().isEmpty()); }

void reportForm::copyBut_Click() {
  const QString text = RepBox->toPlainText();
  if (text == QLatin1String(" ")) {
    platform().beep();
    platform().messageBox(QStringLiteral("You have nothing to copy"), QStringLiteral("Error"),
                          MsgIcon::Critical, MsgButtons::Ok);
    return;
  }
  platform().clearClipboard();
  if (!platform().setClipboardText(WithCrLf(text))) {
    ShowIfFailed(Result::Failed(QStringLiteral("The clipboard did not take the report. Please try again.")));
    return;
  }
  Information("Information has been copied into Clipboard.");
}

void reportForm::PrintCommand_Click() {
  const QString header = QStringLiteral("[Report generated by Zorvane on ") + TxtDate + QLatin1Char(']');
  RepBox->setPlainText(QLatin1Char('\n') + header + QLatin1Char('\n') + QString(45, QLatin1Char('=')) +
                       QLatin1Char('\n') + RepBox->toPlainText());
  printText_ = WithCrLf(RepBox->toPlainText());
  PrintNotes(printText_, RTF1->width());
}

// ------------------------------------------------------------ the jotter

// Before notes files are replaced: when another pupil saved notes since this
// page read them, or the notes there could not be read when it opened, the
// pupil chooses; No keeps the files and leaves the jotter as it is.
bool reportForm::mayReplaceNotes() {
  if (!questionsRead_.changedAt(notesPath(kQuestions), kMaxTextFileBytes) &&
      !qaRead_.changedAt(notesPath(kQa), QaLimit()))
    return true;
  return notesUnread_ ? ReplaceUnreadFile(TheirWork::Notes)
                      : KeepMineOverTheirs(TheirWork::Notes, QStringLiteral("since you opened them"));
}

void reportForm::BtnSave_Click() {
  if (!BtnSave->isEnabled()) return;
  const QString jotter = RTF1->toPlainText();
  if (jotter.isEmpty()) {
    platform().messageBox(QStringLiteral("You have nothing to save"), QStringLiteral("Error"),
                          MsgIcon::Critical, MsgButtons::Ok);
    return;
  }
  const QByteArray questions = NotesFileBytes(jotter);
  // No more than the window reads back when it opens again.
  if (questions.size() > kMaxTextFileBytes) {
    ShowIfFailed(Result::Failed(QStringLiteral("Your notes are too long to be saved. Please make them shorter.")));
    return;
  }
  // Both notes files or neither: one that may not be replaced (a link,
  // read-only, another user's) keeps the other from being written, and the
  // pupil is told of each such file before anything is asked.
  const QString questionsPath = notesPath(kQuestions), qaPath = notesPath(kQa);
  const Result questionsMay = CheckMayReplace(questionsPath), qaMay = CheckMayReplace(qaPath);
  if (!questionsMay || !qaMay) {
    QStringList why;
    for (const Result& may : {questionsMay, qaMay})
      if (!may && !why.contains(may.message)) why << may.message;
    ShowIfFailed(Result::Failed(why.join(QStringLiteral("\n\n"))));
    return;
  }
  if (!mayReplaceNotes()) return;
  // The notes files are replaced whole, never written through a link.
  if (!ShowIfFailed(WriteDbFileWhole(questionsPath, questions))) return;
  questionsRead_ = ReadRecord::Of(&questions);
  const QByteArray qa = ToCp1252(QaHeader()) + questions;
  // Still refused after the check (a full disc, a change meanwhile): the
  // pupil is told which file holds the notes now and which does not.
  if (const Result saved = WriteDbFileWhole(qaPath, qa); !saved) {
    ShowIfFailed(Result::Failed(QStringLiteral("Your notes were saved in \"%1\", but not in \"%2\".\n\n%3")
                                    .arg(QDir::toNativeSeparators(questionsPath), QDir::toNativeSeparators(qaPath),
                                         saved.message)));
    return;
  }
  qaRead_ = ReadRecord::Of(&qa);
  notesUnread_ = false;
  Information("Your notes have been saved in your Database.");
}

void reportForm::BtnPrt_Click() {
  const QString qa = notesPath(kQa);
  // Only the database's own file is handed on: a link would show another place's file.
  if (IsPlainFile(qa)) {
    ShowIfFailed(OpenDocument(qa, QStringLiteral("your notes file"), QString::fromLatin1(kTextReaderNeeded)));
    return;
  }
  if (IsSymbolicLink(qa)) {
    ShowIfFailed(Result::Failed(FileReadMessage(FileRead::Link, qa)));
    return;
  }
  platform().beep();
  platform().messageBox(QStringLiteral("Please re-save your work first and then try again."),
                        QStringLiteral("Warning"), MsgIcon::Exclamation, MsgButtons::Ok);
}

// ------------------------------------------------------------ closing

// OK writes "Answers.txt" (a line end alone: no answers box is offered); when
// it cannot be written the window stays open.
void reportForm::YesBut_Click() {
  result_ = DialogResult::OK;
  if (anim_) anim_->stop();
  // A folder that can only be looked at from here takes no answers file: OK
  // just closes the window there. Answers another program left in the file
  // stay, and so does a file another program made or wrote meanwhile: this
  // window has no answers to put in their place.
  if (M.folderWritable() && !ShowIfFailed(WriteEmptyAnswersFile(notesPath(kAnswers)))) return;
  hide();
}

// The tip comes down when the mouse moves over the window or the tab row.
bool reportForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) TTP1->hide();
  return ZDialog::eventFilter(watched, event);
}

void reportForm::mouseMoveEvent(QMouseEvent* e) {
  TTP1->hide();
  ZDialog::mouseMoveEvent(e);
}

// Esc cancels, as the Cancel button does.
void reportForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    NoBut_Click();
    return;
  }
  ZDialog::keyPressEvent(e);
}

void ShowReportForm() {
  reportForm::destroyInstance();
  auto* form = new reportForm(CardBoard::mainWindow());
  QStringList names;
  for (int f = 1; f <= M.numFields() && f < kFieldSlots; ++f) names << M.fieldName(f);
  form->offerFields(names);
  form->ModalDialog();
  delete form;
}

void ReapplyReportSettings() {
  if (reportForm* r = reportForm::existing()) r->readLocks();
}

}  // namespace zv
