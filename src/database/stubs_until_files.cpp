// Placeholder bodies so the program links while the file formats are written.
#include <QDir>
#include <QStandardPaths>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/settings.h"
#include "database/textutil.h"

namespace zv {
// Decodes the whole byte array at once into text_, through FromCp1252 below, which reads each byte
// as the Latin-1 character of the same value.
ItemReader::ItemReader(const QByteArray& bytes) : text_(FromCp1252(bytes)) {}
// Reports no item every time and leaves the string it is given untouched, so a loop that reads
// until this fails stops before taking any item.
bool ItemReader::ReadItem(QString&) { return false; }
bool ItemReader::atEnd() const { return true; }
void SaveDbInfo() {}
// Answers success without reading anything, whatever flag it is given.
bool LoadDbInfo(bool) { return true; }
void ReadDbVersion() {}
QString DbInfoPath() { return {}; }
QString CardFilePath(int, const QString&) { return {}; }
bool SaveCardFile(int) { return false; }
void LoadCardFile(int) {}
bool SaveCardPicture(int) { return false; }
bool LoadCardPicture(int, bool, QString*) { return false; }
void DeleteAnswersFile() {}
QChar PathSep() { return QLatin1Char('/'); }
// Returns the path unchanged, and so does GetFileName: GetFileName("a/b.txt") gives "a/b.txt", not
// "b.txt".
QString FixPath(const QString& p) { return p; }
QString GetFileName(const QString& p) { return p; }
// Adds a '/' with no check for one already there: JoinPath("a/", "b") gives "a//b".
QString JoinPath(const QString& f, const QString& n) { return f + QLatin1Char('/') + n; }
// QString::toLatin1 writes '?' for each character above U+00FF.
QByteArray ToCp1252(const QString& t) { return t.toLatin1(); }
QString FromCp1252(const QByteArray& b) { return QString::fromLatin1(b); }
bool FitsCp1252(const QString&) { return true; }
double NumberValue(const QString& t) { return t.toDouble(); }
bool ParseColourNumber(const QString&, qint64*) { return false; }
QColor ColourFromNumber(qint64) { return Qt::black; }
QColor ColourFromText(const QString&, const QColor& f) { return f; }
bool WriteFileWhole(const QString&, const QByteArray&, QString*) { return false; }
bool ReadFileWhole(const QString&, QByteArray*, QString*) { return false; }
QString ProgramFolder() { return {}; }
QString IniFilePath() { return {}; }
QString ReadIni(const QString&, const QString&, const QString&, const QString& d) { return d; }
bool WriteIni(const QString&, const QString&, const QString&, const QString&) { return true; }
namespace ini {
// Gives the key's own default, read as Latin-1; nothing is read from a file.
QString Read(const IniKey& k) { return QString::fromLatin1(k.defaultValue); }
QString Read(const IniKey&, const QString& d) { return d; }
bool Write(const IniKey&, const QString&) { return true; }
}  // namespace ini
}  // namespace zv
