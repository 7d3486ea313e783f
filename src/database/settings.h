#pragma once
// The settings file "zorvane.ini" and the program folder.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <utility>

#include "database/result.h"

namespace zv {

// The folder of the executable; ZORVANE_HOME overrides it.
QString ProgramFolder();
// "zorvane.ini" in the program folder when that folder can be written, else
// in the user's configuration folder.
QString IniFilePath();

// The largest settings file read or written. The program's own keys with
// their longest values (199 characters; the last database's path, a few
// thousand at most) come to about ten kilobytes, and a teacher's comments or
// keys of their own add little. A larger file was not made by this program nor
// by hand: it is neither read nor rewritten, so that a file planted in the
// program folder cannot make every read of a setting slow, and reading
// settings costs the same whatever lies there.
constexpr qint64 kMaxSettingsFileBytes = 64 * 1024;

// Only an ordinary file of at most kMaxSettingsFileBytes is read as the
// settings file. One larger, or a link to another place, is refused: every
// read gets its default and every write fails, leaving it as it is.
// CheckSettingsFile fails for such a file, saying so and naming it; it is ok
// for a usable file and for none. (Something that cannot be read at all, a
// folder say, gives defaults as a missing file does and fails each write.)
// Shows nothing: the caller decides how to tell it.
Result CheckSettingsFile(const QString& file);

// Reads one value: the default only when the file, section or key is missing
// (or refused: CheckSettingsFile); at most 199 characters.
// Sections and keys match without regard to case. Reads at most
// kMaxSettingsFileBytes.
QString ReadIni(const QString& file, const QString& section, const QString& key,
                const QString& defaultValue);
// Writes one value, creating file, section and key as needed. Fails (saying
// why) when the value cannot be stored, the file cannot be read, is refused
// (CheckSettingsFile) or would grow beyond kMaxSettingsFileBytes, or it
// cannot be replaced; the file is then left as it was.
Result WriteIni(const QString& file, const QString& section, const QString& key,
                const QString& value);

// Several values written in order, with the bytes the single writes in that order
// would give, in one replacement of the file: all or nothing. Fails (with a
// description) when an entry cannot be stored or the file cannot be replaced.
struct IniEntry {
  QString section;
  QString key;
  QString value;
};
Result WriteIniEntries(const QString& file, const QList<IniEntry>& entries);

// The settings with their readers' defaults. Every reader names its key here.
struct IniKey {
  const char* section;
  const char* key;
  const char* defaultValue;
  // The teacher options dialog reads some keys with a default of its own;
  // nullptr: the same default as every other reader.
  const char* teacherDefault = nullptr;
};


namespace ini {
// CheckSettingsFile on IniFilePath().
Result CheckFile();
// Reads a key of the table from IniFilePath() with the table's default.
QString Read(const IniKey& k);
// Reads with another default (some readers use their own).
QString Read(const IniKey& k, const QString& defaultValue);
// WriteIni on IniFilePath().
Result Write(const IniKey& k, const QString& value);
// WriteIniEntries on IniFilePath(): several keys in one replacement of the file.
Result WriteAll(const QList<std::pair<const IniKey*, QString>>& values);
// Reads with the default of the teacher options dialog.
QString ReadForTeacher(const IniKey& k);

// The built-in letter of the teacher options hot key.
inline constexpr char kBuiltInTeacherKey[] = "T";

// The teacher's hot-key letter from its stored text: one capital letter "A" to "Z",
// else the built-in letter (a teacher is never locked out by a hand-edited value).
QString TeacherKeyLetter(const QString& stored);

extern const IniKey LastDbPath;          // [Last DB] Path, ""
extern const IniKey DatabaseStatus;      // [Database] Status, "RW"
extern const IniKey ROStatus;            // [RO] Status, "RW"
extern const IniKey WorkingDirPath;      // [Working Dir] Path, "MyDocs" (present but empty: none)
extern const IniKey SaveDirPath;         // [Save Dir] Path, ""
extern const IniKey UpLevelStatus;       // [UpLevel] Status, "False"
extern const IniKey StartupState;        // [Startup] State, "False"
extern const IniKey RefreshVisible;      // [Refresh] Visible, ""
extern const IniKey CardsColour;         // [Cards] Colour, "0"
extern const IniKey BorderColour;        // [Border] Colour, "0"
extern const IniKey BackgroundColour;    // [Background] Colour, "&H8000000F"
extern const IniKey KeysValue;           // [Keys] Value, kBuiltInTeacherKey
extern const IniKey CaseSensStatus;      // [CaseSens] Status, "False"
extern const IniKey SoundStatus;         // [Sound] Status, "0"
extern const IniKey LockDBStatus;        // [LockDB] Status, "0"
extern const IniKey ClueStatus;          // [Clue] Status, "0"
extern const IniKey DeleteCardRandom;    // [DeleteCard] Random, "1"
extern const IniKey RemindStatus;        // [Remind] Status, "0"
extern const IniKey NotePadOpt1;         // [NotePad] Opt1, "False" (teacher options: "0")
extern const IniKey NotePadOpt2;         // as Opt1
extern const IniKey NotePadOpt3;         // as Opt1
extern const IniKey ReportOpt;           // [Report] Opt, "False" (teacher options: "0")
extern const IniKey PrinterName;         // [Printer] Name, "-1"
extern const IniKey PrinterDeviceName;   // [Printer] Device Name, ""
extern const IniKey ClipartBrowserpath;  // [Clipart] Browserpath, "Not specified"
}  // namespace ini

}  // namespace zv
