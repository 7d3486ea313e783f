// What long card values cost the windows that show them: the table view and
// Group over 100 cards whose three fields hold 85,000 letters each (one
// letter repeated), against the same cards with 10-letter values. Measured
// in processor time (every thread of the process).
#include <QCoreApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>


#include "arranging/glide.h"
#include "arranging/groupform.h"
#include "board/cardboard.h"
#include "board/windowstate.h"
#include "database/module1.h"
#include "mainwindow/form1.h"

namespace {

constexpr int kCards = 100;
constexpr int kLongLetters = 85000;
constexpr int kShortLetters = 10;

// The bench program's main (load_bench.cpp) makes the application and the
// scripted platform before any benchmark runs.

// A glide clock whose frames come a tenth of a second apart and are painted
// as the real clock's are, without waiting for them.
class QuickClock : public zv::GlideClock {
 public:
  double seconds() override { return t; }
  void waitFrame() override {
    t += 0.1;
    ++frames;
    QCoreApplication::processEvents();
  }
  void waitPaused() override { QCoreApplication::processEvents(); }
  double t = 0;
  int frames = 0;
};

// The main window shown with 100 cards whose three fields hold `letters`
// letters each, one letter repeated: 26 values in each field, so Group makes
// eleven groups and "Other".
zv::Form1* CardsWithValuesOf(int letters) {
  zv::Form1::destroyInstance();
  zv::ResetModule1();
  zv::ResetWindowState();
  zv::Form1* form = zv::Form1::instance();
  form->resize(1024, 768);
  form->show();
  zv::SetDefaultFields();
  zv::M.setNumFields(3);
  for (int f = 1; f <= 3; ++f) zv::M.setFieldName(f, QStringLiteral("Field%1").arg(f));
  zv::M.setNumCards(kCards);
  for (int i = 1; i <= kCards; ++i) {
    for (int f = 1; f <= 3; ++f) zv::M.setCardData(i, f, QString(letters, QChar(u'a' + (i * 7 + f) % 26)));
    zv::CardBoard::setCardPicture(zv::BlankCardPicture());
    form->MakeCardThumbnail(i);
    form->board().move(i, (i * 97) % 900, 60 + (i * 53) % 560);
    form->board().setShown(i, true);
  }
  QCoreApplication::processEvents();
  return form;
}

// The table view shown, filled and painted, then scrolled a page at a time
// to its end, each page painted.
void BM_TableView(benchmark::State& state) {
  zv::Form1* form = CardsWithValuesOf(int(state.range(0)));
  auto* scroll = form->findChild<QScrollBar*>(QStringLiteral("gridScroll"));
  int pages = 0;
  for (auto _ : state) {
    form->SwitchView(QStringLiteral("table"));
    form->repaint();
    pages = 1;
    for (int v = scroll->pageStep(); v <= scroll->maximum(); v += scroll->pageStep()) {
      scroll->setValue(v);
      form->repaint();
      ++pages;
    }
    state.PauseTiming();
    form->SwitchView(QStringLiteral("card"));
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  zv::Form1::destroyInstance();
}
BENCHMARK(BM_TableView)
    ->ArgName("letters")
    ->Arg(kShortLetters)
    ->Arg(kLongLetters)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Group by the first field: the labels made and painted, then every card
// glides to its label, each frame painted.
void BM_Group(benchmark::State& state) {
  zv::Form1* form = CardsWithValuesOf(int(state.range(0)));
  QuickClock clock;
  zv::setGlideClock(&clock);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i <= kCards; ++i) form->board().move(i, (i * 97) % 900, 60 + (i * 53) % 560);
    form->ClearOverlays();
    QCoreApplication::processEvents();
    clock.frames = 0;
    state.ResumeTiming();
    zv::GroupCards(1);
    form->repaint();
    zv::AnimateGroups(1);
  }
  state.counters["groups"] = zv::W().numGroups;
  state.counters["frames"] = clock.frames;
  zv::setGlideClock(nullptr);
  zv::Form1::destroyInstance();
}
BENCHMARK(BM_Group)
    ->ArgName("letters")
    ->Arg(kShortLetters)
    ->Arg(kLongLetters)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
