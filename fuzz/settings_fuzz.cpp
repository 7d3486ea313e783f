// The settings file "zorvane.ini": any bytes, as a hand or a planted file may
// leave it, read and then written through ReadIni and WriteIni. Whatever the
// file holds:
//   - a read gives at most 199 characters, the same for the section and key
//     in other capitals, and changes nothing;
//   - a write that succeeds reads back what was written (its first 199
//     characters), leaves every other setting reading as it did, and leaves
//     a file the program would read again;
//   - a write that fails says why and leaves the file byte for byte as it was;
//   - the same file made larger than the bound (kMaxSettingsFileBytes) gives
//     every reader its default, and every write fails, the file unchanged.
// A breach aborts, saying which.
//
//   build-fuzz/fuzz/zorvane_settings_fuzz corpus/settings -timeout=1 -max_len=4096
//
// The settings read are the program's own keys and the sections and keys
// the file names (found by a scan of its lines). The writes are: the last
// line's text as the value of one of the program's keys and of the last key
// the file names, and a section, key and value taken whole from the file's
// first three lines.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "database/settings.h"
#include "database/textutil.h"
#include "fuzz_support.h"

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "settings_fuzz: %s\n", what);
  std::abort();
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes) {
  QFile::remove(path);
  QFile f(path);
  Check(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), "the input could not be written");
}

// The same name with its ASCII letters in the other case.
QString OtherCase(const QString& s) {
  QString out = s;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') c = QChar(char16_t(u - 32));
    else if (u >= u'A' && u <= u'Z') c = QChar(char16_t(u + 32));
  }
  return out;
}

// The file's lines (as it is read: Windows-1252), without their line ends.
QList<QString> Lines(const QByteArray& bytes) {
  QList<QString> lines;
  for (QString line : zv::FromCp1252(bytes).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    lines.append(line);
  }
  return lines;
}

using Name = std::pair<QString, QString>;  // section, key

// The program's own settings and the sections and keys the file names (a key
// under the last "[...]" line before it), at most 12 of the file's.
QList<Name> Names(const QList<QString>& lines) {
  QList<Name> names;
  for (const zv::IniKey* k :
       {&zv::ini::LastDbPath, &zv::ini::DatabaseStatus, &zv::ini::WorkingDirPath, &zv::ini::BackgroundColour,
        &zv::ini::KeysValue, &zv::ini::NotePadOpt1, &zv::ini::NotePadOpt2, &zv::ini::PrinterDeviceName})
    names.append({QString::fromLatin1(k->section), QString::fromLatin1(k->key)});
  QString section;
  int found = 0;
  for (const QString& line : lines) {
    if (found >= 12) break;
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
      const int close = t.indexOf(QLatin1Char(']'));
      section = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || section.isEmpty()) continue;
    names.append({section, line.left(eq).trimmed()});
    ++found;
  }
  return names;
}

const QString kDefault = QStringLiteral("\u0001default");

QString Read(const QString& file, const Name& n) { return zv::ReadIni(file, n.first, n.second, kDefault); }

QList<QString> ReadAll(const QString& file, const QList<Name>& names) {
  QList<QString> values;
  for (const Name& n : names) values.append(Read(file, n));
  return values;
}

bool SameName(const Name& a, const Name& b) {
  return a.first.compare(b.first, Qt::CaseInsensitive) == 0 && a.second.compare(b.second, Qt::CaseInsensitive) == 0;
}

void CheckWrite(const QString& file, const QList<Name>& names, const Name& n, const QString& value) {
  const QByteArray before = Bytes(file);
  const QList<QString> valuesBefore = ReadAll(file, names);
  const zv::Result written = zv::WriteIni(file, n.first, n.second, value);
  if (!written) {
    Check(!written.message.isEmpty(), "a write failed without saying why");
    Check(Bytes(file) == before, "a write that failed changed the file");
    return;
  }
  Check(Bytes(file).size() <= zv::kMaxSettingsFileBytes, "a write left a file too large to be read");
  Check(Read(file, n) == value.left(199), "a value written does not read back as written");
  const QList<QString> valuesAfter = ReadAll(file, names);
  for (qsizetype i = 0; i < names.size(); ++i)
    if (!SameName(names[i], n)) Check(valuesAfter[i] == valuesBefore[i], "a write changed another setting");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::EnsureQuietApplication();
  const QString file = zv::fuzz::ScratchFolder() + QStringLiteral("/zorvane.ini");
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  const QList<QString> lines = Lines(input);
  const QList<Name> names = Names(lines);

  // Reads.
  Put(file, input);
  const bool small = input.size() <= zv::kMaxSettingsFileBytes;
  Check(bool(zv::CheckSettingsFile(file)) == small, "the check of the file's size is wrong");
  for (const Name& n : names) {
    const QString v = Read(file, n);
    Check(v.size() <= 199, "a value read is longer than 199 characters");
    Check(Read(file, {OtherCase(n.first), OtherCase(n.second)}) == v, "other capitals read another value");
    if (!small) Check(v == kDefault, "a file over the bound was read");
  }
  Check(Bytes(file) == input, "a read changed the file");

  // Writes.
  const QString last = lines.last().left(300);
  CheckWrite(file, names, names[int(size % 8)], last);
  if (names.size() > 8) CheckWrite(file, names, names.last(), last);
  if (lines.size() >= 3) CheckWrite(file, names, {lines[0], lines[1]}, lines[2]);

  // The same file past the bound: nothing of it is read or replaced.
  QByteArray large = input;
  if (large.size() <= zv::kMaxSettingsFileBytes)
    large.append(qsizetype(zv::kMaxSettingsFileBytes + 1 - large.size()), '\n');
  Put(file, large);
  Check(!zv::CheckSettingsFile(file), "a file over the bound counts as usable");
  for (const Name& n : names) Check(Read(file, n) == kDefault, "a file over the bound was read");
  Check(!zv::WriteIni(file, names[0].first, names[0].second, QStringLiteral("1")), "a file over the bound was rewritten");
  Check(Bytes(file) == large, "a file over the bound was changed");
  return 0;
}
