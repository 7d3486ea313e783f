/*
 * Records when each top-level window is shown and, through an application-wide event filter,
 * swallows mouse presses that reach that window within the double-click interval afterwards. Tool
 * tips and popups are never recorded. The first press after the interval, or hiding the window,
 * removes it from the record.
 */
#include "controls/freshwindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zv {

FreshWindowGuard::FreshWindowGuard(QObject* parent) : QObject(parent) {
  clock_.start();
  if (qApp) qApp->installEventFilter(this);
}

FreshWindowGuard::~FreshWindowGuard() {
  if (qApp) qApp->removeEventFilter(this);
}

bool FreshWindowGuard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide: {
      if (!watched->isWidgetType()) break;
      auto* w = static_cast<QWidget*>(watched);
      if (!w->isWindow()) break;
      // Tips and drop-down lists open under the pointer on purpose.
      const Qt::WindowType type = w->windowType();
      if (type == Qt::ToolTip || type == Qt::Popup) break;
      if (event->type() == QEvent::Show)
        shownAt_.insert(w, clock_.elapsed());
      else
        shownAt_.remove(w);
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (!watched->isWidgetType() || shownAt_.isEmpty()) break;
      const QWidget* window = static_cast<QWidget*>(watched)->window();
      const auto it = shownAt_.constFind(window);
      if (it == shownAt_.constEnd()) break;
      // A press this soon is swallowed, since returning true stops its delivery; a later press
      // removes the window from the record, so presses there are not held back again until the
      // window next shows.
      if (clock_.elapsed() - it.value() < QApplication::doubleClickInterval()) return true;
      shownAt_.erase(it);
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zv
