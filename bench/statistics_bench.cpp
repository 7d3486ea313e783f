// What Statistics and a graph of a field cost when the cards' values are long:
// 100 cards whose three text fields hold 85,000 letters each (one letter
// repeated), against the same cards with 10-letter values. Statistics of field
// "Name", "Count", "=": the count lines appended to the display and the display
// painted. The graph of the same field: the table counted and the chart drawn
// on the main window, the chart painted on screen, and the picture "Copy Graph"
// puts on the clipboard. Processor time of the whole process. (The menu draws
// graphs of up to 40 cards; the graphs here are drawn from the table directly,
// and their 26 categories are those 40 cards make too.)
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <functional>

#include "board/cardboard.h"
#include "controls/chart.h"
#include "database/module1.h"
#include "mainwindow/form1.h"
#include "output/graph.h"
#include "output/graphdata.h"
#include "output/output.h"
#include "output/statsform.h"

namespace {

// 100 cards whose fields "Name", "Colour" and "Kind" (text) hold `letters`
// letters each: one letter repeated, 26 values told apart in each field.
void MakeCards(int letters) {
  zv::M.setNumFields(3);
  const char* names[] = {"", "Name", "Colour", "Kind"};
  for (int f = 1; f <= 3; ++f) {
    zv::M.setFieldName(f, QString::fromLatin1(names[f]));
    zv::M.setFieldType(f, zv::FieldKind::Abc);
  }
  zv::M.setNumCards(100);
  for (int c = 1; c <= 100; ++c)
    for (int f = 1; f <= 3; ++f) zv::M.setCardData(c, f, QString(letters, QChar(u'a' + (c * 7 + f) % 26)));
}

// Runs `act` on the statistics window, open as the menu opens it, with field
// "Name" and function "Count" chosen; the window is closed afterwards.
void OnStatistics(const std::function<void(zv::statsForm&, QPlainTextEdit*, QPushButton*)>& act) {
  QTimer::singleShot(0, [act] {
    zv::statsForm* w = zv::statsForm::existing();
    if (!w) return;
    w->findChild<QComboBox*>(QStringLiteral("fieldCombo"))->setCurrentIndex(0);
    auto* functions = w->findChild<QComboBox*>(QStringLiteral("functionCombo"));
    functions->setCurrentIndex(functions->findText(QStringLiteral("Count")));
    act(*w, w->findChild<QPlainTextEdit*>(QStringLiteral("display")), w->findChild<QPushButton*>(QStringLiteral("equalsBut")));
    w->close();
  });
  zv::ShowStatistics();
}

// The main window shown, as the pupil sees it.
zv::Form1* ShownForm() {
  zv::Form1* form = zv::Form1::instance();
  form->resize(1024, 768);
  form->show();
  // Painting waits until the window is on show.
  for (int i = 0; i < 100 && !(form->windowHandle() && form->windowHandle()->isExposed()); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  QApplication::processEvents();
  return form;
}

// Statistics, "Name", "Count", "=": the display filled and painted.
void BM_StatisticsCount(benchmark::State& state) {
  ShownForm();
  MakeCards(int(state.range(0)));
  int lines = 0;
  OnStatistics([&](zv::statsForm& w, QPlainTextEdit* display, QPushButton* equals) {
    for (auto _ : state) {
      equals->click();
      display->viewport()->repaint();
      state.PauseTiming();
      lines = display->document()->blockCount();
      w.ClearBut_Click();
      QApplication::processEvents();
      state.ResumeTiming();
    }
  });
  // The heading, 26 count lines and the empty line after them.
  if (lines != 29) state.SkipWithError("the count lines were not shown");
}
BENCHMARK(BM_StatisticsCount)->Arg(10)->Arg(85000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The graph of "Name" as the wizard's OK draws it, and its first paint.
void BM_GraphDrawnAndPainted(benchmark::State& state) {
  zv::Form1* form = ShownForm();
  MakeCards(int(state.range(0)));
  zv::GraphChoice choice;  // a bar chart counted in groups, with a legend
  for (auto _ : state) {
    zv::GraphTable table = zv::CountFieldValues(1);
    zv::FindMaxCount(table);
    zv::SortGraphCategories(table, 1, false);
    if (!zv::DrawGraph(table, choice)) state.SkipWithError("the graph was not drawn");
    form->findChild<zv::Chart*>(QStringLiteral("MSChart"))->repaint();
  }
}
BENCHMARK(BM_GraphDrawnAndPainted)->Arg(10)->Arg(85000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The graph on show painted again, as after another window covered it; a pie
// chart has its labels in the legend.
void BM_GraphPainted(benchmark::State& state) {
  zv::Form1* form = ShownForm();
  MakeCards(int(state.range(0)));
  zv::GraphChoice choice;
  choice.graphType = int(state.range(1));
  zv::GraphTable table = zv::CountFieldValues(1);
  zv::FindMaxCount(table);
  zv::SortGraphCategories(table, 1, false);
  if (!zv::DrawGraph(table, choice)) state.SkipWithError("the graph was not drawn");
  auto* chart = form->findChild<zv::Chart*>(QStringLiteral("MSChart"));
  if (!chart->isVisible()) state.SkipWithError("the chart is not on show");
  for (auto _ : state) chart->repaint();
}
BENCHMARK(BM_GraphPainted)
    ->ArgNames({"letters", "kind"})
    ->ArgsProduct({{10, 85000}, {0, 3}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The picture "Copy Graph" puts on the clipboard.
void BM_CopyGraphPicture(benchmark::State& state) {
  ShownForm();
  MakeCards(int(state.range(0)));
  zv::GraphTable table = zv::CountFieldValues(1);
  zv::FindMaxCount(table);
  zv::SortGraphCategories(table, 1, false);
  if (!zv::DrawGraph(table, zv::GraphChoice())) state.SkipWithError("the graph was not drawn");
  const zv::Chart* chart = zv::CardBoard::instance().chart();
  for (auto _ : state) benchmark::DoNotOptimize(chart->picture());
}
BENCHMARK(BM_CopyGraphPicture)->Arg(10)->Arg(85000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
