// What one read of a setting costs, whatever lies at the settings file's name:
// the program reads settings some seventeen times at start-up and again on
// its timers. A file of line ends only (the most lines for its size) just
// within the bound is read and split (the dearest file that is read: wanted
// a millisecond or two, some 1.5 ms here); one planted at 16 MB is not read
// at all (wanted: about what a missing file costs, some 10 us, not the
// seconds a whole read and split took).
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "database/settings.h"

namespace {

void BM_ReadASettingFromAFileOfLineEnds(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("zorvane.ini"));
  {
    QByteArray bytes("[Keys]\r\nValue=Q\r\n");
    bytes.append(qsizetype(state.range(0)) - bytes.size(), '\n');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
      state.SkipWithError("the settings file could not be written");
      return;
    }
  }
  const QString wanted = state.range(0) <= zv::kMaxSettingsFileBytes ? QStringLiteral("Q") : QStringLiteral("T");
  for (auto _ : state) {
    const QString value = zv::ReadIni(path, QStringLiteral("Keys"), QStringLiteral("Value"), QStringLiteral("T"));
    if (value != wanted) {
      state.SkipWithError("the setting read is not the one expected");
      break;
    }
    benchmark::DoNotOptimize(value.constData());
  }
}
BENCHMARK(BM_ReadASettingFromAFileOfLineEnds)
    ->Arg(zv::kMaxSettingsFileBytes)
    ->Arg(16 * 1024 * 1024)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
