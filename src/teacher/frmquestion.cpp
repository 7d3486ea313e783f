#include "teacher/frmquestion.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

#include "board/cardboard.h"
#include "controls/windowplace.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/safefile.h"
#include "database/textutil.h"
#include "teacher/teacher.h"

namespace zv {

namespace {
constexpr int kTw = 15;
constexpr int kOkWidth = 1575;
constexpr int kOkHeight = 495;

// The questions file is read as the report window reads it: a link is not
// followed and a file beyond the limit is not read at all; the viewer then
// says why instead of showing the clues.
QString ReadClues() {
  const QString none = QStringLiteral("No Information Setup!");
  if (M.dbPath().isEmpty()) return none;
  const QString path = JoinPath(M.dbPath(), QStringLiteral("Questions.txt"));
  QByteArray bytes;
  FileRead kind = FileRead::Ok;
  const Result read = ReadTextToShow(path, &bytes, &kind);
  if (read) return FromCp1252(bytes);
  return kind == FileRead::Link || kind == FileRead::TooBig ? read.message : none;
}
}  // namespace

frmQuestion* frmQuestion::make() {
  auto* viewer = new frmQuestion();
  viewer->Form_Load();
  return viewer;
}

frmQuestion* frmQuestion::showViewer() {
  frmQuestion* viewer = instance();
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

frmQuestion::frmQuestion(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Database Clues"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  setModal(false);
  resize(7110 / kTw, 3315 / kTw);
  RTF1 = new QPlainTextEdit(this);
  RTF1->setObjectName(QStringLiteral("RTF1"));
  RTF1->setReadOnly(true);
  RTF1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RTF1->move(120 / kTw, 120 / kTw);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->resize(kOkWidth / kTw, kOkHeight / kTw);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmQuestion::cmdOK_Click);
}

void frmQuestion::Form_Load() {
  move(0, 0);
  SetTopMost(this, true);
  RTF1->setPlainText(ReadClues());
}

void frmQuestion::Form_Resize() {
  // The window's outer size in twips; a window made too small lays out at zero sizes.
  const QSize outer = frameGeometry().size();
  const int w = outer.width() * kTw;
  const int h = outer.height() * kTw;
  RTF1->resize(std::max(0, (w - 400) / kTw), std::max(0, (h - 1400) / kTw));
  cmdOK->move(std::max(0, (w / 2 - kOkWidth / 2) / kTw), RTF1->y() + RTF1->height() + 200 / kTw);
}

void frmQuestion::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Form_Resize();
}

void frmQuestion::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Form_Resize();
}

void frmQuestion::moveEvent(QMoveEvent* e) {
  QDialog::moveEvent(e);
  Form_Resize();
}

void frmQuestion::cmdOK_Click() {
  close();
  if (QWidget* f = CardBoard::mainWindow()) {
    f->activateWindow();
    f->setFocus();
  }
}

void frmQuestion::done(int r) {
  // However it is closed: hidden first, so that giving up the top place does not show it again.
  hide();
  SetTopMost(this, false);
  forget();  // the next click makes a new viewer
  QDialog::done(r);
  deleteLater();
}

void ShowClues() { frmQuestion::showViewer(); }

}  // namespace zv
