/*
 * Animates a dialog's OK and Cancel pictures and shows the dialog modally, reporting its answer.
 * ModalDialog resets the answer to Cancel, starts the animation, blocks in exec and stops the
 * animation afterwards. The button slots set the answer before hiding or closing the dialog, and
 * hideEvent also stops the animation. setOkCancel must run before ModalDialog, or nothing animates
 * and the answer stays Cancel.
 */
#include "controls/okcancel.h"

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>


namespace zv {

OkCancelAnimation::OkCancelAnimation(QAbstractButton* yes, QAbstractButton* no, QObject* parent)
    : QObject(parent), yes_(yes), no_(no) {
  // Eight frames at 100 ms each make one 0.8 s cycle.
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, &OkCancelAnimation::step);
}

QIcon OkCancelAnimation::yesFrame(int n) { return QIcon(QStringLiteral(":/okcancel/yes%1.png").arg(n)); }
QIcon OkCancelAnimation::noFrame(int n) { return QIcon(QStringLiteral(":/okcancel/no%1.png").arg(n)); }

void OkCancelAnimation::start() {
  frame_ = 0;
  // Frame 0 shows at once rather than after the first tick, which leaves the counter at 1.
  step();
  timer_.start();
}

void OkCancelAnimation::stop() { timer_.stop(); }

void OkCancelAnimation::step() {
  if (yes_) yes_->setIcon(yesFrame(frame_));
  if (no_) no_->setIcon(noFrame(frame_));
  // The counter wraps after the last picture: 7 becomes 0.
  frame_ = (frame_ + 1) % 8;
}

ZDialog::ZDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void ZDialog::setOkCancel(QAbstractButton* yes, QAbstractButton* no) {
  yesBut_ = yes;
  noBut_ = no;
  anim_ = new OkCancelAnimation(yes, no, this);
  if (auto* pb = qobject_cast<QPushButton*>(yes)) pb->setDefault(true);
  connect(yes, &QAbstractButton::clicked, this, &ZDialog::YesBut_Click);
  connect(no, &QAbstractButton::clicked, this, &ZDialog::NoBut_Click);
}

DialogResult ZDialog::ModalDialog() {
  // Reset on each showing, so an earlier OK does not carry over when the close box ends this one.
  result_ = DialogResult::Cancel;
  if (anim_) anim_->start();
  exec();
  if (anim_) anim_->stop();
  return result_;
}

void ZDialog::YesBut_Click() {
  result_ = DialogResult::OK;
  // Hiding ends exec, so result_ must be set before it.
  hide();
}

void ZDialog::NoBut_Click() {
  result_ = DialogResult::Cancel;
  close();
}

void ZDialog::hideEvent(QHideEvent* e) {
  if (anim_) anim_->stop();
  QDialog::hideEvent(e);
}

void ZDialog::keyPressEvent(QKeyEvent* e) {
  // Esc does exactly what the dialog's Cancel does.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // A hidden or disabled Cancel leaves Esc doing nothing; the base class, which would reject the
    // dialog, is not reached.
    if (noBut_ && noBut_->isVisible() && noBut_->isEnabled()) noBut_->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace zv
