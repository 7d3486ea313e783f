/*
 * Shows the start logo as a frameless splash dialog that removes itself once its single-shot timer
 * fires. The constructor builds the labels and timer, centres the window on the primary screen and
 * calls Form_Load. Form_Load writes the release text, puts up the sand-glass pointer and starts
 * the timer, so the time counts from construction, not from run. run shows the window and waits in
 * a local event loop. Timer1_Timer then clears the pointer and the clipboard, marks the logo
 * finished, accepts and ends that loop.
 */
#include "mainwindow/frmstlogo.h"

#include "platform/platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace zv {

// Read by Form_Load inside the constructor, so a new value only counts for logos made after it is
// set.
int FrmStlogo::displayMilliseconds = 2500;

FrmStlogo::FrmStlogo(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setFixedSize(420, 300);
  auto* title = new QLabel(QStringLiteral("Zorvane"), this);
  QFont tf(QStringLiteral("Comic Sans MS"), 30);
  tf.setBold(true);
  title->setFont(tf);
  title->setStyleSheet(QStringLiteral("color: #2b3a55;"));
  title->setAlignment(Qt::AlignCenter);
  title->setGeometry(0, 182, width(), 52);
  lblVer = new QLabel(this);
  lblVer->setObjectName(QStringLiteral("lblVer"));
  lblVer->setTextFormat(Qt::PlainText);
  QFont vf(QStringLiteral("Comic Sans MS"), 12);
  lblVer->setFont(vf);
  lblVer->setStyleSheet(QStringLiteral("color: #2b3a55;"));
  lblVer->setAlignment(Qt::AlignCenter);
  lblVer->setGeometry(0, 236, width(), 26);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  // Held for its time to the millisecond (a coarse timer may end up to 5 % either side).
  Timer1->setTimerType(Qt::PreciseTimer);
  connect(Timer1, &QTimer::timeout, this, &FrmStlogo::Timer1_Timer);
  // With an available area of 1920×1040, the screen centre is (959, 519) and the window centre is
  // (209, 149), so the window's top-left lands at (750, 370).
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  Form_Load();
}

void FrmStlogo::Form_Load() {
  lblVer->setText(QStringLiteral("Release %1.%2.%3")
                      .arg(ZORVANE_VERSION_MAJOR)
                      .arg(ZORVANE_VERSION_MINOR)
                      .arg(ZORVANE_VERSION_REVISION));
  const QPixmap sand = QIcon(QStringLiteral(":/cursors/sandglass.svg")).pixmap(32, 32);
  // The hot spot at (16, 16) is the middle of the 32-pixel picture.
  QApplication::setOverrideCursor(QCursor(sand, 16, 16));
  Timer1->setInterval(displayMilliseconds);
  Timer1->start();
}

void FrmStlogo::run() {
  setWindowModality(Qt::ApplicationModal);
  show();
  // The timer may already have fired while the window was being shown.
  if (finished_) return;
  QEventLoop loop;
  loop_ = &loop;
  // DialogExec runs the loop the way a modal dialog's exec does, until quit is called.
  loop.exec(QEventLoop::DialogExec);
  loop_ = nullptr;
}

void FrmStlogo::Timer1_Timer() {
  Timer1->stop();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  platform().clearClipboard();
  finished_ = true;
  accept();
  if (loop_) loop_->quit();
}

void FrmStlogo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(255, 246, 214));
  g.setColorAt(1, QColor(214, 238, 255));
  p.fillRect(rect(), g);
  p.setPen(QPen(QColor(43, 58, 85), 3));
  p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
  QSvgRenderer logo(QStringLiteral(":/pictures/logo.svg"));
  // The logo is centred across the 420-pixel width: x = (420 − 220) / 2 = 100. It runs from y 18
  // to 183, just meeting the title at 182.
  logo.render(&p, QRectF((width() - 220) / 2.0, 18, 220, 165));
}

}  // namespace zv
