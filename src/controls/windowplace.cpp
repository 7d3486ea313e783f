#include "controls/windowplace.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zv {

namespace {

// Marks a window this placer has placed: its later showings are placed again,
// however it was moved meanwhile.
constexpr const char* kPlacedHere = "zvPlacedOnShow";

// Qt's own dialogs size themselves while they show and are made anew for
// every question: Qt places them.
bool QtsOwnDialog(const QWidget* w) {
  return qobject_cast<const QMessageBox*>(w) || qobject_cast<const QFileDialog*>(w) ||
         qobject_cast<const QColorDialog*>(w) || qobject_cast<const QFontDialog*>(w) ||
         qobject_cast<const QInputDialog*>(w) || qobject_cast<const QProgressDialog*>(w);
}

// The frame's widths round the inside of a window: left, top, right, bottom.
QMargins FrameOf(const QWidget* w) {
  const QRect inside = w->geometry(), frame = w->frameGeometry();
  return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                  frame.bottom() - inside.bottom());
}

// The start of a length `size` (plus its frame before and after) centred on
// [from, from + length), kept within [areaFrom, areaFrom + areaLength).
int Centre(int from, int length, int size, int before, int after, int areaFrom, int areaLength) {
  const int start = from + (length - size) / 2;
  if (areaLength <= 0) return start;
  const int last = areaFrom + areaLength - size - after;  // the frame's far edge on the area's
  return std::max(std::min(start, last), areaFrom + before);
}

}  // namespace

WindowPlacer::WindowPlacer(std::function<QWidget*()> mainWindow, QObject* parent)
    : QObject(parent), mainWindow_(std::move(mainWindow)) {
  if (qApp) qApp->installEventFilter(this);
}

WindowPlacer::~WindowPlacer() {
  if (qApp) qApp->removeEventFilter(this);
}

QRect WindowPlacer::PlaceFor(const QWidget* dialog, const QWidget* over) {
  const QSize size = dialog->size();
  QScreen* screen = over && over->screen() ? over->screen() : dialog->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  const QRect target = over ? over->geometry() : area;
  // A window not shown yet has no frame: the main window's stands in for it.
  QMargins frame = FrameOf(dialog);
  if (frame.isNull() && over) frame = FrameOf(over);
  const int left = Centre(target.left(), target.width(), size.width(), frame.left(), frame.right(), area.left(),
                          area.width());
  const int top = Centre(target.top(), target.height(), size.height(), frame.top(), frame.bottom(), area.top(),
                         area.height());
  return QRect(QPoint(left, top), size);
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (!w->isWindow() || !qobject_cast<QDialog*>(w) || QtsOwnDialog(w)) return false;
  // A dialog that put itself in its place before it showed stays there.
  if (w->testAttribute(Qt::WA_Moved) && !w->property(kPlacedHere).toBool()) return false;
  QWidget* over = mainWindow_ ? mainWindow_() : nullptr;
  if (over == w || (over && !over->isVisible())) over = nullptr;
  if (!over && w->parentWidget() && w->parentWidget()->window()->isVisible()) over = w->parentWidget()->window();
  // The inside is placed (not the frame, which a window shown for the first
  // time does not know yet), before the dialog's own show event could centre it.
  w->setGeometry(PlaceFor(w, over));
  w->setProperty(kPlacedHere, true);
  return false;
}

void SetTopMost(QWidget* window, bool onTop) {
  if (!window) return;
  const bool visible = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (visible || onTop) window->show();  // the window keeps its place and size and is shown
}

}  // namespace zv
