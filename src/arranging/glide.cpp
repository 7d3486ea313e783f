#include "arranging/glide.h"

#include <QCollator>
#include <QComboBox>
#include <QLocale>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "arranging/frmspeed.h"
#include "board/cardboard.h"
#include "board/windowstate.h"
#include "controls/okcancel.h"
#include "database/module1.h"
#include "database/teachersettings.h"

namespace zv {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// Frames at 60 a second; between them the event loop runs, so the windows
// repaint and answer input; paused, it sleeps until woken.
class RealGlideClock : public GlideClock {
 public:
  RealGlideClock() { timer_.start(); }
  double seconds() override { return timer_.nsecsElapsed() / 1e9; }
  void waitFrame() override {
    const double now = seconds();
    if (next_ < now - kFrameSeconds) next_ = now;  // fell behind: no burst of catch-up frames
    next_ += kFrameSeconds;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const int ms = int((next_ - seconds()) * 1000);
    if (ms > 0) {
      QEventLoop loop;
      QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
      loop.exec();
    }
  }
  void waitPaused() override {
    QEventLoop loop;
    QObject::connect(GlideWaker::instance(), &GlideWaker::woken, &loop, &QEventLoop::quit);
    // Looks again now and then in case something changed the step without a word.
    QTimer::singleShot(250, &loop, &QEventLoop::quit);
    loop.exec();
    next_ = seconds();
  }

 private:
  QElapsedTimer timer_;
  double next_ = 0;
};

GlideClock* g_clock = nullptr;

RealGlideClock& realClock() {
  static RealGlideClock c;
  return c;
}

// One phase of a glide along one axis. Returns false when stopped.
// The board is looked up afresh after every frame: closing the main window
// meanwhile ends the glide.
bool GlidePhase(int card, bool across, double target) {
  GlideClock& clock = glideClock();
  CardBoard* board = CardBoard::existing();
  auto pos = [&] { return across ? board->left(card) : board->top(card); };
  auto setPos = [&](double v) {
    if (across)
      board->move(card, v, board->top(card));
    else
      board->move(card, board->left(card), v);
  };
  double last = clock.seconds();
  while (board && !W().animationSkip) {
    if (std::abs(target - pos()) <= W().animationStep) break;
    if (W().animationStep <= 0) {
      clock.waitPaused();
      board = CardBoard::existing();
      last = clock.seconds();
      continue;
    }
    clock.waitFrame();
    board = CardBoard::existing();
    if (!board || W().animationSkip) break;
    const double now = clock.seconds();
    const double dt = std::max(0.0, now - last);
    last = now;
    // The direction is taken afresh at every step: an image never runs past its target.
    const double d = target - pos();
    const double move = std::min(std::abs(d), std::max(0.0, W().animationStep) * kGlideSpeedPerStep * dt);
    setPos(pos() + (d < 0 ? -move : move));
  }
  if (!board || W().animationSkip) return false;
  setPos(target);
  return true;
}

// Stops the glides when the main window closes during an arrangement.
class CloseWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Close) CloseSpeedWindow();
    return QObject::eventFilter(o, e);
  }
};

}  // namespace

GlideClock& glideClock() { return g_clock ? *g_clock : realClock(); }
GlideClock& systemGlideClock() { return realClock(); }
void setGlideClock(GlideClock* clock) { g_clock = clock; }

GlideWaker* GlideWaker::instance() {
  static GlideWaker* w = new GlideWaker;  // lives as long as the program
  return w;
}

void WakeGlide() { emit GlideWaker::instance()->woken(); }

bool GlideCard(int card, double left, double top, Stacking order, int axes) {
  if (!CardBoard::existing() || card < 0 || card >= kCardSlots) return false;
  if (W().animationSkip) return false;
  if ((axes & GlideAcross) && !GlidePhase(card, true, left)) return false;
  if ((axes & GlideDown) && !GlidePhase(card, false, top)) return false;
  CardBoard* board = CardBoard::existing();
  if (!board || W().animationSkip) return false;
  if (order == Stacking::Front)
    board->bringToFront(card);  // the bin and an open menu stay in front of the cards
  else if (order == Stacking::Back)
    board->sendToBack(card);
  return true;
}

void ShowSpeedWindow() {
  W().animationStep = 0.3;
  W().animationSkip = false;
  FrmSpeed* panel = FrmSpeed::instance();
  QObject::connect(panel, &FrmSpeed::stepChanged, GlideWaker::instance(), &GlideWaker::woken, Qt::UniqueConnection);
  panel->setSliderPosition(5);
  // By the main window's right edge (240 twips inside it), 120 twips below
  // its top, and kept on the screen.
  QWidget* form = CardBoard::mainWindow();
  QRect frame = panel->frameGeometry();
  QPoint at = panel->pos();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (form) {
    const QRect f = form->frameGeometry();
    at = QPoint(f.right() + 1 - frame.width() - 16, f.top() + 8);
    if (form->screen()) screen = form->screen();
  }
  if (screen) {
    const QRect s = screen->availableGeometry();
    at.setX(std::clamp(at.x(), s.left(), std::max(s.left(), s.right() + 1 - frame.width())));
    at.setY(std::clamp(at.y(), s.top(), std::max(s.top(), s.bottom() + 1 - frame.height())));
  }
  panel->move(at);
}

void ShowSpeedPanel() {
  if (FrmSpeed* panel = FrmSpeed::existing()) panel->show();
}

void CloseSpeedWindow() {
  if (FrmSpeed* panel = FrmSpeed::existing()) panel->close();
}

QString CaseFold(const QString& text) { return teacherSettings().caseSensitive() ? text : text.toUpper(); }

int CompareTexts(const QString& a, const QString& b) {
  // The system's collation, so accented letters stand beside their base letter;
  // the plain "C" locale has none, so English rules stand in for it there.
  static const QCollator collator = [] {
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    QCollator c(locale);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  int c = collator.compare(a, b);
  // With the case-sensitive setting, texts that differ only in case are put
  // in character order: capitals before small letters.
  if (c == 0 && teacherSettings().caseSensitive()) c = a.compare(b, Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

ArrangementRun::ArrangementRun() {
  W().arrangementRunning = true;
  ShowSpeedWindow();
  ShowSpeedPanel();
  if (QWidget* form = CardBoard::mainWindow()) {
    closeWatch_ = new CloseWatch(form);
    form->installEventFilter(closeWatch_);
    // The automatic refresh waits until the cards stand still.
    refreshWasOn_ = CardBoard::existing()->pauseRefresh();
  }
}

ArrangementRun::~ArrangementRun() {
  CloseSpeedWindow();
  // The watch is a child of the main window: gone with it if the window went first.
  const bool sameWindow = !closeWatch_.isNull();
  delete closeWatch_;
  if (refreshWasOn_ && sameWindow)
    if (CardBoard* board = CardBoard::existing()) board->resumeRefresh();
  W().arrangementRunning = false;
}

void FieldDialog::offerFields(const QStringList& names) {
  fieldList_->clear();
  fieldList_->addItems(names);
  if (fieldList_->count() > 0) fieldList_->setCurrentIndex(0);
}

int FieldDialog::selectedField() const { return fieldList_->currentIndex() + 1; }

int AskForField(FieldDialog& dialog) {
  QStringList names;
  for (int f = 1; f <= M.numFields() && f < kFieldSlots; ++f) names << M.fieldName(f);
  dialog.offerFields(names);
  if (dialog.ModalDialog() != DialogResult::OK) return 0;
  const int f = dialog.selectedField();
  return f >= 1 && f <= M.numFields() && f < kFieldSlots ? f : 0;
}

}  // namespace zv
