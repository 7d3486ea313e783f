#include "database/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "database/safefile.h"
#include "database/textutil.h"

namespace zv {

// ---------------------------------------------------------------- folders

QString ProgramFolder() {
  const QString home = qEnvironmentVariable("ZORVANE_HOME");
  if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

QString IniFilePath() {
  static const QString kName = QStringLiteral("zorvane.ini");
  const QString folder = ProgramFolder();
  const QFileInfo fi(folder);
  if (fi.isDir() && fi.isWritable()) return folder + QLatin1Char('/') + kName;
  QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  if (config.isEmpty()) config = QDir::homePath();
  return config + QLatin1Char('/') + kName;
}

// ---------------------------------------------------------------- the file

namespace {

constexpr int kMaxValueLength = 199;

// One line of the file without its line end.
QString Bare(const QString& line) { return line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line; }

// The name of a section line ("[name]"), or a null text for other lines.
QString SectionName(const QString& line) {
  const QString t = Bare(line).trimmed();
  if (!t.startsWith(QLatin1Char('['))) return QString();
  int close = t.indexOf(QLatin1Char(']'));
  if (close < 0) close = t.size();
  QString name = t.mid(1, close - 1).trimmed();
  if (name.isNull()) name = QStringLiteral("");
  return name;
}

// Splits a "key=value" line; false for blank lines, comments and lines without "=".
bool KeyLine(const QString& line, QString* key, QString* value) {
  const QString t = Bare(line);
  const QString trimmed = t.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) return false;
  const int eq = t.indexOf(QLatin1Char('='));
  if (eq < 0) return false;
  if (key) *key = t.left(eq).trimmed();
  if (value) *value = t.mid(eq + 1).trimmed();
  return true;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The file's lines, each without "\n" (a "\r" before it stays on the line). The
// last element is what follows the last "\n": empty for a file that ends in a line end.
QStringList SplitLines(const QByteArray& bytes) { return FromCp1252(bytes).split(QLatin1Char('\n')); }

bool HasLineBreak(const QString& s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); }

// Why the settings file cannot be used, as the pupil or teacher is told it.
QString UnusableMessage(FileRead kind, const QString& file) {
  const QString shown = QDir::toNativeSeparators(file);
  QString what;
  switch (kind) {
    case FileRead::TooBig:
      what = QStringLiteral("The settings file \"%1\" is far too large to be Zorvane's").arg(shown);
      break;
    case FileRead::Link:
      what = QStringLiteral("The settings file \"%1\" is a link to another place, not a file of its own").arg(shown);
      break;
    case FileRead::NotAFile:
      what = QStringLiteral("The settings file \"%1\" is not an ordinary file").arg(shown);
      break;
    default: what = QStringLiteral("The settings file \"%1\" cannot be read").arg(shown); break;
  }
  return what + QStringLiteral(", so it is not used and is left as it is: Zorvane uses its built-in settings, "
                               "and settings changed now are not stored.");
}

// The settings file's bytes, read only when it is an ordinary file of at most
// kMaxSettingsFileBytes (nothing is read of a larger one, a link or a FIFO);
// *kind tells what the read met (Missing when there is no file).
FileRead ReadSettingsBytes(const QString& file, QByteArray* bytes) {
  FileRead kind = FileRead::Ok;
  (void)ReadRegularFile(file, kMaxSettingsFileBytes, bytes, nullptr, &kind);
  return kind;
}

}  // namespace

Result CheckSettingsFile(const QString& file) {
  const FileRead kind = ReadSettingsBytes(file, nullptr);
  if (kind != FileRead::TooBig && kind != FileRead::Link) return Result::Ok();
  return Result::Failed(UnusableMessage(kind, file));
}

QString ReadIni(const QString& file, const QString& section, const QString& key,
                const QString& defaultValue) {
  QByteArray bytes;
  if (ReadSettingsBytes(file, &bytes) == FileRead::Ok) {
    bool inSection = false;
    for (const QString& line : SplitLines(bytes)) {
      const QString name = SectionName(line);
      if (!name.isNull()) {
        if (inSection) break;  // the first section of that name holds the key
        inSection = SameName(name, section);
        continue;
      }
      if (!inSection) continue;
      QString k, v;
      if (!KeyLine(line, &k, &v) || !SameName(k, key)) continue;
      // Like the system's profile functions: a value in matching quotes loses them.
      if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
          v.back() == v.front())
        v = v.mid(1, v.size() - 2);
      if (v.isNull()) v = QStringLiteral("");
      return v.left(kMaxValueLength);
    }
  }
  return defaultValue.left(kMaxValueLength);
}

