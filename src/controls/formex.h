#pragma once
// The window add-on carried by the start chooser, the new-database wizard and
// the speed panel. Its one option keeps the window above the main window, so a
// panel stays usable beside it while cards glide.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zv {

class FormEx : public QObject {
  Q_OBJECT
 public:
  explicit FormEx(QWidget* window);
  void setKeepAbove(bool on);
  bool keepAbove() const { return keepAbove_; }

 private:
  QPointer<QWidget> window_;
  bool keepAbove_ = false;
};

}  // namespace zv
