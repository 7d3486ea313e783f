#pragma once
// The stored files of a database folder: the information file "db-info.zdb",
// the card files (.zcd), card pictures (.bmp), and the path helpers.
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace zv {

// ---- the item reader shared by the information file and the card files ----
// Reads items separated by line ends or commas from a file's bytes.
class ItemReader {
 public:
  explicit ItemReader(const QByteArray& bytes);
  // Reads the next item into `value`. Returns false when there is no item left
  // (past the end of the file); `value` then keeps what it held.
  bool ReadItem(QString& value);
  // Whether the last item read began with a double quote.
  bool lastWasQuoted() const { return lastQuoted_; }
  bool atEnd() const;

 private:
  QString text_;
  int pos_ = 0;
  bool lastQuoted_ = false;
};

// ---- information file ----
void SaveDbInfo();   // reports its own failures
// Reads the information file into the shared tables. Returns false when the
// file was missing or damaged; with `report` the problem is shown once. A value
// that cannot be read keeps what it held before; a field count outside 2..12
// is a problem and leaves numFields as it was.
bool LoadDbInfo(bool report = true);
void ReadDbVersion();
QString DbInfoPath();

// ---- card files and pictures ----
QString CardFilePath(int card, const QString& extension);  // extension like ".zcd"
bool SaveCardFile(int card);      // false when the file could not be written (reported)
// Reads the card file into cardData(card, 0..numFields); never reports. A
// missing file, or fields the file does not hold, read as empty.
void LoadCardFile(int card);
bool SaveCardPicture(int card);   // false when the picture could not be written (reported)
// Loads the card's picture into M.cardPicture (a blank picture for cardSize 2
// and when the picture cannot be loaded). Returns false when it could not be
// loaded; with `report` the failure is shown, else its description goes to *error.
bool LoadCardPicture(int card, bool report = true, QString* error = nullptr);
void DeleteAnswersFile();

// ---- card sounds ----
// The sound file of the card with this base name as it lies in the database
// folder, the case of its name disregarded (a "NAME.SND" from Windows too);
// the empty text when there is none.
QString FindCardSound(const QString& baseName);
QString FindCardSound(int card);
// Where a new sound of that card goes: the file it has, so that it never has
// two, else the base name with ".snd". Empty for a name that is no plain name.
QString CardSoundTarget(const QString& baseName);

// ---- paths ----
QChar PathSep();
QString FixPath(const QString& path);
QString GetFileName(const QString& path);
// folder + separator + name, through FixPath.
QString JoinPath(const QString& folder, const QString& name);
// Whether a name from outside (a card's or a database's name) stays inside the
// folder it is joined to: not empty, not "." or "..", no "/" or "\\".
bool IsPlainFileName(const QString& name);

}  // namespace zv