namespace {

// Whether a write would write another entry than the one asked for, or one a
// read finds under another name: a line break, a "]" in a section or "=" in a
// key, blanks around a section or key (a read takes them off), a key that
// begins as a comment (";") or a section line ("[") does.
bool BadEntry(const QString& section, const QString& key, const QString& value) {
  if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) return true;
  if (section != section.trimmed() || key != key.trimmed()) return true;
  if (key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('['))) return true;
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return true;
  return section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('='));
}

// A value as it is written: one with blanks at either end, or in a pair of
// matching quotes, goes in double quotes, which a read takes off again, so
// that it reads back as it was.
QString StoredValue(const QString& value) {
  const bool inQuotes = value.size() >= 2 &&
                        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                        value.back() == value.front();
  if (!inQuotes && value == value.trimmed()) return value;
  return QLatin1Char('"') + value + QLatin1Char('"');
}

// The file's lines ready for changes: every line has its line end; the last
// element is the empty rest after it.
QStringList LinesForWriting(const QByteArray& bytes) {
  QStringList lines = SplitLines(bytes);
  if (!lines.last().isEmpty()) {
    if (!lines.last().endsWith(QLatin1Char('\r'))) lines.last() += QLatin1Char('\r');
    lines.append(QString());
  }
  return lines;
}

void PutEntry(QStringList& lines, const QString& section, const QString& key, const QString& value) {
  const int end = int(lines.size()) - 1;  // index of the empty rest
  const QString newLine = key + QLatin1Char('=') + StoredValue(value) + QLatin1Char('\r');

  int sectionAt = -1;
  for (int i = 0; i < end; ++i) {
    const QString name = SectionName(lines[i]);
    if (!name.isNull() && SameName(name, section)) {
      sectionAt = i;
      break;
    }
  }
  if (sectionAt < 0) {
    lines.insert(end, QLatin1Char('[') + section + QLatin1Char(']') + QLatin1Char('\r'));
    lines.insert(end + 1, newLine);
    return;
  }
  int sectionEnd = end;
  for (int i = sectionAt + 1; i < end; ++i)
    if (!SectionName(lines[i]).isNull()) {
      sectionEnd = i;
      break;
    }
  int lastFilled = sectionAt;
  for (int i = sectionAt + 1; i < sectionEnd; ++i) {
    QString k;
    if (KeyLine(lines[i], &k, nullptr) && SameName(k, key)) {
      lines[i] = newLine;
      return;
    }
    if (!Bare(lines[i]).trimmed().isEmpty()) lastFilled = i;
  }
  lines.insert(lastFilled + 1, newLine);
}

}  // namespace

Result WriteIni(const QString& file, const QString& section, const QString& key, const QString& value) {
  return WriteIniEntries(file, {{section, key, value}});
}

Result WriteIniEntries(const QString& file, const QList<IniEntry>& entries) {
  for (const IniEntry& e : entries)
    if (BadEntry(e.section, e.key, e.value))
      return Result::Failed(QStringLiteral("The setting [%1] %2 cannot be stored.").arg(e.section, e.key));
  QByteArray bytes;
  // A file that is not used is not replaced either (a missing one is made).
  if (const FileRead kind = ReadSettingsBytes(file, &bytes); kind != FileRead::Ok && kind != FileRead::Missing)
    return Result::Failed(UnusableMessage(kind, file));
  QStringList lines = LinesForWriting(bytes);
  for (const IniEntry& e : entries) PutEntry(lines, e.section, e.key, e.value);
  const QByteArray written = ToCp1252(lines.join(QLatin1Char('\n')));
  // What would not be read back is not written.
  if (written.size() > kMaxSettingsFileBytes)
    return Result::Failed(QStringLiteral("The settings file \"%1\" would grow too large with this setting, so it "
                                         "was not stored and the file is left as it is.")
                              .arg(QDir::toNativeSeparators(file)));
  return WriteFileWhole(file, written);
}

