// How long a reload of a 100-card folder takes, against only reading the same
// files' bytes. A reload runs every 2 seconds while "Refresh Database" is on.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>

#include "board/windowstate.h"
#include "database/dbfiles.h"
#include "database/dbfolder.h"
#include "database/module1.h"
#include "database/teachersettings.h"
#include "mainwindow/cardimage.h"
#include "mainwindow/cardpictures.h"
#include "mainwindow/form1.h"
#include "mainwindow/thumbnails.h"
#include "platform/scripted_platform.h"

namespace {

QString g_folder;
// The same cards, with names (field 1, the title each card shows) of a given length.
QMap<int, QString> g_namedFolders;

// A name of `letters` letters for card i.
QString Named(int i, int letters) {
  QString name = QStringLiteral("Card %1 ").arg(i);
  name.reserve(letters);
  while (name.size() < letters) name.append(QLatin1Char(char('a' + name.size() % 26)));
  return name.left(letters);
}

// The folder of 100 cards, whose names have `nameLetters` letters when that
// is not 0; the first file that could not be written says why.
zv::Result MakeFolder(const QString& folder, int nameLetters = 0) {
  zv::M.setDbPath(folder);
  zv::M.setNumFields(4);
  for (int f = 1; f <= 4; ++f) {
    zv::M.setFieldName(f, QStringLiteral("Field%1").arg(f));
    zv::M.setFieldType(f, zv::FieldKind::Abc);
  }
  zv::M.setCardSize(1);
  if (zv::Result saved = zv::SaveDbInfo(); !saved) return saved;
  for (int i = 0; i < 100; ++i) {
    zv::M.setCardName(1, QStringLiteral("CARD%1").arg(i, 4, 10, QLatin1Char('0')));
    zv::M.setCardData(1, 0, QStringLiteral("%1%2").arg(10 + (i % 10) * 90, 4, 10, QLatin1Char('0')).arg(40 + (i / 10) * 70, 4, 10, QLatin1Char('0')));
    std::array<QString, zv::kFieldSlots> values{};
    for (int f = 1; f <= 4; ++f) values[f] = QStringLiteral("value %1 of card %2").arg(f).arg(i);
    if (nameLetters > 0) values[1] = Named(i, nameLetters);
    if (zv::Result saved = zv::SaveCardFile(1, values); !saved) return saved;
    QImage pic(zv::kPictureWidth, zv::kPictureHeight, QImage::Format_RGB32);
    pic.fill(QColor::fromHsv((i * 37) % 360, 160, 230));
    if (zv::Result saved = zv::SaveCardPicture(1, pic); !saved) return saved;
  }
  zv::ResetModule1();
  zv::ResetWindowState();
  return zv::Result::Ok();
}

void BM_LoadAllCards(benchmark::State& state) {
  zv::Form1* form = zv::Form1::instance();
  form->resize(1024, 768);
  zv::M.setDbPath(g_folder);
  for (auto _ : state) {
    form->LoadAllCards();
    form->waitForPictures();
    benchmark::DoNotOptimize(zv::M.numCards());
  }
  if (zv::M.numCards() != 100) state.SkipWithError("not every card was loaded");
}
BENCHMARK(BM_LoadAllCards)->Unit(benchmark::kMillisecond);

// A load where no card looks as it did: the title colour changes between
// two blacks at every load, so every picture is decoded and every card drawn
// again, and the cards show no images before it (as when a database is first
// opened).
void BM_LoadAllCardsEveryCardDrawn(benchmark::State& state) {
  zv::Form1* form = zv::Form1::instance();
  form->resize(1024, 768);
  zv::M.setDbPath(g_folder);
  bool other = false;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 1; i < zv::kCardSlots; ++i)
      form->findChild<zv::CardImage*>(QStringLiteral("box%1").arg(i))->setPicture(QImage());
    state.ResumeTiming();
    zv::teacherSettings().setColText(other ? QStringLiteral("1") : QStringLiteral("0"));
    other = !other;
    form->LoadAllCards();
    form->waitForPictures();
    benchmark::DoNotOptimize(zv::M.numCards());
  }
  zv::teacherSettings().setColText(QStringLiteral("0"));
  if (zv::M.numCards() != 100) state.SkipWithError("not every card was loaded");
}
BENCHMARK(BM_LoadAllCardsEveryCardDrawn)->Unit(benchmark::kMillisecond);

// Opening a folder of 100 cards whose names are state.range(0) letters long:
// the cards' tables and images are cleared as when a database is opened,
// and every card is read and drawn. A card's image shows a dozen letters of
// its name, however long the name is.
void BM_OpenFolderWithNamesOfLength(benchmark::State& state) {
  zv::Form1* form = zv::Form1::instance();
  form->resize(1024, 768);
  const QString folder = g_namedFolders.value(int(state.range(0)));
  for (auto _ : state) {
    form->ClearDatabase();
    form->ClearAllCards();
    zv::M.setDbPath(folder);
    form->LoadAllCards();
    form->waitForPictures();
    benchmark::DoNotOptimize(zv::M.numCards());
  }
  if (zv::M.numCards() != 100 || zv::M.cardData(1, 1).size() != state.range(0))
    state.SkipWithError("not every card was loaded whole");
}
BENCHMARK(BM_OpenFolderWithNamesOfLength)->Arg(16)->Arg(200000)->Unit(benchmark::kMillisecond);

