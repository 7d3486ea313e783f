#include "database/dbfolder.h"

#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

#include "database/dbfiles.h"
#include "database/folderwatch.h"
#include "database/picturefile.h"

namespace zv {

namespace {

// With change notices, each file is looked at every this many ticks (a minute).
constexpr int kTicksBetweenLooks = 30;

// A card the pupil dragged since its file was last written (`last`: what
// was held of it before its file was read again into `card`'s row) keeps the
// place they dragged it to, which is theirs until the card is saved; a card
// not dragged takes the place its file holds now.
void KeepDraggedPlace(int card, const CardRecord* last) {
  const bool dragged = last && last->dragged;
  if (!dragged && !M.cardRecord(card).dragged) return;
  CardRecord record = M.cardRecord(card);
  record.dragged = dragged;
  if (dragged) record.data[0] = last->data[0];
  M.setCardRecord(card, record);
}

// The most files a notice of the folder's reading names one by one.
constexpr int kNamedInANotice = 5;

// Tells which card files were left out because no card can have their names.
QString NotCardsNotice(const QStringList& notCards) {
  QString notice = QStringLiteral("Zorvane cannot use the names of these card files, so they were left out:");
  for (const QString& name : notCards.first(std::min<qsizetype>(notCards.size(), kNamedInANotice)))
    notice += QStringLiteral("\n    ") + name;
  if (notCards.size() > kNamedInANotice) notice += QStringLiteral("\n    and %1 more.").arg(notCards.size() - kNamedInANotice);
  return notice;
}

}  // namespace

Result FolderReport::cardFiles() const {
  if (cardProblems.isEmpty()) return Result::Ok();
  // A few cards are named; a folder whose every card was cut (a copy that
  // broke off) gets one sentence for the rest.
  QStringList lines;
  int keptMore = 0;
  bool others = false;
  for (const CardProblem& problem : cardProblems) {
    if (!problem.valuesKept)
      others = true;
    else if (lines.size() < kNamedInANotice)
      lines.append(problem.result.message);
    else
      ++keptMore;
  }
  if (keptMore > 0)
    lines.append(QStringLiteral("The card files of %1 more cards have lost values too; their values read before are kept.")
                     .arg(keptMore));
  if (others) lines.append(QString::fromLatin1(kDbReadProblem));
  return Result::Failed(lines.join(QStringLiteral("\n\n")));
}

namespace {

// What a card file's read reported: a file that has lost values read before
// (there, but damaged, and read with what was read of it before: LoadCardFile)
// keeps them.
bool ValuesKept(const Result& read, FileRead kind, bool lastReadGiven) {
  return !read && lastReadGiven && kind != FileRead::Link && kind != FileRead::NotAFile && kind != FileRead::Missing;
}

}  // namespace

DbFolder::DbFolder(bool useNotices) : watch_(std::make_unique<FolderWatch>()), useNotices_(useNotices) {}

DbFolder::~DbFolder() = default;

bool DbFolder::Listable(const QString& folder) {
  // An empty name would read the program's working folder.
  const QFileInfo info(folder);
  return !folder.isEmpty() && info.isDir() && info.isReadable();
}

Result DbFolder::NotListed() {
  return Result::Failed(QStringLiteral("Unable to open Database. It may be corrupt or removed."));
}

FolderReport DbFolder::load(const CardReady& cardReady) {
  FolderReport report;
  // 1. List the card files; a folder that cannot be listed changes nothing.
  if (!Listable(M.dbPath())) {
    report.folder = NotListed();
    return report;
  }
  // Changes announced from here on are looked at by the next tick; the
  // stamps are taken before reading, so a change made during the load shows then.
  if (useNotices_ && watch_->folder() != M.dbPath()) watch_->watch(M.dbPath());
  watch_->takeChanged();
  const FileStamp folderBefore = StampOf(M.dbPath());
  const FileStamp infoBefore = StampOf(DbInfoPath());
  QStringList notCards;
  const QStringList files = ListCardFiles(&notCards);
  // Card files named alike but for the case of ".zcd" are one card, whose
  // files are looked up by that name: it is read once.
  QStringList cards;
  QSet<QString> named;
  cards.reserve(files.size());
  for (const QString& file : files) {
    const QString base = CardBaseName(file);
    if (named.contains(base)) continue;
    named.insert(base);
    cards.append(base);
  }

  // 2. The information file. A design whose save failed is not read over:
  // it stays for the design dialog to save again.
  report.info = LoadDbInfoKeepingUnsaved(&infoRead_);

  // 3. The slots end at 100: the first 100 files are loaded.
  const int previousCards = M.numCards();
  const int total = int(cards.size());
  report.cardFilesListed = total;
  M.setNumCards(std::min(total, kCardSlots - 1));
  report.cardsRead = M.numCards();
  QStringList leftOut;
  if (total > M.numCards())
    leftOut << QStringLiteral("This database folder holds %1 cards, but Zorvane can only show 100.\n"
                              "The last %2 cards were left out.")
                   .arg(total)
                   .arg(total - M.numCards());
  if (!notCards.isEmpty()) leftOut << NotCardsNotice(notCards);
  if (!leftOut.isEmpty()) report.allCardsLoaded = Result::Failed(leftOut.join(QStringLiteral("\n\n")));

  // 4. Every card in listing order. What was read of each card before (by
  // its name: cards may have come or gone since) stays where its file has
  // lost values meanwhile.
  const bool sameFolder = seenFolderPath_ == M.dbPath();
  bool shifted = false;
  for (int i = 1; sameFolder && !shifted && i <= std::min(previousCards, M.numCards()); ++i)
    shifted = M.cardName(i) != cards[i - 1];
  // Usually every card is still in its slot, whose row is read before it is
  // replaced; cards that came or went move the others, whose rows are kept first.
  std::vector<CardRecord> moved;
  if (shifted)
    for (int i = 1; i <= previousCards && i < kCardSlots; ++i) moved.push_back(M.cardRecord(i));
  const auto before = [&](int slot, const QString& name) -> const CardRecord* {
    if (!sameFolder) return nullptr;
    if (!shifted) return slot <= previousCards ? &M.cardRecord(slot) : nullptr;
    for (const CardRecord& r : moved)
      if (r.name == name) return &r;
    return nullptr;
  };
  for (int i = 1; i <= M.numCards(); ++i) {
    M.setCardName(i, cards[i - 1]);
    // What was held of the card, kept aside: its row may be the one read into.
    const CardRecord* held = before(i, cards[i - 1]);
    const std::optional<CardRecord> last = held ? std::optional<CardRecord>(*held) : std::nullopt;
    FileStamp cardStamp;
    FileRead cardRead = FileRead::Ok;
    // A missing card file reads as empty and is no problem. What was read
    // of it covers the values its design hides too.
    const std::optional<CardValues> itemsRead = last ? std::optional<CardValues>(CardItemsRead(*last)) : std::nullopt;
    const CardValues* lastRead = itemsRead ? &*itemsRead : nullptr;
    if (const Result read = LoadCardFile(i, &cardStamp, &cardRead, &seen_[i].content, lastRead); !read)
      report.cardProblems.append({i, read, ValuesKept(read, cardRead, lastRead != nullptr)});
    KeepDraggedPlace(i, last ? &*last : nullptr);
    readCardStamp_[i] = cardRead == FileRead::Ok ? std::optional<FileStamp>(cardStamp) : std::nullopt;
    readPictureStamp_[i] = cardReady ? cardReady(i) : FileStamp{};
  }

  // 5. The free slots, slot 100 included when fewer cards follow.
  for (int j = M.numCards() + 1; j < kCardSlots; ++j) {
    ClearCardData(j);
    M.setCardName(j, QString());
  }
  rememberWhatWasRead(files, folderBefore, infoBefore);
  seenNotCards_ = notCards;
  return report;
}

void DbFolder::rememberWhatWasRead(const QStringList& files, const FileStamp& folderBefore,
                                   const FileStamp& infoBefore) {
  // The same folder listing the same files: each card's paths are the last load's.
  const bool samePaths = seenFolderPath_ == M.dbPath() && seenFiles_ == files;
  // Each card's sound as noted when the card was first read here; a card new
  // here has its sound noted from this load's listing (a folder without
  // sounds costs no look at all).
  QHash<QString, FileStamp> sounds;
  sounds.reserve(M.numCards());
  for (int i = 1; i <= M.numCards() && i < kCardSlots; ++i) {
    const auto seen = seenFolderPath_ == M.dbPath() ? soundSeen_.constFind(M.cardName(i)) : soundSeen_.constEnd();
    if (seen != soundSeen_.constEnd()) {
      sounds.insert(M.cardName(i), *seen);
    } else {
      const QString listed = ListedCardSound(i);
      sounds.insert(M.cardName(i), listed.isEmpty() ? FileStamp{} : StampOf(listed));
    }
  }
  soundSeen_ = std::move(sounds);
  const qint64 seenAtNs = StampClockNs();
  seenFolderPath_ = M.dbPath();
  seenFiles_ = files;
  seenFolder_ = folderBefore;
  seenInfo_ = infoBefore;
  seenInfoRecheck_ = TooRecentToTell(infoBefore, seenAtNs);
  if (!samePaths) seenSlotOfFile_.clear();
  for (int i = 1; i <= M.numCards() && i < kCardSlots; ++i) {
    SeenCard& s = seen_[i];
    if (!samePaths) {
      const QString cardPath = CardFilePath(i, QStringLiteral(".zcd"));
      const QString picturePath = CardFilePath(i, QStringLiteral(".bmp"));
      s.cardPath = QFile::encodeName(cardPath);
      s.picturePath = QFile::encodeName(picturePath);
      seenSlotOfFile_.insert(GetFileName(cardPath), i);
      seenSlotOfFile_.insert(GetFileName(picturePath), i);
    }
    // A file read whole has the stamp of the file it was read from; others
    // are looked at now (a rewrite between the read and here is caught by
    // the content check of files this recent).
    s.card = readCardStamp_[i] ? *readCardStamp_[i] : StampOfNative(s.cardPath);
    const FileStamp& pictureRead = readPictureStamp_[i];
    s.picture = pictureRead.size >= 0 ? pictureRead : StampOfNative(s.picturePath);
    s.recheck = TooRecentToTell(s.card, seenAtNs) || TooRecentToTell(s.picture, seenAtNs);
    notePictureContent(s, seenAtNs);
  }
}

bool DbFolder::soundChangedSinceRead(int card) const {
  if (card < 1 || card > M.numCards() || card >= kCardSlots || seenFolderPath_ != M.dbPath()) return false;
  // The sound a deletion of the card would remove.
  const QString now = FindCardSound(card);
  if (now.isEmpty()) return false;  // none, or gone: nobody's recording is lost
  return soundChangedSinceRead(card, StampOf(now));
}

bool DbFolder::soundChangedSinceRead(int card, const FileStamp& sound) const {
  if (card < 1 || card > M.numCards() || card >= kCardSlots || seenFolderPath_ != M.dbPath()) return false;
  if (sound.size < 0) return false;  // none: nobody's recording is lost
  // (A new one renamed over it is another file.)
  return !SameRecording(soundSeen_.value(M.cardName(card)), sound);
}

void DbFolder::noteSoundSeen(int card) {
  if (card < 1 || card > M.numCards() || card >= kCardSlots || seenFolderPath_ != M.dbPath()) return;
  noteSoundSeen(card, StampOf(FindCardSound(card)));  // size -1 for none
}

void DbFolder::noteSoundSeen(int card, const FileStamp& sound) {
  if (card < 1 || card > M.numCards() || card >= kCardSlots || seenFolderPath_ != M.dbPath()) return;
  soundSeen_.insert(M.cardName(card), sound);
}

void DbFolder::notePictureContent(SeenCard& s, qint64 atNs) {
  s.pictureContent = ReadRecord{};
  if (s.picture.size < 0 || !TooRecentToTell(s.picture, atNs)) return;
  // Read once more: the bytes are the ones read for the card when the file
  // still has the stamp taken then (a later save would have changed it).
  QByteArray bytes;
  FileStamp stamp;
  if (ReadRegularFile(QFile::decodeName(s.picturePath), kMaxPictureBytes, &bytes, &stamp) && stamp == s.picture)
    s.pictureContent = ReadRecord::Of(&bytes);
}

bool DbFolder::pictureChangedSinceRead(int card) const {
  if (card < 1 || card > M.numCards() || card >= kCardSlots || seenFolderPath_ != M.dbPath()) return false;
  const SeenCard& s = seen_[size_t(card)];
  const FileStamp now = StampOfNative(s.picturePath);
  if (now.size < 0) return false;  // gone: the save makes it again
  if (s.pictureContent.recorded()) return s.pictureContent.changedAt(QFile::decodeName(s.picturePath), kMaxPictureBytes);
  return now != s.picture;
}

bool DbFolder::cardChangedSinceRead(int card) const {
  if (card < 1 || card > M.numCards() || card >= kCardSlots || seenFolderPath_ != M.dbPath()) return false;
  const SeenCard& s = seen_[size_t(card)];
  return s.content.changedAt(QFile::decodeName(s.cardPath), kMaxTextFileBytes);
}

void DbFolder::notePictureWritten(int card, const ReadRecord& written) {
  if (card < 1 || card > M.numCards() || card >= kCardSlots || seenFolderPath_ != M.dbPath()) return;
  SeenCard& s = seen_[size_t(card)];
  s.picture = StampOfNative(s.picturePath);
  s.pictureContent = written;
}

FolderReport DbFolder::refresh(bool everyFile) {
  FolderReport report;
  if (seenFolderPath_ != M.dbPath() || seenFolderPath_.isEmpty()) {
    report.reloadNeeded = true;
    return report;
  }
  // Where every change is announced, a tick without news looks at nothing;
  // each file is still looked at now and then, in case a notice was lost.
  // (Files written too recently for their time to tell are compared by
  // content where no notice would tell of a rewrite.)
  bool recheck = false;
  if (!watch_->reliable()) {
    recheck = seenInfoRecheck_;
    for (int i = 1; !recheck && i <= M.numCards() && i < kCardSlots; ++i) recheck = seen_[i].recheck;
  }
  QStringList names;
  bool all = true;
  const bool news = watch_->takeChanged(&names, &all);
  const bool lookAtAll =
      everyFile || all || recheck || !watch_->reliable() || ++ticksSinceLook_ >= kTicksBetweenLooks;
  if (!news && !lookAtAll) return report;
  if (lookAtAll) ticksSinceLook_ = 0;
  // Cards that came or went: the folder changes (a save replaces its file
  // through a new one, so it shows here too); then the list tells.
  const FileStamp folder = StampOf(M.dbPath());
  if (folder.size < 0) {
    report.reloadNeeded = true;  // the folder went: the load tells
    return report;
  }
  if (folder != seenFolder_) {
    // A file that is no card's, come or gone, is told by a load.
    QStringList notCards;
    if (ListCardFiles(&notCards) != seenFiles_ || notCards != seenNotCards_) {
      report.reloadNeeded = true;
      return report;
    }
    seenFolder_ = folder;
  }
  // The design: everything is read again.
  const FileStamp info = StampOf(DbInfoPath());
  if (info != seenInfo_ ||
      ((seenInfoRecheck_ || everyFile) && infoRead_.changedAt(DbInfoPath(), kMaxTextFileBytes))) {
    report.reloadNeeded = true;
    return report;
  }
  if (seenInfoRecheck_) seenInfoRecheck_ = TooRecentToTell(info, StampClockNs());
  // Each card's own files: only the cards the notices name, when they name them.
  QList<int> candidates;
  if (lookAtAll) {
    for (int i = 1; i <= M.numCards() && i < kCardSlots; ++i) candidates.append(i);
  } else {
    for (const QString& name : names) {
      const int slot = seenSlotOfFile_.value(name, 0);
      if (slot >= 1 && slot <= M.numCards() && !candidates.contains(slot)) candidates.append(slot);
    }
  }
  QList<int> changed;
  for (int i : candidates) {
    const SeenCard& s = seen_[i];
    const FileStamp card = StampOfNative(s.cardPath);
    const FileStamp picture = StampOfNative(s.picturePath);
    if (card != s.card || picture != s.picture || (s.recheck && !watch_->reliable()) ||
        (everyFile && s.content.changedAt(QFile::decodeName(s.cardPath), kMaxTextFileBytes)))
      changed.append(i);
  }
  if (changed.isEmpty()) return report;

  const qint64 now = StampClockNs();
  for (int i : changed) {
    SeenCard& s = seen_[i];
    const FileStamp card = StampOfNative(s.cardPath);
    const FileStamp picture = StampOfNative(s.picturePath);
    // A recent file whose stamps did not move: only a change of content counts
    // (a picture's content is not kept, so a recent picture counts as changed).
    bool reload = card != s.card || picture != s.picture;
    if (!reload && s.recheck && !watch_->reliable())
      reload = s.content.changedAt(QFile::decodeName(s.cardPath), kMaxTextFileBytes) || picture.size >= 0;
    if (!reload && everyFile) reload = s.content.changedAt(QFile::decodeName(s.cardPath), kMaxTextFileBytes);
    s.card = card;
    s.picture = picture;
    s.recheck = TooRecentToTell(card, now) || TooRecentToTell(picture, now);
    notePictureContent(s, now);
    if (!reload) continue;
    // (The row is read before the card's file replaces it.)
    const CardRecord last = M.cardRecord(i);
    const CardValues itemsRead = CardItemsRead(last);
    FileRead kind = FileRead::Ok;
    if (const Result read = LoadCardFile(i, nullptr, &kind, &s.content, &itemsRead); !read)
      report.cardProblems.append({i, read, ValuesKept(read, kind, true)});
    KeepDraggedPlace(i, &last);
    report.redraw.append(i);
  }
  return report;
}

}  // namespace zv
