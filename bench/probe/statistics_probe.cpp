// How long the window is held, and what processor time it takes, while a
// pupil counts a field's values with Statistics and graphs them, for 100
// cards whose three text fields hold 85,000 letters each (one letter
// repeated) against the same cards with 10-letter values. A 5 ms timer notes
// the longest gap between its ticks (the longest the window could not answer
// input) from the gesture until a second after it, paints included. Run under
// xvfb-run for the real display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/zorvane_statistics_probe
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <functional>

#include "database/module1.h"
#include "mainwindow/form1.h"
#include "output/graph.h"
#include "output/graphdata.h"
#include "output/output.h"
#include "output/statsform.h"
#include "platform/scripted_platform.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

// A folder of 100 cards (no pictures) whose fields "Name", "Colour" and "Kind"
// hold `letters` letters each: one letter repeated, 26 values in each field.
QString Folder(const QString& root, int letters) {
  const QString folder = root + QStringLiteral("/letters%1").arg(letters);
  QDir().mkpath(folder);
  Write(folder + "/db-info.zdb",
        " 3 \r\n 2 \r\n\"none\"\r\n\"Name\"\r\n\"Abc\"\r\nFalse\r\n\"Colour\"\r\n\"Abc\"\r\nFalse\r\n"
        "\"Kind\"\r\n\"Abc\"\r\nFalse\r\nRW\r\nVER=\"1.1.0\"\r\n");
  for (int c = 1; c <= 100; ++c) {
    QByteArray card = "\"" + QByteArray::number(10 + (c % 10) * 90).rightJustified(4, '0') +
                      QByteArray::number(40 + (c / 10) * 60).rightJustified(4, '0') + "\"\r\n";
    for (int f = 1; f <= 3; ++f) card += "\"" + QByteArray(letters, char('a' + (c * 7 + f) % 26)) + "\"\r\n";
    Write(folder + QStringLiteral("/C%1.zcd").arg(c, 7, 10, QLatin1Char('0')), card);
  }
  return folder;
}

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The event loop run for `ms` milliseconds, waiting for events as a window does.
void Idle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

struct Held {
  qint64 longestMs = 0;
  double processorSeconds = 0;
  int lines = 0;  // Statistics: the display's lines after it
};

// Runs `gesture` from the event loop and the loop on for a second after it:
// the longest gap between the probe's ticks and the processor time (the
// process's, workers and all).
Held Measure(const std::function<void()>& gesture) {
  QApplication::processEvents();
  Held held;
  QElapsedTimer gap;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  QObject::connect(&probe, &QTimer::timeout, [&] { held.longestMs = std::max(held.longestMs, gap.restart()); });
  const double start = ProcessSeconds();
  gap.start();
  probe.start(5);
  QTimer::singleShot(20, gesture);
  Idle(1200);
  probe.stop();
  held.processorSeconds = ProcessSeconds() - start;
  return held;
}

// Statistics open on field "Name", function "Count": "=" pressed, with the
// window open a second after; then the window closed.
Held StatisticsCount() {
  Held held;
  QTimer::singleShot(0, [&held] {
    zv::statsForm* w = zv::statsForm::existing();
    if (!w) return;
    w->findChild<QComboBox*>(QStringLiteral("fieldCombo"))->setCurrentIndex(0);
    auto* functions = w->findChild<QComboBox*>(QStringLiteral("functionCombo"));
    functions->setCurrentIndex(functions->findText(QStringLiteral("Count")));
    auto* equals = w->findChild<QPushButton*>(QStringLiteral("equalsBut"));
    held = Measure([equals] { equals->click(); });
    held.lines = w->findChild<QPlainTextEdit*>(QStringLiteral("display"))->document()->blockCount();
    w->close();
  });
  zv::ShowStatistics();
  return held;
}

zv::GraphTable NameTable() {
  zv::GraphTable table = zv::CountFieldValues(1);
  zv::FindMaxCount(table);
  zv::SortGraphCategories(table, 1, false);
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zv::ScriptedPlatform platform;
  zv::setPlatform(&platform);
  QTemporaryDir tmp;
  zv::Form1* form = zv::Form1::instance();
  form->resize(1024, 768);
  form->show();
  for (const int letters : {10, 85000, 10, 85000}) {
    zv::M.setDbPath(Folder(tmp.path(), letters));
    form->LoadAllCards();
    form->waitForPictures();
    Idle(1000);
    const Held stats = StatisticsCount();
    const Held bar = Measure([] { zv::DrawGraph(NameTable(), zv::GraphChoice()); });
    zv::GraphChoice pieChoice;
    pieChoice.graphType = 3;
    const Held pie = Measure([pieChoice] { zv::DrawGraph(NameTable(), pieChoice); });
    const Held copy = Measure([] { zv::CopyGraph(); });
    std::printf("%5d letters, %d cards: held / processor time: Statistics Count %4lld ms / %.2f s (%d lines), bar graph %4lld ms / %.2f s, "
                "pie graph %4lld ms / %.2f s, Copy Graph %4lld ms / %.2f s\n",
                letters, zv::M.numCards(), stats.longestMs, stats.processorSeconds, stats.lines, bar.longestMs,
                bar.processorSeconds, pie.longestMs, pie.processorSeconds, copy.longestMs, copy.processorSeconds);
    std::fflush(stdout);
    platform.messages.clear();
  }
  zv::Form1::destroyInstance();
  zv::setPlatform(nullptr);
  return 0;
}
