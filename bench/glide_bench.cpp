// Glide speed: the frame rate the card view keeps while 99 cards are sorted,
// and the measured speed at each position of the speed panel's slider.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>


#include "arranging/frmspeed.h"
#include "arranging/glide.h"
#include "arranging/sortform.h"
#include "board/windowstate.h"
#include "database/module1.h"
#include "mainwindow/form1.h"

namespace {

// The bench program's main (load_bench.cpp) makes the application and the
// scripted platform before any benchmark runs.

// The real clock, counting frames.
class CountingClock : public zv::GlideClock {
 public:
  double seconds() override { return zv::systemGlideClock().seconds(); }
  void waitFrame() override {
    ++frames;
    zv::systemGlideClock().waitFrame();
  }
  void waitPaused() override { zv::systemGlideClock().waitPaused(); }
  int frames = 0;
};

// Counts repaints of the card view (the main window's own paint events).
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(o, e);
  }
  int paints = 0;
};

zv::Form1* CardsOnShow(int n) {
  zv::ResetModule1();
  zv::ResetWindowState();
  zv::Form1* form = zv::Form1::instance();
  form->resize(1024, 700);
  form->show();
  zv::SetDefaultFields();
  zv::M.setNumCards(n);
  for (int i = 1; i <= n; ++i) {
    zv::M.setCardData(i, 1, QStringLiteral("Card %1").arg((i * 37) % 100, 3, 10, QLatin1Char('0')));
    zv::CardBoard::setCardPicture(zv::BlankCardPicture());
    form->MakeCardThumbnail(i);
    form->board().move(i, (i * 97) % 900, 60 + (i * 53) % 560);
    form->board().setShown(i, true);
  }
  QCoreApplication::processEvents();
  return form;
}

// Sorts 99 cards at the middle speed for three seconds, then stops the sort.
void BM_SortFrameRate(benchmark::State& state) {
  for (auto _ : state) {
    zv::Form1* form = CardsOnShow(99);
    CountingClock clock;
    zv::setGlideClock(&clock);
    PaintCounter paints;
    form->installEventFilter(&paints);
    QTimer::singleShot(3000, [] { zv::CloseSpeedWindow(); });
    QElapsedTimer t;
    t.start();
    zv::SortTextUp(1);
    const double seconds = t.nsecsElapsed() / 1e9;
    state.SetIterationTime(seconds);
    state.counters["frames_per_s"] = clock.frames / seconds;
    state.counters["paints_per_s"] = paints.paints / seconds;
    form->removeEventFilter(&paints);
    zv::setGlideClock(nullptr);
    zv::Form1::destroyInstance();
  }
}
BENCHMARK(BM_SortFrameRate)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One card glides 800 pixels across at slider position `range(0)`.
void BM_GlideSpeed(benchmark::State& state) {
  const int position = int(state.range(0));
  for (auto _ : state) {
    zv::Form1* form = CardsOnShow(1);
    zv::ShowSpeedWindow();
    zv::ShowSpeedPanel();
    zv::FrmSpeed::existing()->setSliderPosition(position);
    form->board().move(1, 50, 100);
    QElapsedTimer t;
    t.start();
    zv::GlideCard(1, 850, 100, zv::Stacking::Front);
    const double seconds = t.nsecsElapsed() / 1e9;
    state.SetIterationTime(seconds);
    const double target = zv::StepOfPosition(position) * zv::kGlideSpeedPerStep;
    state.counters["px_per_s"] = 800 / seconds;
    state.counters["target_px_per_s"] = target;
    state.counters["ratio"] = 800 / seconds / target;
    zv::CloseSpeedWindow();
    zv::Form1::destroyInstance();
  }
}
BENCHMARK(BM_GlideSpeed)->DenseRange(1, 9)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
