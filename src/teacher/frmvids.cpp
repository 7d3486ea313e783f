/*
 * Shows a modal wait window with a drawn film picture while the tutorial archive is unpacked into
 * the user's tutorial folder, then closes the window by itself. The constructor sets the wait
 * pointer and starts a 100 ms timer. Timer1_Timer unpacks the archive once, restores the pointer,
 * reports the outcome and accepts the dialog. Until finished_ is set, closeEvent and keyPressEvent
 * refuse the close box and Esc.
 */
#include "teacher/frmvids.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "controls/showerror.h"
#include "platform/platform.h"
#include "teacher/helpvideo.h"
#include "teacher/teacher.h"
#include "teacher/tutorialarchive.h"

namespace zv {

namespace {
constexpr int kTw = 15;

}  // namespace

QPixmap FilmPicture(int side) {
  QPixmap pm(side, side);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Every coordinate below is on the 48-unit design, so FilmPicture(96) draws everything at twice
  // the size.
  p.scale(side / 48.0, side / 48.0);  // drawn on a 48 x 48 design
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(40, 40, 40));
  p.drawRoundedRect(QRectF(2, 8, 44, 32), 3, 3);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  // Six holes run along the top edge and six along the bottom, 7 units apart and starting at x 5.
  for (int i = 0; i < 6; ++i) {
    p.drawRect(QRectF(5 + i * 7, 10, 4, 4));
    p.drawRect(QRectF(5 + i * 7, 34, 4, 4));
  }
  p.setBrush(QColor(255, 220, 60));
  p.drawPolygon(QPolygonF({QPointF(19, 17), QPointF(19, 31), QPointF(31, 24)}));
  return pm;
}

frmVids::frmVids(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Installing Videos..."));
  // No close box: the window closes itself when the installation has ended.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(7455 / kTw, 945 / kTw);
  Picture1 = new QLabel(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setPixmap(FilmPicture(48));
  Picture1->setGeometry(120 / kTw, 120 / kTw, 48, 48);
  Label1 = new QLabel(QStringLiteral("Please wait while the videos are being installed..."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
  Label1->setGeometry(1080 / kTw, 120 / kTw, 6240 / kTw, 705 / kTw);
  Label1->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  Label1->setWordWrap(true);
  // Override cursors stack, so pointerBusy_ records that one was set and restorePointer undoes it
  // exactly once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  pointerBusy_ = true;
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &frmVids::Timer1_Timer);
  // The unpacking starts from the timer rather than here, so that exec can show and paint the
  // window before the blocking unpack runs.
  Timer1->start();
}

// Restores the pointer if the dialog is destroyed before the timer has run.
frmVids::~frmVids() { restorePointer(); }

void frmVids::restorePointer() {
  if (!pointerBusy_) return;
  pointerBusy_ = false;
  QApplication::restoreOverrideCursor();
}

void frmVids::Timer1_Timer() {
  // Once only, also while the messages below are open.
  if (started_) return;
  started_ = true;
  Timer1->stop();
  const Result unpacked = UnpackTutorialArchive(TutorialArchive(), TutorialInstallFolder());
  // The pointer is the usual one again before the message asks for a click.
  restorePointer();
  // The installed message appears only when ShowIfFailed returns true; otherwise the dialog closes
  // after ShowIfFailed's own report.
  if (ShowIfFailed(unpacked)) {
    platform().beep();
    platform().messageBox(QStringLiteral("Videos have now been installed. Please try playing the videos again."),
                          QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
  }
  finished_ = true;
  accept();
}

void frmVids::closeEvent(QCloseEvent* e) {
  if (finished_)
    QDialog::closeEvent(e);
  else
    e->ignore();
}

void frmVids::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && !finished_) return;  // it closes itself when done
  QDialog::keyPressEvent(e);
}

void ShowVideoInstaller() {
  // Modal, on the stack and over the active window; it returns once Timer1_Timer has accepted the
  // dialog.
  frmVids w(QApplication::activeWindow());
  w.exec();
}

}  // namespace zv