// ---------------------------------------------------------------- the table

namespace ini {

Result CheckFile() { return CheckSettingsFile(IniFilePath()); }

QString Read(const IniKey& k) { return Read(k, QString::fromLatin1(k.defaultValue)); }

QString Read(const IniKey& k, const QString& defaultValue) {
  return ReadIni(IniFilePath(), QString::fromLatin1(k.section), QString::fromLatin1(k.key), defaultValue);
}

QString ReadForTeacher(const IniKey& k) {
  return Read(k, QString::fromLatin1(k.teacherDefault ? k.teacherDefault : k.defaultValue));
}

Result Write(const IniKey& k, const QString& value) {
  const QString file = IniFilePath();
  QDir().mkpath(QFileInfo(file).absolutePath());
  return WriteIni(file, QString::fromLatin1(k.section), QString::fromLatin1(k.key), value);
}

Result WriteAll(const QList<std::pair<const IniKey*, QString>>& values) {
  const QString file = IniFilePath();
  QDir().mkpath(QFileInfo(file).absolutePath());
  QList<IniEntry> entries;
  for (const auto& [k, v] : values)
    entries.append({QString::fromLatin1(k->section), QString::fromLatin1(k->key), v});
  return WriteIniEntries(file, entries);
}

QString TeacherKeyLetter(const QString& stored) {
  if (stored.size() == 1 && stored[0] >= QLatin1Char('A') && stored[0] <= QLatin1Char('Z')) return stored;
  return QString::fromLatin1(kBuiltInTeacherKey);
}

const IniKey LastDbPath{"Last DB", "Path", ""};
const IniKey DatabaseStatus{"Database", "Status", "RW"};
const IniKey ROStatus{"RO", "Status", "RW"};
// A fresh install has no working folder set: new databases go to the user's
// Documents folder, as the teacher options offer by default.
const IniKey WorkingDirPath{"Working Dir", "Path", "MyDocs"};
const IniKey SaveDirPath{"Save Dir", "Path", ""};
const IniKey UpLevelStatus{"UpLevel", "Status", "False"};
const IniKey StartupState{"Startup", "State", "False"};
const IniKey RefreshVisible{"Refresh", "Visible", ""};
const IniKey CardsColour{"Cards", "Colour", "0"};
const IniKey BorderColour{"Border", "Colour", "0"};
const IniKey BackgroundColour{"Background", "Colour", "&H8000000F"};
const IniKey KeysValue{"Keys", "Value", kBuiltInTeacherKey};
const IniKey CaseSensStatus{"CaseSens", "Status", "False"};
const IniKey SoundStatus{"Sound", "Status", "0"};
const IniKey LockDBStatus{"LockDB", "Status", "0"};
const IniKey ClueStatus{"Clue", "Status", "0"};
const IniKey DeleteCardRandom{"DeleteCard", "Random", "1"};
const IniKey RemindStatus{"Remind", "Status", "0"};
const IniKey NotePadOpt1{"NotePad", "Opt1", "False", "0"};
const IniKey NotePadOpt2{"NotePad", "Opt2", "False", "0"};
const IniKey NotePadOpt3{"NotePad", "Opt3", "False", "0"};
const IniKey ReportOpt{"Report", "Opt", "False", "0"};
const IniKey PrinterName{"Printer", "Name", "-1"};
const IniKey PrinterDeviceName{"Printer", "Device Name", ""};
const IniKey ClipartBrowserpath{"Clipart", "Browserpath", "Not specified"};

}  // namespace ini

}  // namespace zv
