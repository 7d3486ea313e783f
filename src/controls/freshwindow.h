#pragma once
// Drops the mouse presses that reach a window within the double-click interval
// after it appeared: the second click of a double click on a button that
// opened the window must not press one of the new window's buttons.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>

namespace zv {

class FreshWindowGuard : public QObject {
 public:
  // Watches every window of the application until destroyed.
  explicit FreshWindowGuard(QObject* parent = nullptr);
  ~FreshWindowGuard() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QElapsedTimer clock_;
  QHash<const QObject*, qint64> shownAt_;
};

}  // namespace zv
