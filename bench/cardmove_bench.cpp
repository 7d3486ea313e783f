// What a mouse move over a card costs, against the number of files in the
// database folder (a class folder may hold thousands of worksheets beside its
// cards). A move runs for every movement of the mouse over a card and looks
// for the card's sound: wanted the same few microseconds for 200 files as for
// 5,000, where listing the folder at each move took a fifth of a millisecond
// for 200 files and 13 milliseconds for 5,000 here. The look on the disc as it is now
// (what playing a sound, the card editor and a removal use) is measured
// beside it.
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "mainwindow/form1.h"

namespace {

// A folder of three cards without sounds (each with its picture) and
// `worksheets` other files, opened as the database.
bool MakeFolder(const QString& folder, int worksheets) {
  zv::M.setDbPath(folder);
  zv::M.setNumFields(2);
  for (int f = 1; f <= 2; ++f) {
    zv::M.setFieldName(f, QStringLiteral("Field%1").arg(f));
    zv::M.setFieldType(f, zv::FieldKind::Abc);
  }
  zv::M.setCardSize(1);
  if (!zv::SaveDbInfo()) return false;
  for (int i = 0; i < 3; ++i) {
    zv::M.setCardName(1, QStringLiteral("CARD%1").arg(i, 4, 10, QLatin1Char('0')));
    zv::M.setCardData(1, 0, QStringLiteral("0%1000100").arg(i + 1));
    std::array<QString, zv::kFieldSlots> values{};
    values[1] = QStringLiteral("card %1").arg(i);
    QImage picture(zv::kPictureWidth, zv::kPictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::green);
    if (!zv::SaveCardFile(1, values) || !zv::SaveCardPicture(1, picture)) return false;
  }
  for (int k = 0; k < worksheets; ++k) {
    QFile sheet(folder + QStringLiteral("/worksheet%1.txt").arg(k));
    if (!sheet.open(QIODevice::WriteOnly) || sheet.write("x") != 1) return false;
  }
  return true;
}

void BM_MouseMoveOverACardWithoutASound(benchmark::State& state) {
  QTemporaryDir tmp;
  if (!MakeFolder(tmp.path(), int(state.range(0)))) {
    state.SkipWithError("the folder could not be written");
    return;
  }
  zv::Form1* form = zv::Form1::instance();
  form->LoadAllCards();
  form->waitForPictures();
  if (zv::M.numCards() != 3) {
    state.SkipWithError("the cards were not loaded");
    return;
  }
  double x = 10;
  for (auto _ : state) {
    form->box_MouseMove(2, 0, 0, x, 10);
    x = x < 600 ? x + 15 : 10;
  }
}
BENCHMARK(BM_MouseMoveOverACardWithoutASound)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_FindCardSoundOnTheDisc(benchmark::State& state) {
  QTemporaryDir tmp;
  if (!MakeFolder(tmp.path(), int(state.range(0)))) {
    state.SkipWithError("the folder could not be written");
    return;
  }
  zv::M.setCardName(1, QStringLiteral("CARD0001"));
  for (auto _ : state) benchmark::DoNotOptimize(zv::FindCardSound(1).size());
}
BENCHMARK(BM_FindCardSoundOnTheDisc)->Arg(200)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
