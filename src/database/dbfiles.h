#pragma once
// The stored files of a database folder: the information file "db-info.zdb",
// the card files (.zcd), card pictures (.bmp), and the path helpers.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

#include "database/module1.h"
#include "database/result.h"
#include "database/safefile.h"

namespace zv {

// The sentence that tells the pupil an information file or a card file could
// not be read whole.
extern const char kDbReadProblem[];

// ---- what a window read ----
// What a file of the database folder held when it was read (or written): its
// size and a digest of its bytes, so a large picture costs no memory. A window
// that reads a file when it opens and writes it when it closes keeps its own
// record, so that no read elsewhere in between (a refresh, another window)
// moves what its save is compared with; the folder's load keeps its own too.
class ReadRecord {
 public:
  // Nothing recorded: a file never read, which never counts as changed.
  ReadRecord() = default;
  // The file held `bytes`; nullptr: it was not there, or could not be read.
  static ReadRecord Of(const QByteArray* bytes);
  // What a read that met `kind` found: the bytes it read; for a file too
  // large to be read whole, its stamp (a later change of its size, times or
  // inode tells a rewrite); for anything else, as Of(nullptr).
  static ReadRecord After(FileRead kind, const QByteArray& bytes, const FileStamp& stamp);
  // A file known by its stamp alone (a later change of its size, times or
  // inode tells a rewrite).
  static ReadRecord OfStamp(const FileStamp& stamp);
  bool recorded() const { return kind_ != Kind::None; }
  // True when the file at path is there and holds something else than
  // recorded (another pupil saved over it, or made it where there was none),
  // or when what it holds cannot be read to tell (it is read up to maxBytes,
  // or the recorded size when that is more). False when nothing was recorded,
  // and for a file that has gone or is no regular file (its save then makes
  // it again, or fails with its own message).
  bool changedAt(const QString& path, qint64 maxBytes) const;

 private:
  enum class Kind { None, Absent, Held, Stamped };
  Kind kind_ = Kind::None;
  qint64 size_ = 0;
  QByteArray digest_;
  FileStamp stamp_;
};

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
  // Whether the last item read ran into the end of the bytes instead of
  // ending at a comma or a line end, and whether it began with a quote that
  // the end of the bytes left open.
  bool lastRanToEnd() const { return lastRanToEnd_; }
  bool lastQuoteOpen() const { return lastQuoteOpen_; }
  bool atEnd() const;

 private:
  QString text_;
  int pos_ = 0;
  bool lastQuoted_ = false;
  bool lastRanToEnd_ = false;
  bool lastQuoteOpen_ = false;
};

// ---- information file ----
// Writes the design in memory as the information file; *written (when given)
// records what was written.
Result SaveDbInfo(ReadRecord* written = nullptr);
// Reads the information file into the model; *read (when given) records what
// the file held. Fails when the file was missing
// or damaged, with the sentence that tells the pupil. A value that cannot be read keeps what it
// held before; a field count outside 2..12 is a problem and leaves numFields
// as it was. The card editor's field labels take the names read. The Card
// menu follows the access read when the caller applies it (ApplyAccessToMenus).
Result LoadDbInfo(ReadRecord* read = nullptr);
// Whether memory holds a design that the open database's information file was
// not given: one other than the design as it was last read from that file
// (LoadDbInfo) or written to it (SaveDbInfo). So it is while the design dialog
// changes it, and after a save of it failed. False once the design was
// cleared, and while nothing of this folder's file was read or written.
bool DesignUnsaved();
// What the information file held when the design in memory was last read
// from it or written to it; nothing recorded for another folder's file.
ReadRecord DesignFileRecord();
// LoadDbInfo as a load of the folder reads the file (an opening, a refresh,
// the view buttons): an unsaved design (DesignUnsaved) stays in memory, to be
// saved again from the design dialog, and the file is only recorded in *read
// (failing, as LoadDbInfo does, when it could not be read).
Result LoadDbInfoKeepingUnsaved(ReadRecord* read);
// Forgets the design last read or written, as a program that has just been
// loaded knows none (ResetModule1).
void ForgetStoredDesign();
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
// A file whose name no card can have (nothing before ".zcd", a separator in
// it, bytes that are no UTF-8) is no card's: *notCards (when given) names
// those, readably, for the pupil to be told.
QStringList ListCardFiles(QStringList* notCards = nullptr);
// The card's own sound file as the last listing of the folder
// (ListCardFiles) holds it, by the rule of FindCardSound (a regular file, the
// card's own among names alike), without asking the file system; empty when
// the listing holds none.
QString ListedCardSound(int card);
// The names (upper case, without extension) that card, picture and sound
// files, or anything else of such a name, of the open database's folder use.
QStringList CardFileNamesInFolder();
// A card's files as a question about deleting the card showed them: the card
// file and the picture by what they held (one too large to be read for that,
// or that this user may not read, by its stamp), the sound that would go with
// the card (FindCardSound) by its stamp. Taken before the question is asked, it is what the removal may take.
struct CardFilesShown {
  bool taken = false;
  ReadRecord card, picture;
  FileStamp sound;  // size -1: the card had no sound
};
CardFilesShown TakeCardFilesShown(int card);
// Called as TakeCardFilesShown begins, before it looks at any of the card's
// files. It does nothing; tests replace it to change the card's files in the
// very moment before what a question shows is taken.
extern void (*AboutToTakeCardFilesShown)(int card);
// What of the card's files another pupil changed since `shown` was taken: the
// card file or the picture saved anew (or made where there was none), a sound
// given to the card or put in the place of its sound. A file that has gone
// since is no change: nobody's work goes with it.
struct CardFilesChanged {
  bool values = false, picture = false, sound = false;
  bool any() const { return values || picture || sound; }
};
CardFilesChanged CardFilesChangedSince(int card, const CardFilesShown& shown);
// Whether the sound stamped `now` is the recording stamped `then` (size -1:
// none): the same file, not written since. Renamed to another case of its
// name or made read-only, it still is.
bool SameRecording(const FileStamp& then, const FileStamp& now);
// Removes the card's own file, picture and sound; a file another card file
// of the folder has is never removed. Each is checked first as a save would
// check it (RemoveDbFile): when any of them may not be removed (read-only,
// another user's, a link), none is, and the refusals say why. With `shown`
// (taken), each is also checked, first and again as it goes, to be the file
// the pupil was shown: when one has changed since, none goes, and
// *changedSinceShown (when given) is set. A file that goes meanwhile is
// passed over. *cardDeleted (when given) tells whether the card file went:
// when the picture or the sound could not be removed after it, the card is
// deleted all the same and the failure says which file stayed, and why.
Result DeleteCardFiles(int card, bool* cardDeleted = nullptr, const CardFilesShown& shown = {},
                       bool* changedSinceShown = nullptr);
