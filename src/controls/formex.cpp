#include "controls/formex.h"

namespace zv {

FormEx::FormEx(QWidget* window) : QObject(window), window_(window) {}

void FormEx::setKeepAbove(bool on) {
  keepAbove_ = on;
  if (!window_) return;
  const bool wasVisible = window_->isVisible();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (wasVisible) window_->show();  // changing the flags hides a shown window
}

}  // namespace zv
