#pragma once
// The open database's folder (M.dbPath()) as a whole: lists its card files,
// reads the information file and every card file into the tables, stamps what
// it read and watches the folder, so that a refresh tick can tell what another
// pupil changed since. It returns what it found; placing and drawing the
// cards, and telling the pupil, are the caller's.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/result.h"
#include "database/safefile.h"

namespace zv {

class FolderWatch;

// What a load or a refresh tick found.
struct FolderReport {
  // ---- a load ----
  // The folder could be listed. When not (missing, removed, not a folder, no
  // name), nothing was read and nothing in memory changed.
  Result folder;
  // The information file.
  Result info;
  // The cards read into the slots (numCards), and the cards the listed card
  // files make (two alike but for the case of ".zcd" make one): more than
  // were read when the slots could not hold them all.
  int cardsRead = 0;
  int cardFilesListed = 0;
  // Failed, with the notice for the pupil, when card files were left out:
  // beyond the slots, or named as no card can be (their names are listed).
  Result allCardsLoaded;

  // ---- a refresh tick ----
  // Cards came or went, the design changed, the folder went or another
  // folder is open: nothing was read, and a load is needed.
  bool reloadNeeded = false;
  // The cards whose own files changed; their values were read again. Their
  // images are to be drawn again (the picture too).
  QList<int> redraw;

  // ---- both ----
  // Card files that were not read (a link, a special file, one far beyond any
  // card file): the card reads as empty. A missing file is no problem.
  struct CardProblem {
    int card = 0;
    Result result;
    // The file has lost values since they were read (emptied, cut short,
    // unreadable): those read before are kept, and the result says so.
    bool valuesKept = false;
  };
  QList<CardProblem> cardProblems;
  // The notice for the card files that were not read, ok when all were: each
  // card whose values read before are kept named with what its file lost,
  // and one sentence for the rest.
  Result cardFiles() const;
};

class DbFolder {
 public:
  // Called for each card once its card file is read (its values are in the
  // tables), before the next card is read, so that the caller draws it while
  // the folder reads on. Returns the stamp of the card's picture file as the
  // caller read it; a stamp of size -1 when it did not read it whole (the
  // folder then stamps the file itself when the load ends).
  using CardReady = std::function<FileStamp(int card)>;

  // `useNotices` false: the folder's change notices are not listened to, as
  // on a network share whose other users' changes are not announced.
  explicit DbFolder(bool useNotices = true);
  ~DbFolder();
  DbFolder(const DbFolder&) = delete;
  DbFolder& operator=(const DbFolder&) = delete;

  // True when the folder can be listed: a readable folder with a name.
  static bool Listable(const QString& folder);
  // What a database folder that cannot be listed is reported as.
  static Result NotListed();

  // Reads the open database's folder whole: lists the card files (by name,
  // case disregarded), reads the information file (a design in memory whose
  // save failed stays: LoadDbInfoKeepingUnsaved), sets numCards, reads the
  // first 100 cards in listing order (each named by its card file's name
  // without ".zcd", CardBaseName) into cardName and cardData and empties the
  // slots after them. A card the pupil dragged since its file was read keeps
  // the place it was dragged to (by its name: cards may have come or gone).
  // Notes what it read for refresh().
  FolderReport load(const CardReady& cardReady = {});

  // What changed in the folder since the last load. Cards whose own files
  // changed are read again and named in `redraw`; when cards came or went,
  // the information file changed, the folder went or another folder is open,
  // nothing is read and `reloadNeeded` asks for a load. A card read again
  // keeps a place it was dragged to, as in load(). Where every change in the
  // folder is announced, an unchanged folder costs no look at any file (each
  // file is still looked at now and then, in case a notice was lost).
  // `everyFile`: every file is looked at now, its content too (a caller that
  // found a change the notices may not have told yet).
  FolderReport refresh(bool everyFile = false);

  // Whether the card's picture file holds another picture than the one the
  // last load or refresh read for it (another pupil saved one since), or
  // cannot be read to tell. False for a file that has gone, and for a card
  // the folder has not read.
  bool pictureChangedSinceRead(int card) const;
  // Whether the card's card file holds other bytes than the last load or
  // refresh read from it (another pupil saved the card since), or cannot be
  // read to tell. False for a file that has gone, and for a card the folder
  // has not read.
  bool cardChangedSinceRead(int card) const;
  // This program wrote the card's picture (`written` records what): that is
  // what the card shows now.
  void notePictureWritten(int card, const ReadRecord& written);
  // Whether the card has a sound file (FindCardSound) other than the one
  // noted for it when this folder first read the card (or when noteSoundSeen
  // noted it since): one given to a card that had none, or one put in the
  // place of the sound there was (a new file renamed over it, a rewrite).
  // Reading the cards again notes nothing anew: a sound is never shown, so
  // another pupil's stays theirs until this pupil is told of it. False for a
  // card without a sound now, and for a card the folder has not read. Told by
  // the file's stamp: no sound's bytes are read.
  bool soundChangedSinceRead(int card) const;
  // The same for the card's sound as the caller stamped it (size -1: none),
  // not as it lies now.
  bool soundChangedSinceRead(int card, const FileStamp& sound) const;
  // The card's sound as it lies now is known here (this program wrote or
  // removed it, or the pupil was told of it).
  void noteSoundSeen(int card);
  // The card's sound stamped `sound` (size -1: none) is known here: the pupil
  // was told of that very file, whatever lies there by now.
  void noteSoundSeen(int card, const FileStamp& sound);

 private:
  // Records the folder, the information file and every card's files as the
  // load that just ended read them.
  void rememberWhatWasRead(const QStringList& files, const FileStamp& folderBefore, const FileStamp& infoBefore);

  std::unique_ptr<FolderWatch> watch_;
  bool useNotices_ = true;
  struct SeenCard {
    QByteArray cardPath, picturePath;  // in the file system's encoding
    FileStamp card, picture;
    bool recheck = false;  // written too recently for its time to tell a rewrite
    ReadRecord content;    // what the card file held when it was last read
    // What the picture file held, where its stamp cannot tell a rewrite (too
    // recent when read) or this program wrote it; otherwise the stamp tells.
    ReadRecord pictureContent;
  };
  // Notes the content of the card's picture file when its stamp, taken at
  // atNs, is too recent to tell a later rewrite and the file is still the one
  // the stamp describes.
  static void notePictureContent(SeenCard& s, qint64 atNs);
  std::array<SeenCard, kCardSlots> seen_{};
  // What the last load read of each card: the card file's stamp (when read
  // whole) and the picture's (as the caller read it).
  std::array<std::optional<FileStamp>, kCardSlots> readCardStamp_{};
  std::array<FileStamp, kCardSlots> readPictureStamp_{};
  QString seenFolderPath_;
  QStringList seenFiles_;
  QStringList seenNotCards_;  // the files the last load left out as no cards'
  FileStamp seenFolder_, seenInfo_;
  // The stamp of each card's sound file (by the card's name; size -1: it had
  // none) as this folder noted it: when it first read the card, or when
  // noteSoundSeen noted it since.
  QHash<QString, FileStamp> soundSeen_;
  bool seenInfoRecheck_ = false;
  ReadRecord infoRead_;  // what the information file held when the load read it
  QHash<QString, int> seenSlotOfFile_;  // a card's file name (card file or picture) -> its slot
  int ticksSinceLook_ = 0;
};

}  // namespace zv
