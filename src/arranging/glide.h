#pragma once
// Card glides: every animated arrangement moves card images step by step on a
// clock, while the main window repaints and answers input, and the speed panel
// sets the speed, pauses, resumes or stops.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "board/windowstate.h"
#include "controls/okcancel.h"

class QComboBox;

namespace zv {

// Pixels per second a glide covers for each unit of animationStep: at the
// middle step 0.3 a card crosses 800 pixels in half a second (the speed
// panel's StepOfPosition gives the steps).
constexpr double kGlideSpeedPerStep = 800.0 / 0.5 / 0.3;

// The time source of glides. The real one waits for the next frame (60 a
// second) while processing events; tests install one that counts frames.
class GlideClock {
 public:
  virtual ~GlideClock() = default;
  // Seconds from any fixed origin.
  virtual double seconds() = 0;
  // Processes pending events until the next frame is due.
  virtual void waitFrame() = 0;
  // While paused: sleeps until an event arrives (a click, the slider, closing).
  virtual void waitPaused() = 0;
};
GlideClock& glideClock();
// The real clock, whatever is installed.
GlideClock& systemGlideClock();
// Installs another clock (nullptr: the real one). The caller keeps ownership.
void setGlideClock(GlideClock* clock);
// Wakes a paused glide so it looks at the step and the stop flag again.
void WakeGlide();
// Emits woken() on WakeGlide.
class GlideWaker : public QObject {
  Q_OBJECT
 public:
  static GlideWaker* instance();
 signals:
  void woken();
};

// Front: in front of every image; Back: behind them; Keep: stacking unchanged.
enum class Stacking { Front, Back, Keep };
enum GlideAxes { GlideAcross = 1, GlideDown = 2, GlideBoth = 3 };

// Moves card image `card` of the main window to (left, top), across then
// down, and brings it in front of the other images or sends it behind them
// when it arrives. Returns false when the glide was stopped.
bool GlideCard(int card, double left, double top, Stacking order, int axes = GlideBoth);

// Step 0.3, stop flag cleared, panel created or reset, slider at 5, placed by
// the main window's right edge. The caller shows the panel.
void ShowSpeedWindow();
// Shows the speed panel without waiting (after ShowSpeedWindow).
void ShowSpeedPanel();
// Closes the speed panel if it is open: every glide stops.
void CloseSpeedWindow();

// The text upper-cased, or unchanged with the case-sensitive setting on.
QString CaseFold(const QString& text);
// -1, 0 or 1 as text a stands to text b in a pupil's alphabetical order (the
// system's collation, case told apart only with the case-sensitive setting).
int CompareTexts(const QString& a, const QString& b);

// The dialogs of Sort and Group: a list of the fields by name, OK and Cancel.
class FieldDialog : public ZDialog {
  Q_OBJECT
 public:
  using ZDialog::ZDialog;
  // Fills the list with the names, the first chosen.
  void offerFields(const QStringList& names);
  // The field chosen in the list: its position + 1 (0 while none is).
  int selectedField() const;

 protected:
  // The list of fields; each dialog makes it, names it and places it.
  QComboBox* fieldList_ = nullptr;
};

// The field-choosing step of Sort and Group: the dialog's list offers the
// fields by name with the first chosen; the field chosen on OK (1..numFields),
// or 0 when the dialog was cancelled or no field was chosen.
int AskForField(FieldDialog& dialog);

// Holds an animated arrangement: the arrangement lock (W().arrangementRunning)
// is set, the speed panel is prepared and shown; closing the main window stops
// the glides. On destruction the panel closes and the lock is released.
class ArrangementRun {
 public:
  ArrangementRun();
  ~ArrangementRun();
  ArrangementRun(const ArrangementRun&) = delete;
  ArrangementRun& operator=(const ArrangementRun&) = delete;

 private:
  QPointer<QObject> closeWatch_;
  bool refreshWasOn_ = false;
};

}  // namespace zv
