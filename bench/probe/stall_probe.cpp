// How long the main window's thread is held while slow or hostile database
// folders are opened and refreshed: a 5 ms timer notes the longest gap between
// its ticks (the longest the window could not answer input) and the process's
// peak memory. Run under xvfb-run for the real display.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <cstdio>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "mainwindow/form1.h"
#include "platform/scripted_platform.h"
#include "support/bitmap_bytes.h"

namespace {

// Replaces the file's whole content with `bytes`, since a QFile opened WriteOnly is cut to nothing
// first.
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

// Card file text: eight quoted digits for the place, then the title, then "x". For i = 23 the
// place is 10 + 3 * 90 = 280 and 40 + 2 * 60 = 160, written "02800160".
QByteArray Card(int i, const QByteArray& title) {
  return "\"" + QByteArray::number(10 + (i % 10) * 90).rightJustified(4, '0') +
         QByteArray::number(40 + (i / 10) * 60).rightJustified(4, '0') + "\"\r\n\"" + title + "\"\r\n\"x\"\r\n";
}

// The information file for two fields; the FIFO case passes that pipe's path as `map` instead of
// "none".
void Info(const QString& folder, const QByteArray& map = "none") {
  Write(folder + "/db-info.zdb", " 2 \r\n 1 \r\n\"" + map + "\"\r\n\"Name\"\r\n\"Abc\"\r\nFalse\r\n\"Colour\"\r\n\"Abc\"\r\nFalse\r\nRW\r\nVER=\"1.1.0\"\r\n");
}

// 100 cards whose pictures are `picture`.
QString Folder(const QString& root, const char* name, const QByteArray& picture) {
  const QString folder = root + "/" + name;
  QDir().mkpath(folder);
  Info(folder);
  for (int i = 0; i < 100; ++i) {
    // The .zcd and .bmp of a card share this base: i = 7 gives C0000007.
    const QString base = folder + QString("/C%1").arg(i, 7, 10, QLatin1Char('0'));
    Write(base + ".zcd", Card(i, "Card " + QByteArray::number(i)));
    Write(base + ".bmp", picture);
  }
  return folder;
}

// Reads the line "VmHWM:   12345 kB" from the process's status and returns 12345, the peak
// resident size in kB; -1 when no such line is found.
long PeakKb() {
  QFile f("/proc/self/status");
  f.open(QIODevice::ReadOnly);
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zv::ScriptedPlatform platform;
  zv::setPlatform(&platform);
  QTemporaryDir tmp;
  const QString root = tmp.path();

  QImage big(5000, 5000, QImage::Format_RGB32);
  big.fill(Qt::blue);
  QByteArray png;
  {
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    big.save(&b, "PNG");
  }
  // Drops the decoded picture (5000 * 5000 * 4 bytes, 100 MB) so only the PNG bytes stay in memory
  // before the peak is reset.
  big = QImage();
  // A run-length bitmap claiming 4096 x 4096 pixels in 69 bytes.
  const QByteArray crafted = zvtest::Bmp(4096, 4096, 8, 1, zvtest::Le32(0) + zvtest::Le32(0xffffff),
                                         QByteArray::fromHex("ff01ff01ff0100"), 2);

  struct Case {
    const char* what;
    QString folder;
  };
  QList<Case> cases;
  {
    QImage own(159, 120, QImage::Format_RGB32);
    own.fill(Qt::green);
    QByteArray bmp;
    QBuffer b(&bmp);
    b.open(QIODevice::WriteOnly);
    own.save(&b, "BMP");
    // Runs first, so the window's and library's first-use costs fall on it and not on the hostile
    // cases.
    cases.append({"100 ordinary cards (first: warm-up)", Folder(root, "plain", bmp)});
    // The same cards, each with a name (the title its image shows) of 200,000 letters.
    const QString names = Folder(root, "names", bmp);
    QByteArray name;
    for (int k = 0; k < 200000; ++k) name += char('a' + k % 26);
    // Rewrites the card files that Folder just made, keeping their pictures, so only the titles
    // differ from the plain case.
    for (int i = 0; i < 100; ++i) Write(names + QString("/C%1.zcd").arg(i, 7, 10, QLatin1Char('0')), Card(i, name));
    cases.append({"100 cards, 200,000-letter names", names});
  }
  cases.append({"100 pictures of 5000 x 5000", Folder(root, "big", png)});
  cases.append({"100 crafted 69-byte bitmaps", Folder(root, "crafted", crafted)});
  {
    const QString f = Folder(root, "title", QByteArray());
    // Folder with an empty picture writes empty .bmp files; removing them leaves cards without
    // pictures.
    for (int i = 0; i < 100; ++i) QFile::remove(f + QString("/C%1.bmp").arg(i, 7, 10, QLatin1Char('0')));
    // 10 << 20 is 10,485,760 letters in the title of card C0000000.
    Write(f + "/C0000000.zcd", Card(0, QByteArray(10 << 20, 'A')));
    cases.append({"a card file with a 10 MB title", f});
  }
  {
    const QString f = Folder(root, "info", QByteArray());
    QByteArray info = " 2 \r\n 1 \r\n\"none\"\r\n";
    // A valid start of the information file followed by 52,428,800 bytes of 'x'.
    info += QByteArray(50 << 20, 'x');
    Write(f + "/db-info.zdb", info);
    cases.append({"a 50 MB information file", f});
  }
  {
    const QString f = Folder(root, "fifo", QByteArray());
    ::mkfifo(QFile::encodeName(f + "/map.bmp").constData(), 0600);
    // No process in this program ever writes to the pipe named as the map.
    Info(f, QFile::encodeName(f + "/map.bmp"));
    cases.append({"a FIFO as the map picture", f});
  }

  // The peak from here on (the folders' own making is not the program's).
  Write("/proc/self/clear_refs", "5");
  zv::Form1* form = zv::Form1::instance();
  form->resize(1024, 768);
  form->show();
  // The one window is reused across the cases in order, each case loading its folder over the
  // last.
  for (const Case& c : cases) {
    zv::M.setDbPath(c.folder);
    qint64 longest = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      longest = std::max(longest, gap.restart());
    });
    // Another pupil changes one card every second.
    int n = 0;
    QTimer pupil;
    // Over the 8 s run n reaches about 8, so files C0000002 to C0000009 are rewritten with titles
    // "changed 1" onward.
    QObject::connect(&pupil, &QTimer::timeout, [&] {
      ++n;
      Write(c.folder + QString("/C%1.zcd").arg(n % 100 + 1, 7, 10, QLatin1Char('0')), Card(n, "changed " + QByteArray::number(n)));
    });
    QElapsedTimer open;
    open.start();
    form->LoadAllCards();  // the open itself
    // The open is timed on its own, before the probe starts, so its length is not counted as a
    // hold.
    const qint64 openMs = open.elapsed();
    form->SetAutoRefresh("On");
    // Restarted here so the first gap counts from the probe's start, not from before the open.
    gap.restart();
    probe.start(5);
    pupil.start(1000);
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < 8000) app.processEvents(QEventLoop::AllEvents, 50);
    probe.stop();
    pupil.stop();
    form->SetAutoRefresh("Off");
    // Lets pictures still being made finish, so the card count printed is final and the next case
    // starts with none pending.
    form->waitForPictures();
    std::printf("%-32s open %5lld ms, then longest hold %4lld ms over 8 s with refresh on, peak memory %ld MB, %d cards, %lld messages\n",
                c.what, openMs, longest, PeakKb() / 1024, zv::M.numCards(), static_cast<long long>(platform.messages.size()));
    // Cleared so each case reports only the messages it raised.
    platform.messages.clear();
  }
  zv::Form1::destroyInstance();
  zv::setPlatform(nullptr);
  return 0;
}
