/*
 * Shows a frameless yellow tip label near the pointer, flipped to stay on its screen and moved off
 * any visible avoided widget it would overlap. Each live HoverTip sits in a shared set so hideAll
 * can take every tip down, and one application-wide filter, installed with the first tip, calls
 * hideAll whenever a window that is not a tool tip appears. A tip bound to a control by showFor
 * also hides when that control is left, hidden or changes enabled state.
 */
#include "controls/hovertip.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>

namespace zv {

namespace {

QSet<HoverTip*>& Tips() {
  static QSet<HoverTip*> tips;
  return tips;
}

// Takes the tips down whenever a window (a dialog, a message) appears.
class WindowWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && !(w->windowType() == Qt::ToolTip)) HoverTip::hideAll();
    }
    return false;
  }
};

void WatchWindows() {
  // Made once for the whole application; parenting it to qApp keeps it alive as long as the
  // application.
  static WindowWatch* watch = nullptr;
  if (!watch && qApp) {
    watch = new WindowWatch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
  }
}

}  // namespace

HoverTip::HoverTip(QWidget* owner) : QObject(owner), owner_(owner) {
  // The label has no parent, so the destructor deletes it; the Qt::ToolTip flag makes it its own
  // top-level window.
  label_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  label_->setTextFormat(Qt::PlainText);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->setAttribute(Qt::WA_ShowWithoutActivating);
  label_->setMargin(4);
  QFont f = label_->font();
  f.setPointSize(f.pointSize() + 1);
  label_->setFont(f);
  label_->setStyleSheet(QStringLiteral(
      "QLabel { background: #fff8c4; color: #202020; border: 1px solid #8a7a2a; border-radius: 3px; }"));
  Tips().insert(this);
  WatchWindows();
}

HoverTip::~HoverTip() {
  Tips().remove(this);
  delete label_;
}

void HoverTip::hideAll() {
  for (HoverTip* t : Tips()) t->hide();
}

void HoverTip::show(const QString& text) { showAt(text, QCursor::pos()); }

void HoverTip::showFor(QWidget* control, const QString& text) { showFor(control, text, QCursor::pos()); }

void HoverTip::showFor(QWidget* control, const QString& text, QPoint globalPos) {
  // Switching controls moves the filter, so only the latest control's leave, hide or
  // enabled-change events take the tip down.
  if (control != control_) {
    if (control_) control_->removeEventFilter(this);
    control_ = control;
    if (control) control->installEventFilter(this);
  }
  // A hidden control gets no tip, and any tip already shown is taken down.
  if (control && !control->isVisible()) return hide();
  showAt(text, globalPos);
}

void HoverTip::setAvoided(const QList<QWidget*>& widgets) {
  avoided_.clear();
  for (QWidget* w : widgets) avoided_.append(w);
}

void HoverTip::showAt(const QString& text, QPoint globalPos) {
  if (label_->text() != text) {
    label_->setText(text);
    label_->adjustSize();
  }
  // Offset below and right of the pointer: a pointer at (100, 200) puts the tip's corner at (112,
  // 218).
  QPoint at = globalPos + QPoint(12, 18);
  QScreen* screen = QGuiApplication::screenAt(globalPos);
  if (!screen && owner_) screen = owner_->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QSize s = label_->size();
  QRect area;
  if (screen) {
    area = screen->availableGeometry();
    // Flips to the pointer's left or above when the tip would pass the screen's available right or
    // bottom edge, then clamps it to the area's left and top.
    if (at.x() + s.width() > area.right()) at.setX(globalPos.x() - s.width() - 4);
    if (at.y() + s.height() > area.bottom()) at.setY(globalPos.y() - s.height() - 4);
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
  }
  // Never over a search title: above it when there is room, else below it.
  for (const QPointer<QWidget>& w : avoided_) {
    if (!w || !w->isVisible()) continue;
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (!QRect(at, s).intersects(r)) continue;
    const int above = r.top() - s.height() - 1;
    // With no screen found the area is null, and the tip always goes above the avoided widget.
    if (area.isNull() || above >= area.top())
      at.setY(above);
    else
      at.setY(r.bottom() + 2);
  }
  label_->move(at);
  if (!label_->isVisible()) label_->show();
}

void HoverTip::hide() {
  if (label_->isVisible()) label_->hide();
}

bool HoverTip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_) {
    switch (event->type()) {
      case QEvent::Leave:
      case QEvent::Hide:
      case QEvent::HideToParent:
      case QEvent::EnabledChange:
        hide();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

bool HoverTip::isShown() const { return label_->isVisible(); }

QString HoverTip::text() const { return label_->isVisible() ? label_->text() : QString(); }

}  // namespace zv
