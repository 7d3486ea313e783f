// How long the main window is held, and how much processor time it takes,
// when a folder of 100 cards whose three fields hold 85,000 letters each (one
// letter repeated) is shown in the table view and grouped, against the same
// cards with 10-letter values. A 5 ms timer notes the longest gap between its
// ticks (the longest the window could not answer input). Run under xvfb-run
// for the real display; the argument sets the speed panel's slider for Group
// (1..9, 9 when none is given).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "arranging/arranging.h"
#include "arranging/frmspeed.h"
#include "arranging/groupform.h"
#include "database/module1.h"
#include "mainwindow/form1.h"
#include "platform/scripted_platform.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

// 100 cards, each value `letters` times one letter: 26 values in each field.
QString Folder(const QString& root, const char* name, int letters) {
  const QString folder = root + "/" + name;
  QDir().mkpath(folder);
  Write(folder + "/db-info.zdb",
        " 3 \r\n 1 \r\n\"none\"\r\n\"Name\"\r\n\"Abc\"\r\nFalse\r\n\"Colour\"\r\n\"Abc\"\r\nFalse\r\n"
        "\"Home\"\r\n\"Abc\"\r\nFalse\r\nRW\r\nVER=\"1.1.0\"\r\n");
  QImage own(159, 120, QImage::Format_RGB32);
  own.fill(Qt::green);
  for (int i = 0; i < 100; ++i) {
    const QString base = folder + QString("/C%1").arg(i, 7, 10, QLatin1Char('0'));
    QByteArray card = "\"" + QByteArray::number(10 + (i % 10) * 90).rightJustified(4, '0') +
                      QByteArray::number(40 + (i / 10) * 60).rightJustified(4, '0') + "\"\r\n";
    for (int f = 1; f <= 3; ++f) card += "\"" + QByteArray(letters, char('a' + (i * 7 + f) % 26)) + "\"\r\n";
    Write(base + ".zcd", card);
    own.save(base + ".bmp", "BMP");
  }
  return folder;
}

double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Runs `gesture` from the event loop and waits until `done` holds, noting the
// processor time, the time on the clock and the longest gap between ticks.
void Measure(QApplication& app, const char* what, const std::function<void()>& gesture,
             const std::function<bool()>& done) {
  qint64 longest = 0;
  QElapsedTimer gap;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  QObject::connect(&probe, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
  bool started = false;
  QTimer::singleShot(20, [&] {
    started = true;
    gesture();
  });
  const double cpu0 = ProcessorSeconds();
  QElapsedTimer wall;
  wall.start();
  gap.start();
  probe.start(5);
  while (!started || !done()) app.processEvents(QEventLoop::AllEvents, 50);
  // What the gesture left to paint.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) app.processEvents(QEventLoop::AllEvents, 50);
  probe.stop();
  std::printf("  %-34s %6.2f processor-s, %6.2f s on the clock, longest hold %5lld ms\n", what,
              ProcessorSeconds() - cpu0, wall.elapsed() / 1000.0, longest);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int speed = argc > 1 ? std::clamp(QByteArray(argv[1]).toInt(), 1, 9) : 9;
  zv::ScriptedPlatform platform;
  zv::setPlatform(&platform);
  QTemporaryDir tmp;
  const struct {
    const char* what;
    QString folder;
  } cases[] = {{"10-letter values", Folder(tmp.path(), "short", 10)},
               {"85,000-letter values", Folder(tmp.path(), "long", 85000)}};

  zv::Form1* form = zv::Form1::instance();
  form->resize(1024, 768);
  form->show();
  for (const auto& c : cases) {
    std::printf("%s (Group at speed %d):\n", c.what, speed);
    zv::M.setDbPath(c.folder);
    form->LoadAllCards();
    form->EnableDatabaseCommands();
    form->waitForPictures();
    auto* scroll = form->findChild<QScrollBar*>(QStringLiteral("gridScroll"));
    // The table view button: the folder read again, the table filled and painted.
    bool shown = false;
    Measure(app, "table view", [&] {
      form->btnTable_Click();
      shown = true;
    }, [&] { return shown; });
    // A page down at a time to the end.
    int v = 0;
    Measure(app, "table scrolled to its end", [&] {
      v = scroll->pageStep();
      scroll->setValue(v);
    }, [&] {
      if (v >= scroll->maximum()) return true;
      v += scroll->pageStep();
      scroll->setValue(v);
      return false;
    });
    bool back = false;
    Measure(app, "card view", [&] {
      form->btnCards_Click();
      back = true;
    }, [&] { return back; });
    // Group: Enter in its dialog, then the cards glide to their labels from
    // the places their files give (a reading keeps the places the cards of
    // the same names were shown at).
    for (int i = 1; i <= 100; ++i) form->board().move(i, 10 + (i - 1) % 10 * 90, 40 + (i - 1) / 10 * 60);
    bool grouped = false;
    QTimer enter;
    QObject::connect(&enter, &QTimer::timeout, [&] {
      zv::groupForm* d = zv::groupForm::existing();
      if (!d || !d->isVisible()) return;
      enter.stop();
      if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("ok_but"))) ok->click();
      QTimer::singleShot(0, [speed] {
        if (zv::FrmSpeed* s = zv::FrmSpeed::existing()) s->setSliderPosition(speed);
      });
    });
    Measure(app, "Group, Enter in its dialog", [&] {
      enter.start(10);
      zv::GroupCommand();
      grouped = true;
    }, [&] { return grouped; });
    form->ClearOverlays();
  }
  zv::Form1::destroyInstance();
  zv::setPlatform(nullptr);
  return 0;
}