// The workers' part of a first opening on one thread: each card's picture
// file read and its card image drawn with its title.
void BM_DrawCardImages(benchmark::State& state) {
  zv::ThumbnailLook look;
  look.size = QSize(80, 60);
  look.rise = zv::TitleRise();
  QStringList pictures, titles;
  for (int i = 0; i < 100; ++i) {
    pictures << g_folder + QStringLiteral("/CARD%1.bmp").arg(i, 4, 10, QLatin1Char('0'));
    titles << QStringLiteral("value 1 of card %1").arg(i);
  }
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      QByteArray bytes;
      zv::FileStamp stamp;
      qint64 at = 0;
      bool decoded = false;
      if (zv::CardPictureLoader::ReadUndecoded(pictures[i], &bytes, &stamp, &at))
        benchmark::DoNotOptimize(
            zv::ComposeCardThumbnailFromBytes(bytes, titles[i], look, zv::ThumbnailCanvas(look), &decoded));
    }
  }
}
BENCHMARK(BM_DrawCardImages)->Unit(benchmark::kMillisecond);

void BM_ReadFileBytes(benchmark::State& state) {
  const QStringList files = QDir(g_folder).entryList(QDir::Files);
  for (auto _ : state) {
    qint64 total = 0;
    for (const QString& name : files) {
      QFile f(g_folder + QLatin1Char('/') + name);
      if (f.open(QIODevice::ReadOnly)) total += f.readAll().size();
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

// The folder's part of a load alone: the listing, the information file, every
// card file read into the tables and the stamps (no picture, no drawing).
void BM_DbFolderLoad(benchmark::State& state) {
  zv::M.setDbPath(g_folder);
  zv::DbFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(folder.load().cardFilesListed);
  if (zv::M.numCards() != 100) state.SkipWithError("not every card was loaded");
}
BENCHMARK(BM_DbFolderLoad)->Unit(benchmark::kMillisecond);

// The folder's part of a refresh tick while nothing in it changed.
void BM_DbFolderRefreshUnchanged(benchmark::State& state) {
  zv::M.setDbPath(g_folder);
  zv::DbFolder folder;
  folder.load();
  for (auto _ : state) benchmark::DoNotOptimize(folder.refresh().reloadNeeded);
  if (zv::M.numCards() != 100) state.SkipWithError("not every card was loaded");
}
BENCHMARK(BM_DbFolderRefreshUnchanged)->Unit(benchmark::kMicrosecond);

// A refresh tick while nothing in the folder changed.
void BM_RefreshTickUnchanged(benchmark::State& state) {
  zv::Form1* form = zv::Form1::instance();
  zv::M.setDbPath(g_folder);
  form->SetAutoRefresh(QStringLiteral("On"));
  form->waitForPictures();
  for (auto _ : state) form->refreshTimer_Timer();
  form->SetAutoRefresh(QStringLiteral("Off"));
  if (zv::M.numCards() != 100) state.SkipWithError("not every card was loaded");
}
BENCHMARK(BM_RefreshTickUnchanged)->Unit(benchmark::kMicrosecond);

// A refresh tick after another program rewrote one card file.
void BM_RefreshTickOneCardChanged(benchmark::State& state) {
  zv::Form1* form = zv::Form1::instance();
  zv::M.setDbPath(g_folder);
  form->SetAutoRefresh(QStringLiteral("On"));
  form->waitForPictures();
  const QString file = g_folder + QStringLiteral("/CARD0042.zcd");
  QFile in(file);
  in.open(QIODevice::ReadOnly);
  const QByteArray original = in.readAll();
  in.close();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QByteArray bytes = original;
    bytes.replace("value 1", QByteArray::number(++round % 2 ? 1000000 + round : 2000000 + round));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.close();
    state.ResumeTiming();
    form->refreshTimer_Timer();
  }
  form->SetAutoRefresh(QStringLiteral("Off"));
  if (zv::M.cardData(43, 1).startsWith(QStringLiteral("value")))  // CARD0042 is card 43
    state.SkipWithError("the changed card was not reloaded");
}
BENCHMARK(BM_RefreshTickOneCardChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // On the real display when there is one (under xvfb-run too); offscreen otherwise.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zv::ScriptedPlatform platform;
  zv::setPlatform(&platform);
  QTemporaryDir tmp;
  g_folder = tmp.path() + QStringLiteral("/cards");
  QDir().mkpath(g_folder);
  if (const zv::Result made = MakeFolder(g_folder); !made) {
    std::fprintf(stderr, "The sample folder could not be written: %s\n", qPrintable(made.message));
    return 1;
  }
  for (const int letters : {16, 200000}) {
    const QString named = tmp.path() + QStringLiteral("/named%1").arg(letters);
    QDir().mkpath(named);
    if (const zv::Result made = MakeFolder(named, letters); !made) {
      std::fprintf(stderr, "The sample folder could not be written: %s\n", qPrintable(made.message));
      return 1;
    }
    g_namedFolders.insert(letters, named);
  }
  // A class's folder was written before the day's loads: files written within
  // the last two seconds have their content compared at each tick.
  QThread::sleep(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zv::Form1::destroyInstance();
  zv::setPlatform(nullptr);
  return platform.messages.isEmpty() ? 0 : 1;
}
