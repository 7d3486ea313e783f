#include "controls/refusaltip.h"

#include <QEvent>
#include <QToolTip>
#include <QWidget>

#include "platform/platform.h"

namespace zv {

namespace {

constexpr char kTold[] = "zvRefusalTold";

// Ends the run when the box loses the focus.
class RunEnder : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) watched->setProperty(kTold, false);
    return false;
  }
};

}  // namespace

QString RefusalText(Refusal why) {
  return why == Refusal::DoubleQuote ? QStringLiteral("A double quote (\") cannot be kept in a database.")
                                     : QStringLiteral("This letter or sign cannot be kept in a database.");
}

void TellRefused(QWidget* box, Refusal why) {
  if (!box) return;
  if (!box->property("zvRefusalWatched").toBool()) {
    box->setProperty("zvRefusalWatched", true);
    box->installEventFilter(new RunEnder(box));
  }
  if (box->property(kTold).toBool()) return;
  box->setProperty(kTold, true);
  platform().beep();
  QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), RefusalText(why), box);
}

void EndRefusalRun(QWidget* box) {
  if (box) box->setProperty(kTold, false);
}

}  // namespace zv