// The last item a card file holds: the value of its twelfth field.
constexpr int kLastItem = kFieldSlots - 1;
// Copies values 1..fields into the card and writes its file (fields: the
// design's, numFields, when negative; more to keep values typed in fields a
// design has hidden since). The values the file holds for fields past those
// (hidden by a lowered field count) stay in it, and the card's row holds them
// as written (CardRecord::hidden). *written (when given) records what was
// written. `lastRead` (when given) is what the caller read of the card,
// items 0..12: a hidden value the file has lost since (cut short, or gone
// with the file or a line) is written as it was read.
Result SaveCardFile(int card, const std::array<QString, kFieldSlots>& values, ReadRecord* written = nullptr,
                    int fields = -1, const std::array<QString, kFieldSlots>* lastRead = nullptr);
// Reads the card file into cardData(card, 0..numFields), and the values it
// holds past the field count into the card's hidden ones; shows nothing. A
// missing file, or fields the file does not hold, read as empty; so does a
// link, a special file or a file far beyond any real card file, which fails
// with the sentence that names it, for the caller to tell the pupil. A
// missing file is no failure. *stamp (when given) describes the file read
// whole, *kind (when given) what the read met, *record (when given) what the
// file held. `lastRead` (when given) is what was read of this card before,
// items 0..12 (CardItemsRead): a file that has lost values since, hidden ones
// included (StoredCard::damaged), keeps those read before where it lost them,
// and fails with the sentence that says which card lost values and that
// those read before are kept (StoredCard::lossMessage).
Result LoadCardFile(int card, FileStamp* stamp = nullptr, FileRead* kind = nullptr, ReadRecord* record = nullptr,
                    const std::array<QString, kFieldSlots>* lastRead = nullptr);
// A card's items 0..12 (0 the position, 1..12 the values).
using CardValues = std::array<QString, kFieldSlots>;

// A card's items as its file holds them now, read for a number of fields.
struct StoredCard {
  CardValues values{};  // items 0..fields the file holds; the rest empty
  int itemsHeld = 0;    // how many of items 0..fields the file holds
  // The item that ran into the end of the file instead of ending at a comma
  // or a line end (-1: none did), whether it began with a quote, and whether
  // that quote was never closed: where a file was cut short, this item is
  // what is left of the value it was cut in.
  int openItem = -1;
  bool openQuoted = false;
  bool quoteOpen = false;
  // There and read, but blank: no one's values at all (emptied).
  bool holdsNothing = false;
  FileRead kind = FileRead::Missing;
  Result read;         // the sentence for a file that was there but not read
  ReadRecord record;   // what the file held

  // Whether it has lost values that `lastRead` (what was read of the card
  // before) holds: it is there but could not be read (too big, a read
  // error); it lacks an item lastRead holds; or its last item was cut short
  // (a quote opened and never closed around another value than lastRead's,
  // or, unquoted at the end of a file without its line end, the front of a
  // longer value lastRead holds; a value between two quotes is whole, since
  // no value written between quotes holds one). A file that lacks nothing read before is
  // whole: one written before the design had its last fields, a hand-made
  // one without its last line end. A link or a folder in its place is no
  // card file, and not damaged.
  bool damaged(const CardValues& lastRead, int fields) const;
  // Its items, with those it has lost (or all, when it was not read) taken
  // from `lastRead`.
  CardValues filledFrom(const CardValues& lastRead, int fields) const;
  // What a damaged file (damaged()) has lost, as the pupil is told it: names
  // the file at `path` and the card by `title` (its first value read before).
  QString lossMessage(const QString& path, const QString& title) const;

