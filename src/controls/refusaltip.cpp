#include "controls/refusaltip.h"

#include <QEvent>
#include <QStringList>
#include <QToolTip>
#include <QWidget>

#include "platform/platform.h"

namespace zv {

namespace {

// What the box has told in the current run.
constexpr char kTold[] = "zvRefusalTold";

// Ends the run when the box loses the focus.
class RunEnder : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) watched->setProperty(kTold, QStringList());
    return false;
  }
};

// One beep per run; the tip shows each thing told in the run once.
void Tell(QWidget* box, const QString& text, bool beep) {
  if (!box) return;
  if (!box->property("zvRefusalWatched").toBool()) {
    box->setProperty("zvRefusalWatched", true);
    box->installEventFilter(new RunEnder(box));
  }
  QStringList told = box->property(kTold).toStringList();
  if (told.contains(text)) return;
  const bool first = told.isEmpty();
  told.append(text);
  box->setProperty(kTold, told);
  if (beep && first) platform().beep();
  QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), told.join(QLatin1Char('\n')), box);
}

}  // namespace

QString RefusalText(Refusal why) {
  return why == Refusal::DoubleQuote ? QStringLiteral("A double quote (\") cannot be kept in a database.")
                                     : QStringLiteral("This letter or sign cannot be kept in a database.");
}

QString CutText(int letters) { return QStringLiteral("Only %1 letters fit here.").arg(letters); }

void TellRefused(QWidget* box, Refusal why) { Tell(box, RefusalText(why), true); }

void TellCut(QWidget* box, int letters, bool beep) { Tell(box, CutText(letters), beep); }

void EndRefusalRun(QWidget* box) {
  if (box) box->setProperty(kTold, QStringList());
}

}  // namespace zv
