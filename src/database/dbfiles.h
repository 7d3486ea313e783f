#pragma once
// The stored files of a database folder: the information file "db-info.zdb",
// the card files (.zcd), card pictures (.bmp), and the path helpers.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

#include "database/module1.h"
#include "database/result.h"

namespace zv {

// The sentence that tells the pupil an information file or a card file could
// not be read whole.
extern const char kDbReadProblem[];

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
Result SaveDbInfo();
// Reads the information file into the model. Fails when the file was missing
// or damaged, with the sentence that tells the pupil. A value that cannot be read keeps what it
// held before; a field count outside 2..12 is a problem and leaves numFields
// as it was. The card editor's field labels take the names read. The Card
// menu follows the access read when the caller applies it (ApplyAccessToMenus).
Result LoadDbInfo();
void ReadDbVersion();
QString DbInfoPath();

// ---- card files and pictures ----
// A card is named by its card file's name without ".zcd" (its base name),
// whatever its length: "CATSKXQA - Copy.zcd" is the card "CATSKXQA - Copy",
// with its own picture "CATSKXQA - Copy.bmp" and sound "CATSKXQA - Copy.snd".
// Each file of the folder is at most one card's: one of the card's base name
// exactly (the extension's case disregarded), else one whose name differs
// only in case (a "NAME.BMP" from Windows) when no other card file of the
// folder has the card's base name in another case. On a disc that tells case
// apart, "NAME.zcd" and "name.zcd" are two cards, each with its own files.
QString CardBaseName(const QString& cardFile);
// The card's file with this extension (".zcd", ".bmp") in the database
// folder: the card's own file that is there (as above), else the name with
// the extension as given. Empty without an open database or for a card whose
// name is no plain name.
QString CardFilePath(int card, const QString& extension);
// The card files of the open database's folder (".zcd" in any case), by name.
QStringList ListCardFiles();
// The names (upper case, without extension) that card, picture and sound
// files, or anything else of such a name, of the open database's folder use.
QStringList CardFileNamesInFolder();
// Removes the card's own file, picture and sound; a file another card file
// of the folder has is never removed. Failures are passed over.
void DeleteCardFiles(int card);
// Copies values 1..numFields into the card and writes its file. The values
// the file holds for fields past numFields (hidden by a lowered field count)
// stay in it.
Result SaveCardFile(int card, const std::array<QString, kFieldSlots>& values);
enum class FileRead;
struct FileStamp;
// Reads the card file into cardData(card, 0..numFields); shows nothing. A
// missing file, or fields the file does not hold, read as empty; so does a
// link, a special file or a file far beyond any real card file, which fails
// with the sentence that names it, for the caller to tell the pupil. A
// missing file is no failure. *stamp (when given) describes the file read
// whole, *kind (when given) what the read met.
Result LoadCardFile(int card, FileStamp* stamp = nullptr, FileRead* kind = nullptr);
// The same from a card file's bytes already read.
void SetCardDataFromBytes(int card, const QByteArray& bytes);
// Writes that picture as the card's picture (nothing for cards without pictures).
Result SaveCardPicture(int card, const QImage& picture);
// Loads the card's picture into *picture (a blank picture for cardSize 2 and
// when the picture cannot be loaded). Fails, with the reason, when it could
// not be loaded. What the file held is noted (NoteFileContent), as
// SaveCardPicture notes what it wrote.
Result LoadCardPicture(int card, QImage* picture);
// ChangedSinceRead for the card's picture file: another pupil saved a picture
// for the card since this program last loaded or saved it.
bool CardPictureChangedSinceRead(int card);
// A loaded picture as a card picture: at its own size in the top-left corner
// of a blank one.
QImage CardPictureFrom(const QImage& loaded);
// True when the answers file at path holds answers (more than blanks and line
// ends), or cannot be read to tell: this program writes none, so they are
// another program's and stay. False for a missing file, a link or a folder.
bool HoldsAnswers(const QString& path);
// Removes the database's "Answers.txt" unless it holds answers (HoldsAnswers).
void DeleteAnswersFile();

// ---- files changed by another program ----
// Records what a file of the database folder (a card file, a card picture,
// the information file, a notes file) holds now (nullptr: it is not there, or
// it could not be read), as what is in memory came from it or was written to it.
void NoteFileContent(const QString& path, const QByteArray* bytes);
// True when the file is there and holds something else than when this program
// last read or wrote it (another pupil saved over it, or made it where there
// was none), or when what it holds cannot be read to tell. False for a file
// this program never read, and for one that has gone or is no regular file.
bool ChangedSinceRead(const QString& path);
// Removes what saves killed half-way left beside the files of a folder
// ("<name>.zcd.XXXXXX", "Questions.txt.XXXXXX" and the like) when it is older
// than ten minutes.
// Returns how many were removed.
int RemoveSaveLeftovers(const QString& folder);

// ---- card sounds ----
// The sound file of the card with this base name as it lies in the database
// folder, the card's own by the rule of CardBaseName (a "NAME.SND" from
// Windows too); the empty text when there is none.
QString FindCardSound(const QString& baseName);
QString FindCardSound(int card);
// Where a new sound of that card goes: the file it has, so that it never has
// two, else the base name with ".snd" (also when a link lies there: the sound
// is then to be written with WriteDbFileWhole, which refuses it). Empty for a
// name that is no plain name.
QString CardSoundTarget(const QString& baseName);
// Removes the sound of the card with this base name; one already gone counts
// as removed.
Result DeleteCardSound(const QString& baseName);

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