 private:
  // Whether item f is what is left of a longer value lastRead holds.
  bool cutShort(int f, const CardValues& lastRead) const;
};
// Reads the card's file as LoadCardFile reads it, without touching the
// tables, for `fields` fields (the design's, numFields, when negative;
// kLastItem for every item, the hidden ones included).
StoredCard ReadStoredCard(int card, int fields = -1);
// Reads items 0..numFields of a card file's bytes into *values (the rest
// empty); returns how many it holds.
int ReadCardItems(const QByteArray& bytes, int numFields, CardValues* values);
// Every item of them into the card's row of the tables (one change told):
// items 0..numFields into its data, the rest into its hidden values; items
// the file does not hold are empty, never a copy of another.
void SetCardDataFromBytes(int card, const QByteArray& bytes);

// This pupil's values of a card merged with another pupil's save made since a
// window read them. For each field 1..numFields: one only this pupil changed
// takes this pupil's value, one only the other changed keeps theirs, and one
// both changed to different values is a conflict (holding this pupil's value
// until the pupil chooses). The position (item 0) is this pupil's when
// `mineMoved`, else the stored one; it is never a conflict.
struct CardMerge {
  CardValues values{};
  QList<int> conflicts;
};
CardMerge MergeCardValues(const CardValues& base, const CardValues& mine, const CardValues& theirs, int numFields,
                          bool mineMoved);

// Whether a card's position (item 0) holds no place: both its halves read as
// 0, as an empty or missing one does. Such a card is placed at random.
bool IsNoPlace(const QString& position);

// One item as the card and information files write it, so that it reads back
// as it is: between double quotes, or as it stands when it holds a double
// quote (a hand-made file's unquoted item) and reads back so.
QByteArray ItemBytes(const QString& text);

// Writes that picture as the card's picture (nothing for cards without
// pictures); *written (when given) records what was written.
Result SaveCardPicture(int card, const QImage& picture, ReadRecord* written = nullptr);
// Loads the card's picture into *picture (a blank picture for cardSize 2 and
// when the picture cannot be loaded). Fails, with the reason, when it could
// not be loaded. *record (when given) records what the file held.
Result LoadCardPicture(int card, QImage* picture, ReadRecord* record = nullptr);
// ReadRecord::changedAt for the card's picture file: another pupil saved a
// picture for the card since `record` was taken. False for cards without pictures.
bool CardPictureChangedSince(int card, const ReadRecord& record);
// A loaded picture as a card picture: at its own size in the top-left corner
// of a blank one.
QImage CardPictureFrom(const QImage& loaded);
// Removes the database's "Answers.txt" when it was read as holding no answers
// (blanks and line ends at most), and only as it was read: answers written
// since stay. A file that holds answers or cannot be read to tell is another
// program's and stays; so does one that may not be removed (RemoveDbFile: a
// link, a read-only file, another user's). Nothing is told: the program may
// be closing.
void DeleteAnswersFile();
// What the report window's OK leaves in the answers file at path: a line end
// alone (it offers no answers to write). A file that holds answers, or cannot
// be read to tell, stays. A missing one is made exclusively (CreateDbFile), so
// that one another program made meanwhile stays; one that holds none is
// replaced only while it still holds what was read. Fails, saying why, when
// it may not be written (a link or a folder at the name, a read-only file, a
// full disc).
Result WriteEmptyAnswersFile(const QString& path);

// ---- what saves left ----
// Removes the temporary files that saves killed half-way left in a folder
// (regular files whose name IsSaveTemporaryName knows, nothing else) when
// they are older than ten minutes. Returns how many were removed.
int RemoveSaveLeftovers(const QString& folder);

// ---- card sounds ----
// Where a card's sound of a name alike but for case ("NAME.SND" from Windows)
// is looked for: in the folder as it is now (Disc: what is played, shown in
// the card editor or removed), or in the names the last reading of the folder
// listed (LastListing: a look whose cost does not grow with the folder, for
// every mouse move over a card; such a sound added since is found at the next
// reading). A sound of the card's exact name is looked at on the disc either way.
enum class SoundLook { Disc, LastListing };
// The sound file of the card with this base name as it lies in the database
// folder, the card's own by the rule of CardBaseName (a "NAME.SND" from
// Windows too); the empty text when there is none.
QString FindCardSound(const QString& baseName, SoundLook look = SoundLook::Disc);
QString FindCardSound(int card, SoundLook look = SoundLook::Disc);
// Where a new sound of that card goes: the file it has, so that it never has
// two, else the base name with ".snd" (also when a link lies there: the sound
// is then to be written with WriteDbFileWhole, which refuses it). Empty for a
// name that is no plain name.
QString CardSoundTarget(const QString& baseName);
// Removes the sound of the card with this base name, checked as a save
// would check it (RemoveDbFile); one already gone counts as removed.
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
