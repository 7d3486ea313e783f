/*
 * Shows the add-card reminder: a fixed-size window kept above all others, holding a drawn picture,
 * a message, a "don't show again" box and an OK button. showIfSwitchedOn reads the reminder
 * setting and shows the window only when that setting is "1". While the window is open,
 * Check1_Click keeps TxtRemindMe in step with the box. BtnOK_Click writes that value back to the
 * setting and closes the window. Ticking the box therefore stores "0", which stops the next call
 * from showing the reminder.
 */
#include "teacher/frmremind.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include "controls/showerror.h"
#include "database/settings.h"
#include "platform/platform.h"
#include "teacher/teacher.h"

namespace zv {

namespace {
constexpr int kTw = 15;

// Draws the reminder's 48 x 48 picture when it is needed: a pale yellow rounded card with a green
// plus sign over its top right corner.
QPixmap LogoPicture() {
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(255, 255, 128));
  p.drawRoundedRect(QRectF(4, 10, 36, 28), 4, 4);
  p.setPen(QPen(QColor(0, 128, 0), 4));
  p.drawLine(36, 4, 36, 20);
  p.drawLine(28, 12, 44, 12);
  return pm;
}
}  // namespace

frmRemind* frmRemind::make() { return new frmRemind(); }

frmRemind::frmRemind(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Information"));
  // Stays above every other window while it is open.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setModal(false);
  setFixedSize(6810 / kTw, 2790 / kTw);
  Logo = new QLabel(this);
  Logo->setObjectName(QStringLiteral("Logo"));
  Logo->setPixmap(LogoPicture());
  Logo->setGeometry(240 / kTw, 240 / kTw, 48, 48);
  Label1 = new QLabel(QStringLiteral("You are now ready to start your database. Click on 'Add Card' from the menu."), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setFont(QFont(QStringLiteral("Arial"), 11));
  Label1->setGeometry(1200 / kTw, 240 / kTw, 5400 / kTw, 1080 / kTw);
  Check1 = new QCheckBox(QStringLiteral("Don't Show this message again"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check1->setGeometry(1200 / kTw, 1680 / kTw, 3600 / kTw, 360 / kTw);
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setGeometry(5040 / kTw, 2040 / kTw, 1575 / kTw, 495 / kTw);
  BtnOK->setDefault(true);
  connect(Check1, &QCheckBox::toggled, this, &frmRemind::Check1_Click);
  connect(BtnOK, &QPushButton::clicked, this, &frmRemind::BtnOK_Click);
}

// Connected to toggled, so it follows every change of the box, whether a click or setChecked made
// it.
void frmRemind::Check1_Click() { TxtRemindMe = Check1->isChecked() ? QStringLiteral("0") : QStringLiteral("1"); }

void frmRemind::BtnOK_Click() {
  // A failed write is reported, but the window still closes, and the stored setting keeps its
  // earlier value.
  if (const Result stored = ini::Write(ini::RemindStatus, TxtRemindMe); !stored)
    ShowIfFailed(Result::Failed(
        QStringLiteral("Your choice about this reminder could not be saved in Zorvane's settings.\n%1")
            .arg(stored.message)));
  close();
}

void frmRemind::showIfSwitchedOn() {
  TxtRemindMe = ini::Read(ini::RemindStatus);
  if (TxtRemindMe != QLatin1String("1")) return;
  platform().beep();
  show();
  raise();
  activateWindow();
  // setChecked emits toggled only when the state changes, so the value is set to "0" below for the
  // case where the box was already ticked from an earlier showing.
  Check1->setChecked(true);
  TxtRemindMe = QStringLiteral("0");
}

void ShowAddCardReminder() { frmRemind::instance()->showIfSwitchedOn(); }

}  // namespace zv
