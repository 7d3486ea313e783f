#include "database/dbfiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QDateTime>
#include <QImageReader>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "database/picturefile.h"
#include "database/module1.h"
#include "database/safefile.h"
#include "database/textutil.h"

namespace zv {

namespace {

const char kDbInfoName[] = "db-info.zdb";
const char kVersionNow[] = "1.1.0";
const char kVersionOld[] = "1.0.0";

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
bool IsLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

const QByteArray kCrLf("\r\n");

}  // namespace

const char kDbReadProblem[] = "There was a problem reading your database, some of the data may be missing";

// ---------------------------------------------------------------- item reader

QByteArray ItemBytes(const QString& text) {
  // An item that begins with a quote ends at the next one, so a text holding
  // a quote goes unquoted: as the reader takes an unquoted item (up to a
  // comma or line end, blanks around it dropped), which is how such a text
  // was read. One that would not read back so (a comma, a line end, blanks
  // at its ends, a quote first) cannot be read from any card file; it goes
  // quoted, as ever.
  const QByteArray bytes = ToCp1252(text);
  if (!bytes.contains('"') || bytes.startsWith('"') || bytes.contains(',') || bytes.contains('\r') ||
      bytes.contains('\n') || IsBlank(text.front()) || IsBlank(text.back()))
    return '"' + bytes + '"';
  return bytes;
}

ItemReader::ItemReader(const QByteArray& bytes) : text_(FromCp1252(bytes)) {}

bool ItemReader::atEnd() const {
  for (int i = pos_; i < text_.size(); ++i)
    if (!IsBlank(text_[i])) return false;
  return true;
}

bool ItemReader::ReadItem(QString& value) {
  const int n = int(text_.size());
  int p = pos_;
  while (p < n && IsBlank(text_[p])) ++p;
  if (p >= n) {
    pos_ = n;
    return false;
  }
  QString item;
  lastQuoted_ = text_[p] == QLatin1Char('"');
  lastQuoteOpen_ = false;
  if (lastQuoted_) {
    // Up to the next quote (or the line end when there is none); the rest of the
    // item up to the comma or line end is skipped.
    int q = p + 1;
    while (q < n && text_[q] != QLatin1Char('"') && !IsLineEnd(text_[q])) ++q;
    item = text_.mid(p + 1, q - p - 1);
    lastQuoteOpen_ = q >= n;
    p = q < n && text_[q] == QLatin1Char('"') ? q + 1 : q;
    while (p < n && text_[p] != QLatin1Char(',') && !IsLineEnd(text_[p])) ++p;
  } else {
    int q = p;
    while (q < n && text_[q] != QLatin1Char(',') && !IsLineEnd(text_[q])) ++q;
    int e = q;
    while (e > p && IsBlank(text_[e - 1])) --e;
    item = text_.mid(p, e - p);
    p = q;
  }
  // The separator: a comma, or one line end (CR LF, CR or LF).
  lastRanToEnd_ = p >= n;
  if (p < n) {
    if (text_[p] == QLatin1Char(',')) {
      ++p;
    } else if (text_[p] == QLatin1Char('\r')) {
      ++p;
      if (p < n && text_[p] == QLatin1Char('\n')) ++p;
    } else if (text_[p] == QLatin1Char('\n')) {
      ++p;
    }
  }
  pos_ = p;
  if (item.isNull()) item = QStringLiteral("");
  value = item;
  return true;
}

namespace {

// An item read as a whole number (a number item, rounded to the nearest whole).
bool ItemToInt(const QString& item, int* out) {
  bool ok = false;
  const double v = QLocale::c().toDouble(item.trimmed(), &ok);
  if (!ok || !std::isfinite(v)) return false;
  const double r = std::nearbyint(v);  // halves to the even neighbour
  if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return false;
  *out = int(r);
  return true;
}

bool ItemToBool(const QString& item, bool* out) {
  const QString t = item.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
      t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0) {
    *out = true;
    return true;
  }
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
      t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0) {
    *out = false;
    return true;
  }
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || std::isnan(v)) return false;
  *out = v != 0;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- paths

QChar PathSep() {
#ifdef Q_OS_WIN
  return QLatin1Char('\\');
#else
  return QLatin1Char('/');
#endif
}

namespace {
bool IsSep(QChar c) {
#ifdef Q_OS_WIN
  return c == QLatin1Char('\\') || c == QLatin1Char('/');
#else
  return c == QLatin1Char('/');
#endif
}
}  // namespace

QString FixPath(const QString& path) {
  const int n = int(path.size());
  if (n < 3) return path;
  QString out = path.left(2);
  out.reserve(n);
  for (int i = 2; i < n - 1; ++i) {
    if (IsSep(path[i]) && IsSep(path[i + 1])) continue;
    out.append(path[i]);
  }
  out.append(path[n - 1]);
  return out;
}

QString GetFileName(const QString& path) {
  QString out;
  for (QChar c : path) {
    if (IsSep(c))
      out.clear();
    else
      out.append(c);
  }
  return out;
}

QString JoinPath(const QString& folder, const QString& name) {
  // A folder that already ends in a separator (a root such as "/" or "C:\\")
  // takes no second one: "//Pets" would stay, read as a network path.
  if (folder.endsWith(PathSep()) || folder.endsWith(QLatin1Char('/'))) return FixPath(folder + name);
  return FixPath(folder + PathSep() + name);
}

bool IsPlainFileName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
         !name.contains(QChar(0));
}

QString DbInfoPath() {
  if (M.dbPath().isEmpty()) return QString();
  return JoinPath(M.dbPath(), QString::fromLatin1(kDbInfoName));
}

namespace {

// A file name in small letters, as the listing orders names and looks them up
// (the same as QString::toLower; plain letters without a look at the whole
// character table, and without a copy when there is no capital).
QString LowerName(const QString& name) {
  bool capital = false;
  for (QChar c : name) {
    if (c.unicode() >= 0x80) return name.toLower();
    capital = capital || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
  }
  if (!capital) return name;
  QString out = name;
  for (QChar& c : out)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
  return out;
}

// The file names of the open database's folder as the last listing of its card
// files found them, in listing order with their names in small letters: card
// paths are looked up here instead of asking the file system once more for
// each file.
struct FolderListing {
  QString folder;
  QString prefix;  // what JoinPath puts before a plain name in this folder
  QStringList names;
  QStringList lowerNames;  // the order's key: sorted, names alike but for case side by side
  bool sounds = false;     // it holds a file named like a card's sound (".snd" in any case)
  std::vector<bool> regular;  // whether each name was a regular file (no link) when listed
  // Card files whose names are no UTF-8, so that no path can name them:
  // shown with a replacement mark for each byte out of place.
  QStringList undecodedCardFiles;
  // Where the names alike to `name` but for case lie in the lists: [first, end).
  std::pair<qsizetype, qsizetype> alike(const QString& name) const {
    const auto less = [](const QString& a, const QString& b) { return a.compare(b) < 0; };
    const auto range = std::equal_range(lowerNames.cbegin(), lowerNames.cend(), LowerName(name), less);
    return {range.first - lowerNames.cbegin(), range.second - lowerNames.cbegin()};
  }
};
FolderListing& LastListing() {
  static FolderListing listing;
  return listing;
}

// JoinPath(folder, name) for a plain name (no separator in it) is this prefix
// followed by the name: FixPath changes nothing at the name or at the
// separator before it.
QString JoinPrefix(const QString& folder) { return JoinPath(folder, QStringLiteral("x")).chopped(1); }

const QLatin1String kCardExtension(".zcd");

// Whether `file` is `base` followed by `extension`, the case of the extension
// disregarded ("NAME.ZCD", "NAME.Bmp" from Windows).
bool IsBaseWith(const QString& file, const QString& base, const QString& extension) {
  return file.size() == base.size() + extension.size() && file.startsWith(base) &&
         file.endsWith(extension, Qt::CaseInsensitive);
}

// Which of a folder's files is the card's own with this extension, so that no
// two card files of the folder ever share a picture, a sound or a card file.
// `alike`: the files named base + extension but for case, in listing order;
// `cardFilesAlike`: the card files named base + ".zcd" but for case.
// A file of the card's base name exactly is the card's (the one with the
// extension as given, else the last). One whose base name differs only in
// case (a folder from Windows) is the card's only when no card file of the
// folder has a base name that differs from the card's only in case: on a disc
// that tells case apart, "NAME.zcd" and "name.zcd" are two cards, each with
// its own files. Empty when none of them is the card's.
QString OwnFileAmong(const QStringList& alike, const QStringList& cardFilesAlike, const QString& base,
                     const QString& extension) {
  const QString exact = base + extension;
  QString own;
  for (const QString& file : alike) {
    if (file == exact) return file;
    if (IsBaseWith(file, base, extension)) own = file;
  }
  if (!own.isEmpty() || alike.isEmpty()) return own;
  for (const QString& cardFile : cardFilesAlike)
    if (!IsBaseWith(cardFile, base, kCardExtension)) return QString();
  return alike.last();
}

// The folder's files named base + extension but for case, and its card
// files named base + ".zcd" but for case, in the folder's order: what
// OwnFileAmong chooses among.
struct NamesAlike {
  QStringList files, cardFiles;
};
NamesAlike GatherAlike(const QString& folder, const QString& base, const QString& extension) {
  const QString name = base + extension;
  const QString cardFile = base + kCardExtension;
  NamesAlike alike;
  const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& file : files) {
    if (file.compare(name, Qt::CaseInsensitive) == 0) alike.files.append(file);
    if (file.compare(cardFile, Qt::CaseInsensitive) == 0) alike.cardFiles.append(file);
  }
  return alike;
}

// The card's own sound among the regular files of a listing (OwnFileAmong),
// its name as listed; empty when it has none.
QString OwnSoundIn(const FolderListing& listing, const QString& baseName) {
  NamesAlike alike;
  for (auto [k, end] = listing.alike(baseName + QStringLiteral(".snd")); k < end; ++k)
    if (listing.regular[size_t(k)]) alike.files.append(listing.names[k]);
  for (auto [k, end] = listing.alike(baseName + kCardExtension); k < end; ++k) alike.cardFiles.append(listing.names[k]);
  return OwnFileAmong(alike.files, alike.cardFiles, baseName, QStringLiteral(".snd"));
}

// The card's own file with this extension in the folder (OwnFileAmong) as it
// lies there, else the name as given: the exact name when there is anything of
// that name (a link too, so that reading it is refused).
QString FindInFolder(const QString& folder, const QString& base, const QString& extension) {
  const QString name = base + extension;
  const FolderListing& listing = LastListing();
  if (listing.folder == folder && !folder.isEmpty()) {
    const auto alikeIn = [&](const QString& wanted) {
      const auto [first, end] = listing.alike(wanted);
      return listing.names.mid(first, end - first);
    };
    // The file of the exact name is the card's own: the common case, which
    // needs no other look (a folder is read for every card this way).
    const auto [first, end] = listing.alike(name);
    for (qsizetype k = first; k < end; ++k)
      if (listing.names[k] == name) return listing.prefix + name;
    if (first == end) return listing.prefix + name;
    const QStringList alike = listing.names.mid(first, end - first);
    const QString own = OwnFileAmong(alike, alikeIn(base + kCardExtension), base, extension);
    return listing.prefix + (own.isEmpty() ? name : own);
  }
  const QString exact = JoinPath(folder, name);
  const QFileInfo fi(exact);
  if (fi.exists() || fi.isSymLink()) return exact;
  const NamesAlike alike = GatherAlike(folder, base, extension);
  const QString own = OwnFileAmong(alike.files, alike.cardFiles, base, extension);
  return own.isEmpty() ? exact : JoinPath(folder, own);
}

bool IsCardExtension(const QString& fileName) {
  for (const char* e : {".zcd", ".bmp", ".snd"})
    if (fileName.endsWith(QLatin1String(e), Qt::CaseInsensitive)) return true;
  return false;
}

#ifdef Q_OS_UNIX
// A name from the folder as Qt decodes file names (plain ASCII as it is); a
// null string for a name that is not UTF-8, which QDir leaves out of its
// listings (no path it gives could name that file).
QString DecodeName(const char* native) {
  const size_t n = std::strlen(native);
  for (size_t k = 0; k < n; ++k)
    if (uchar(native[k]) >= 0x80)
      return QByteArrayView(native, qsizetype(n)).isValidUtf8() ? QFile::decodeName(native) : QString();
  return QString::fromLatin1(native, qsizetype(n));
}

// What QDir::entryList(QDir::Files) lists: regular files and links to
// anything but a folder (a link to a special file too), but no hidden ones (a
// name beginning with a dot), no broken links, no folders and no special
// files. Only a link is looked at beyond its entry. *regular: it is a
// regular file itself.
bool ListedAsFile(int folderFd, const dirent* e, bool* regular) {
  *regular = false;
  if (e->d_name[0] == '.') return false;
  unsigned char type = e->d_type;
  struct stat st {};
  if (type == DT_UNKNOWN) {
    if (::fstatat(folderFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISREG(st.st_mode))
      type = DT_REG;
    else if (S_ISLNK(st.st_mode))
      type = DT_LNK;
    else
      return false;
  }
  *regular = type == DT_REG;
  if (type == DT_REG) return true;
  return type == DT_LNK && ::fstatat(folderFd, e->d_name, &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

bool EndsInCardExtension(const char* native) {
  const size_t n = std::strlen(native);
  return n >= 4 && QByteArrayView(native + n - 4, 4).compare(QByteArrayView(".zcd"), Qt::CaseInsensitive) == 0;
}
#endif

// The folder's files in QDir's order for QDir::Name | QDir::IgnoreCase: the
// folder's own order sorted by the names in small letters, with the same
// sort, so that names alike but for case come out as QDir gives them too.
void ListFolder(const QString& folder, FolderListing* listing) {
  QStringList* names = &listing->names;
  QStringList* lowerNames = &listing->lowerNames;
  names->clear();
  lowerNames->clear();
  listing->regular.clear();
  listing->undecodedCardFiles.clear();
#ifdef Q_OS_UNIX
  struct Entry {
    QString name, lower;
    bool regular = false;
  };
  std::vector<Entry> entries;
  if (!folder.isEmpty()) {
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
      const int fd = ::dirfd(dir);
      while (const dirent* e = ::readdir(dir)) {
        bool regular = false;
        if (!ListedAsFile(fd, e, &regular)) continue;
        QString name = DecodeName(e->d_name);
        if (name.isNull()) {
          if (EndsInCardExtension(e->d_name)) listing->undecodedCardFiles.append(QString::fromUtf8(e->d_name));
          continue;
        }
        QString lower = LowerName(name);
        entries.push_back({std::move(name), std::move(lower), regular});
      }
      ::closedir(dir);
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.lower.compare(b.lower) < 0; });
  listing->undecodedCardFiles.sort();
  names->reserve(qsizetype(entries.size()));
  lowerNames->reserve(qsizetype(entries.size()));
  listing->regular.reserve(entries.size());
  for (Entry& e : entries) {
    names->append(std::move(e.name));
    lowerNames->append(std::move(e.lower));
    listing->regular.push_back(e.regular);
  }
#else
  *names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : std::as_const(*names)) {
    lowerNames->append(LowerName(name));
    const QFileInfo info(JoinPath(folder, name));
    listing->regular.push_back(info.isFile() && !info.isSymLink());
  }
#endif
}

}  // namespace

QString CardBaseName(const QString& cardFile) { return cardFile.chopped(std::min<qsizetype>(cardFile.size(), 4)); }

QString CardFilePath(int card, const QString& extension) {
  if (card < 1 || card >= kCardSlots || M.dbPath().isEmpty()) return QString();
  const QString name = M.cardName(card) + extension;
  if (!IsPlainFileName(M.cardName(card)) || !IsPlainFileName(name)) return QString();
  return FindInFolder(M.dbPath(), M.cardName(card), extension);
}

QStringList ListCardFiles(QStringList* notCards) {
  // One listing of the folder gives the card files ("NAME.ZCD" from Windows
  // too) and the names their pictures are looked up in.
  const QString folder = M.dbPath();
  FolderListing& listing = LastListing();
  listing.folder = folder;
  listing.prefix = JoinPrefix(folder);
  ListFolder(folder, &listing);
  QStringList cards;
  cards.reserve(listing.names.size() / 2 + 1);
  listing.sounds = false;
  if (notCards) notCards->clear();
  for (const QString& file : std::as_const(listing.names)) {
    if (file.endsWith(QLatin1String(".snd"), Qt::CaseInsensitive)) listing.sounds = true;
    if (!file.endsWith(QLatin1String(".zcd"), Qt::CaseInsensitive)) continue;
    // A card is named by its file: a name that no card can have (nothing
    // before ".zcd", a separator in it) is no card's file.
    if (IsPlainFileName(CardBaseName(file)))
      cards.append(file);
    else if (notCards)
      notCards->append(file);
  }
  if (notCards) *notCards += listing.undecodedCardFiles;
  return cards;
}

QString ListedCardSound(int card) {
  // Most folders hold no sound at all: nothing is looked up for their cards.
  const FolderListing& listing = LastListing();
  if (!listing.sounds || card < 1 || card >= kCardSlots || listing.folder != M.dbPath()) return QString();
  const QString& base = M.cardName(card);
  if (!IsPlainFileName(base) || !IsPlainFileName(base + QStringLiteral(".snd"))) return QString();
  const QString own = OwnSoundIn(listing, base);
  return own.isEmpty() ? QString() : JoinPath(M.dbPath(), own);
}

QStringList CardFileNamesInFolder() {
  QStringList names;
  if (M.dbPath().isEmpty()) return names;
  // Every entry counts, not files only: a new card could not write its picture
  // over a folder of that name, nor keep a sound where a link lies.
  const QStringList entries =
      QDir(M.dbPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries)
    if (entry.size() > 4 && IsCardExtension(entry)) names.append(entry.left(entry.size() - 4).toUpper());
  return names;
}

namespace {

// A card picture is a bitmap of some 57 KB: a larger file is told apart by its stamp.
constexpr qint64 kShownPictureBytes = 1024 * 1024;

// What a question shows of a card's file: its bytes; one too large to be
// read for that, or that this pupil may not read (a file left write-only),
// by its stamp, so that only a change of it is asked about again.
ReadRecord RecordOf(const QString& path, qint64 maxBytes) {
  if (path.isEmpty()) return ReadRecord::Of(nullptr);
  QByteArray bytes;
  FileStamp stamp;
  FileRead kind = FileRead::Ok;
  (void)ReadRegularFile(path, maxBytes, &bytes, &stamp, &kind);
  if (kind == FileRead::Failed && IsPlainFile(path)) return ReadRecord::OfStamp(StampOf(path));
  return ReadRecord::After(kind, bytes, stamp);
}

bool SoundAsShown(const FileStamp& shown, const QString& soundNow) {
  return soundNow.isEmpty() || SameRecording(shown, StampOf(soundNow));
}

}  // namespace

bool SameRecording(const FileStamp& then, const FileStamp& now) {
  if (then.size < 0 || now.size < 0) return then.size < 0 && now.size < 0;
  return now.inode == then.inode && now.size == then.size && now.modifiedNs == then.modifiedNs;
}

void (*AboutToTakeCardFilesShown)(int card) = [](int) {};

CardFilesShown TakeCardFilesShown(int card) {
  AboutToTakeCardFilesShown(card);
  CardFilesShown shown;
  if (card < 1 || card >= kCardSlots || M.cardName(card).isEmpty() || M.dbPath().isEmpty()) return shown;
  shown.taken = true;
  shown.card = RecordOf(CardFilePath(card, kCardExtension), kMaxTextFileBytes);
  shown.picture = RecordOf(CardFilePath(card, QStringLiteral(".bmp")), kShownPictureBytes);
  const QString sound = FindCardSound(card);
  if (!sound.isEmpty()) shown.sound = StampOf(sound);
  return shown;
}

CardFilesChanged CardFilesChangedSince(int card, const CardFilesShown& shown) {
  CardFilesChanged changed;
  if (!shown.taken || card < 1 || card >= kCardSlots) return changed;
  changed.values = shown.card.changedAt(CardFilePath(card, kCardExtension), kMaxTextFileBytes);
  changed.picture = shown.picture.changedAt(CardFilePath(card, QStringLiteral(".bmp")), kShownPictureBytes);
  changed.sound = !SoundAsShown(shown.sound, FindCardSound(card));
  return changed;
}

Result DeleteCardFiles(int card, bool* cardDeleted, const CardFilesShown& shown, bool* changedSinceShown) {
  if (cardDeleted) *cardDeleted = false;
  if (changedSinceShown) *changedSinceShown = false;
  if (card < 1 || card >= kCardSlots || M.cardName(card).isEmpty() || M.dbPath().isEmpty()) return Result::Ok();
  // Which files are the card's is looked up in the folder as it is now:
  // another pupil may have added a card file that takes a picture from it.
  ListCardFiles();
  const QString cardFile = CardFilePath(card, kCardExtension);
  const QString picture = CardFilePath(card, QStringLiteral(".bmp"));
  const QString sound = FindCardSound(card);
  if (cardFile.isEmpty()) return Result::Ok();
  // All of the card or nothing of it: a file that may not be removed keeps
  // the others, so the card is never left without its picture or sound.
  QStringList refused;
  for (const QString& path : {cardFile, picture, sound})
    if (!path.isEmpty())
      if (const Result may = CheckMayRemove(path); !may && !refused.contains(may.message)) refused.append(may.message);
  if (!refused.isEmpty()) return Result::Failed(refused.join(QStringLiteral("\n\n")));
  // Each goes only as the pupil was shown it, looked at last before the
  // first goes: one another pupil saved, gave the card or put in the place of
  // its sound since then keeps the card whole.
  StillAsRead cardAsShown, pictureAsShown, soundAsShown;
  if (shown.taken) {
    cardAsShown = [&] { return !shown.card.changedAt(cardFile, kMaxTextFileBytes); };
    pictureAsShown = [&] { return !shown.picture.changedAt(picture, kShownPictureBytes); };
    // (A sound given to a card that had none is looked for by the card's name.)
    soundAsShown = [&] { return SoundAsShown(shown.sound, sound.isEmpty() ? FindCardSound(card) : sound); };
    for (const StillAsRead* still : {&cardAsShown, &pictureAsShown, &soundAsShown})
      if (!(*still)()) {
        if (changedSinceShown) *changedSinceShown = true;
        return Result::Failed(QStringLiteral("This card has been changed since you were asked about it."));
      }
  }
  if (const Result removed = RemoveDbFile(cardFile, cardAsShown); !removed) {
    if (changedSinceShown && cardAsShown && !cardAsShown()) *changedSinceShown = true;
    return removed;
  }
  if (cardDeleted) *cardDeleted = true;
  // A card file left of the same name but for the case of ".zcd" (a disc that
  // tells case apart) is the same card: the picture and the sound stay with it.
  ListCardFiles();
  const QString left = CardFilePath(card, kCardExtension);
  if (QFileInfo(left).isFile() || QFileInfo(left).isSymLink()) return Result::Ok();
  // The card is gone now: a file of it whose removal fails after all (the
  // system refuses it only now: made read-only or another user's meanwhile,
  // a disc gone read-only) keeps neither the other from going.
  QStringList stayed, why;
  for (const auto& [path, what, still] :
       {std::tuple{picture, "picture", pictureAsShown}, std::tuple{sound, "sound", soundAsShown}})
    if (!path.isEmpty())
      if (const Result removed = RemoveDbFile(path, still); !removed) {
        stayed.append(QString::fromLatin1(what));
        why.append(removed.message);
      }
  if (stayed.isEmpty()) return Result::Ok();
  const bool both = stayed.size() > 1;
  return Result::Failed(QStringLiteral("This card was deleted, but its %1 could not be removed: %2 still in the "
                                       "database folder.\n\n%3")
                            .arg(both ? QStringLiteral("picture and sound files")
                                      : QStringLiteral("%1 file").arg(stayed[0]),
                                 both ? QStringLiteral("they are") : QStringLiteral("it is"),
                                 why.join(QStringLiteral("\n\n"))));
}

// ---------------------------------------------------------------- what was read

namespace {
QByteArray Digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }
}  // namespace

ReadRecord ReadRecord::Of(const QByteArray* bytes) {
  ReadRecord r;
  r.kind_ = bytes ? Kind::Held : Kind::Absent;
  if (bytes) {
    r.size_ = bytes->size();
    r.digest_ = Digest(*bytes);
  }
  return r;
}

ReadRecord ReadRecord::After(FileRead kind, const QByteArray& bytes, const FileStamp& stamp) {
  if (kind == FileRead::Ok) return Of(&bytes);
  if (kind != FileRead::TooBig) return Of(nullptr);
  return OfStamp(stamp);
}

ReadRecord ReadRecord::OfStamp(const FileStamp& stamp) {
  ReadRecord r;
  r.kind_ = Kind::Stamped;
  r.size_ = stamp.size;
  r.stamp_ = stamp;
  return r;
}

bool ReadRecord::changedAt(const QString& path, qint64 maxBytes) const {
  if (path.isEmpty() || kind_ == Kind::None) return false;
  if (kind_ == Kind::Stamped) {
    // Too large to be read whole when it was read: its stamp tells whether it
    // was written since (a save renames a new file onto the name, which
    // changes the inode; one written in place changes its times). One that
    // has gone, or is no longer a regular file, is as below.
    if (!IsPlainFile(path)) return false;
    return !(StampOf(path) == stamp_);
  }
  // A file that is there now with other bytes counts, and so does one whose
  // bytes cannot be read to tell (beyond the limit, a read error): nobody
  // knows what it holds. One that has gone (or became a link or something
  // else than a file) is simply written again, or its save fails with its
  // own message. A file this program wrote is read back whole.
  QByteArray now;
  FileRead kind = FileRead::Ok;
  // The kind says all that is needed here; the message is for a pupil who asked.
  (void)ReadRegularFile(path, std::max(maxBytes, size_), &now, nullptr, &kind);
  if (kind == FileRead::TooBig || kind == FileRead::Failed) return true;
  return kind == FileRead::Ok && (kind_ == Kind::Absent || now.size() != size_ || Digest(now) != digest_);
}

QString FindCardSound(const QString& baseName, SoundLook look) {
  if (M.dbPath().isEmpty() || !IsPlainFileName(baseName)) return QString();
  const QString wanted = baseName + QStringLiteral(".snd");
  if (!IsPlainFileName(wanted)) return QString();
  const QString exact = JoinPath(M.dbPath(), wanted);
  // Only a regular file is a card sound: a link or a FIFO of that name is
  // neither played nor written through.
  if (IsPlainFile(exact)) return exact;
  // The names alike but for case, looked up by the listing's order: in the
  // folder's last listing the same few looks however many files it holds,
  // else in a listing of the folder as it is now, the same card files and
  // names alike either way.
  FolderListing now;
  const FolderListing* listing = &LastListing();
  if (look == SoundLook::Disc) {
    ListFolder(M.dbPath(), &now);
    listing = &now;
  } else if (listing->folder != M.dbPath()) {
    return QString();
  }
  const QString own = OwnSoundIn(*listing, baseName);
  if (own.isEmpty()) return QString();
  const QString path = JoinPath(M.dbPath(), own);
  // As listed; it is still a sound only while it is still a regular file.
  return IsPlainFile(path) ? path : QString();
}

QString FindCardSound(int card, SoundLook look) {
  if (card < 1 || card >= kCardSlots) return QString();
  return FindCardSound(M.cardName(card), look);
}

QString CardSoundTarget(const QString& baseName) {
  const QString found = FindCardSound(baseName);
  if (!found.isEmpty()) return found;
  const QString name = baseName + QStringLiteral(".snd");
  if (M.dbPath().isEmpty() || !IsPlainFileName(baseName) || !IsPlainFileName(name)) return QString();
  // A link of that name is the target too: writing it is refused with a message.
  return JoinPath(M.dbPath(), name);
}

Result DeleteCardSound(const QString& baseName) {
  const QString sound = FindCardSound(baseName);
  if (sound.isEmpty()) return Result::Ok();
  return RemoveDbFile(sound);
}

// ---------------------------------------------------------------- information file

namespace {

QByteArray DbInfoBytes() {
  const int n = std::clamp(M.numFields(), 0, kFieldSlots - 1);
  QByteArray out;
  out += ' ' + QByteArray::number(n) + ' ' + kCrLf;
  out += ' ' + QByteArray::number(M.cardSize()) + ' ' + kCrLf;
  out += ItemBytes(M.mapPicturePath()) + kCrLf;
  for (int f = 1; f <= n; ++f) {
    out += ItemBytes(M.fieldName(f)) + kCrLf;
    out += ItemBytes(M.fieldTypeText(f)) + kCrLf;
    out += QByteArray(M.fieldHasList(f) ? "True" : "False") + kCrLf;
    if (M.fieldHasList(f))
      for (int a = 1; a <= 12; ++a) out += ItemBytes(M.possAnswers(f, a)) + kCrLf;
  }
  out += ToCp1252(M.dbAccessText()) + kCrLf;
  out += QByteArray("VER=\"") + kVersionNow + "\"" + kCrLf;
  return out;
}

// The design as this program last read it from an information file or wrote
// it there.
struct StoredDesign {
  QString path;        // the information file
  QByteArray design;   // what SaveDbInfo writes for that design
  ReadRecord file;     // what the file held
  quint64 revision = 0;  // M.designRevision() of that design
};

StoredDesign& LastStoredDesign() {
  static StoredDesign stored;
  return stored;
}

// The design in memory is the one the information file held (`file`).
void NoteStoredDesign(const ReadRecord& file) {
  StoredDesign& stored = LastStoredDesign();
  // A design unchanged since it was noted needs no new bytes (a reload).
  if (stored.path == DbInfoPath() && stored.revision == M.designRevision() && !stored.path.isEmpty()) {
    stored.file = file;
    return;
  }
  stored = {DbInfoPath(), DbInfoBytes(), file, M.designRevision()};
}

}  // namespace

bool DesignUnsaved() {
  const StoredDesign& stored = LastStoredDesign();
  return !M.designCleared() && !M.dbPath().isEmpty() && stored.path == DbInfoPath() &&
         stored.revision != M.designRevision() && DbInfoBytes() != stored.design;
}

void ForgetStoredDesign() { LastStoredDesign() = {}; }

ReadRecord DesignFileRecord() {
  const StoredDesign& stored = LastStoredDesign();
  return !M.dbPath().isEmpty() && stored.path == DbInfoPath() ? stored.file : ReadRecord{};
}

Result SaveDbInfo(ReadRecord* written) {
  M.setDbVersion(QString::fromLatin1(kVersionNow));
  const QString path = DbInfoPath();
  if (path.isEmpty())
    return Result::Failed(QStringLiteral("No database folder is open, so the card design cannot be saved."));
  const QByteArray bytes = DbInfoBytes();
  if (const Result saved = WriteDbFileWhole(path, bytes); !saved) return saved;
  const ReadRecord record = ReadRecord::Of(&bytes);
  NoteStoredDesign(record);
  if (written) *written = record;
  return Result::Ok();
}

namespace {

// The version of the information file's bytes: "1.0.0" unless the last item
// begins with "VER".
QString VersionOf(const QByteArray& bytes) {
  ItemReader r(bytes);
  QString item, last;
  while (r.ReadItem(item))
    if (!item.isEmpty()) last = item;  // a blank line after the version changes nothing
  if (last.startsWith(QLatin1String("VER")) && last.size() >= 6) return last.mid(5, last.size() - 6);
  return QString::fromLatin1(kVersionOld);
}

// A link, a special file or a file far beyond any real information file reads
// as a damaged one. *record (when given) records what the file held.
bool ReadDbInfoBytes(QByteArray* bytes, ReadRecord* record = nullptr) {
  const QString path = DbInfoPath();
  const bool ok = !path.isEmpty() && ReadRegularFile(path, kMaxTextFileBytes, bytes).ok;
  if (record) *record = ReadRecord::Of(ok ? bytes : nullptr);
  return ok;
}

}  // namespace

void ReadDbVersion() {
  QByteArray bytes;
  M.setDbVersion(QString::fromLatin1(kVersionOld));
  if (ReadDbInfoBytes(&bytes)) M.setDbVersion(VersionOf(bytes));
}

Result LoadDbInfo(ReadRecord* read) {
  bool problem = false;
  for (int f = 1; f <= 12; ++f) M.setFieldLabel(f, QStringLiteral("Fieldname") + QString::number(f));

  QByteArray bytes;
  ReadRecord file;
  M.setDbVersion(QString::fromLatin1(kVersionOld));
  if (ReadDbInfoBytes(&bytes, &file))
    M.setDbVersion(VersionOf(bytes));
  else
    problem = true;
  const int listLength = M.dbVersion() == QLatin1String(kVersionOld) ? 6 : 12;

  ItemReader r(bytes);
  // Each read that fails leaves the value it was meant for as it was.
  auto next = [&](QString* out) {
    QString v;
    if (!r.ReadItem(v)) {
      problem = true;
      return false;
    }
    *out = v;
    return true;
  };

  QString item;
  int count = M.numFields();  // how many field descriptions the file holds
  if (next(&item)) {
    int v = 0;
    if (!ItemToInt(item, &v)) {
      problem = true;
    } else if (v < 2 || v > 12) {
      problem = true;  // kept out of the tables; the descriptions are still passed over
      count = std::max(v, 0);
    } else {
      M.setNumFields(v);
      count = v;
    }
  }
  if (next(&item)) {
    int v = 0;
    if (ItemToInt(item, &v) && v >= 0 && v <= 2)
      M.setCardSize(v);
    else
      problem = true;
  }
  QString mapPath;
  const bool haveMap = next(&mapPath);

  for (int f = 1; f <= count; ++f) {
    const bool inTables = f <= 12;
    if (!inTables && r.atEnd()) {
      problem = true;
      break;
    }
    if (next(&item) && inTables) M.setFieldName(f, item);
    if (inTables) M.setFieldLabel(f, M.fieldName(f));
    if (next(&item) && inTables) M.setFieldTypeText(f, item);
    bool hasList = inTables && M.fieldHasList(f);
    if (next(&item)) {
      if (ItemToBool(item, &hasList)) {
        if (inTables) M.setFieldHasList(f, hasList);
      } else {
        problem = true;
        hasList = inTables && M.fieldHasList(f);
      }
    }
    if (hasList)
      for (int a = 1; a <= listLength; ++a)
        if (next(&item) && inTables) M.setPossAnswers(f, a, item);
  }

  if (next(&item)) M.setDbAccessText(item);

  if (haveMap) M.setMapPicturePath(mapPath);  // told to the main window when it changed

  NoteStoredDesign(file);
  if (read) *read = file;
  if (problem) return Result::Failed(QString::fromLatin1(kDbReadProblem));
  return Result::Ok();
}

Result LoadDbInfoKeepingUnsaved(ReadRecord* read) {
  if (!DesignUnsaved()) return LoadDbInfo(read);
  QByteArray bytes;
  if (!ReadDbInfoBytes(&bytes, read)) return Result::Failed(QString::fromLatin1(kDbReadProblem));
  return Result::Ok();
}

// ---------------------------------------------------------------- card files

namespace {

// Items 0..numFields of the card's row of the tables, and the items past
// them as the values it hides (one change told for the whole card). Items
// of `data` past the field count are left as they are.
void PutCardRow(int card, const CardValues& values) {
  const int n = std::clamp(M.numFields(), 0, kLastItem);
  CardRecord record = M.cardRecord(card);
  for (int f = 0; f <= n; ++f) record.data[f] = values[f];
  for (int f = 0; f <= kLastItem; ++f) record.hidden[f] = f <= n ? QString() : values[f];
  record.hiddenFrom = n + 1;
  M.setCardRecord(card, record);
}

// The card file's bytes as a load takes them: a missing or refused file reads
// as empty. A missing file is no failure.
Result ReadCardBytes(int card, QByteArray* bytes, FileStamp* stamp, FileRead* kind, ReadRecord* record) {
  const QString path = CardFilePath(card, QStringLiteral(".zcd"));
  FileRead read = FileRead::Ok;
  const Result result = ReadRegularFile(path, kMaxTextFileBytes, bytes, stamp, &read);
  if (kind) *kind = read;
  if (!result) bytes->clear();
  if (record) *record = ReadRecord::Of(result ? bytes : nullptr);
  return read == FileRead::Missing ? Result::Ok() : result;
}

bool IsBlankBytes(const QByteArray& bytes) {
  for (char c : bytes)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// Items 0..fields of a card file's bytes into *stored, as every reader of a
// card file takes them.
void ReadItemsInto(const QByteArray& bytes, int fields, StoredCard* stored) {
  stored->values.fill(QString());
  stored->itemsHeld = 0;
  stored->openItem = -1;
  stored->openQuoted = false;
  stored->quoteOpen = false;
  const int n = std::clamp(fields, 0, kLastItem);
  ItemReader r(bytes);
  for (int f = 0; f <= n; ++f) {
    QString value;
    // An item the file does not hold is empty, never a copy of another.
    if (!r.ReadItem(value)) break;
    stored->values[f] = value;
    stored->itemsHeld = f + 1;
    if (r.lastRanToEnd()) {
      stored->openItem = f;
      stored->openQuoted = r.lastWasQuoted();
      stored->quoteOpen = r.lastQuoteOpen();
    }
  }
  for (int f = stored->itemsHeld; f <= n; ++f) stored->values[f] = QStringLiteral("");
}

// The card's file read for `fields` fields. *stamp (when given) describes
// the file read whole.
StoredCard ReadCard(int card, int fields, FileStamp* stamp) {
  StoredCard stored;
  QByteArray bytes;
  stored.read = ReadCardBytes(card, &bytes, stamp, &stored.kind, &stored.record);
  // Blank lines are no one's values: a file of nothing else holds no item.
  stored.holdsNothing = stored.kind == FileRead::Ok && IsBlankBytes(bytes);
  ReadItemsInto(stored.holdsNothing ? QByteArray() : bytes, fields, &stored);
  return stored;
}

// The values the card file holds for fields past the field count (a design
// whose count was lowered hides them), up to the last field there can be, one
// line each: a save keeps them, so they show again when the count is raised.
// `lastRead` (when given) is what was read of the card before: a value the
// file has lost since (cut short, gone with the file, emptied, unreadable) is
// the one read before, as a shown value would be, and so is one read before
// that the file no longer holds at all.
QStringList HiddenFieldValues(int card, const QString& path, int numFields, const CardValues* lastRead) {
  QStringList kept;
  if (lastRead) {
    const StoredCard now = ReadCard(card, kLastItem, nullptr);
    const CardValues items = now.filledFrom(*lastRead, kLastItem);
    int last = now.itemsHeld - 1;
    for (int f = numFields + 1; f <= kLastItem; ++f)
      if (!(*lastRead)[f].isEmpty()) last = std::max(last, f);
    for (int f = numFields + 1; f <= last; ++f) kept.append(items[f]);
    return kept;
  }
  QByteArray old;
  if (!ReadRegularFile(path, kMaxTextFileBytes, &old)) return {};
  ItemReader r(old);
  QString value;
  for (int f = 0; f <= numFields; ++f)
    if (!r.ReadItem(value)) return {};
  for (int f = numFields + 1; f < kFieldSlots && r.ReadItem(value); ++f) kept.append(value);
  return kept;
}

}  // namespace

Result SaveCardFile(int card, const std::array<QString, kFieldSlots>& values, ReadRecord* written, int fields,
                    const CardValues* lastRead) {
  if (card < 1 || card >= kCardSlots) return Result::Failed(QString());
  const int n = std::clamp(fields < 0 ? M.numFields() : fields, 0, kLastItem);
  for (int f = 1; f <= n; ++f) M.setCardData(card, f, values[f]);
  const QString path = CardFilePath(card, QStringLiteral(".zcd"));
  if (path.isEmpty())
    return Result::Failed(QStringLiteral("This card has no file in an open database, so it cannot be saved."));
  QByteArray bytes;
  for (int f = 0; f <= n; ++f) bytes += ItemBytes(M.cardData(card, f)) + kCrLf;
  const QStringList hidden = HiddenFieldValues(card, path, n, lastRead);
  for (const QString& value : hidden) bytes += ItemBytes(value) + kCrLf;
  if (const Result saved = WriteDbFileWhole(path, bytes); !saved) return saved;
  if (written) *written = ReadRecord::Of(&bytes);
  // The values it now hides are the ones just written.
  CardRecord record = M.cardRecord(card);
  const auto before = record.hidden;
  const int hiddenBefore = record.hiddenFrom;
  for (int f = 0; f <= kLastItem; ++f) record.hidden[f] = f <= n ? QString() : hidden.value(f - n - 1);
  record.hiddenFrom = n + 1;
  if (record.hidden != before || record.hiddenFrom != hiddenBefore) M.setCardRecord(card, record);
  M.noteCardSaved(card);
  return Result::Ok();
}

Result LoadCardFile(int card, FileStamp* stamp, FileRead* kind, ReadRecord* record, const CardValues* lastRead) {
  if (stamp) *stamp = FileStamp{};
  if (kind) *kind = FileRead::Missing;
  if (record) *record = ReadRecord{};
  if (card < 1 || card >= kCardSlots) return Result::Ok();
  // Every item, the values the design hides included: those are values too,
  // kept as read where the file loses them.
  const StoredCard stored = ReadCard(card, kLastItem, stamp);
  if (kind) *kind = stored.kind;
  if (record) *record = stored.record;
  if (!lastRead || !stored.damaged(*lastRead, kLastItem)) {
    PutCardRow(card, stored.values);
    return stored.read;
  }
  // Emptied, cut short or unreadable since it was read: the values read
  // before stay where it lost them, and the pupil is told. (`lastRead` may
  // be the card's own row, which the next line replaces.)
  const QString told = stored.lossMessage(CardFilePath(card, kCardExtension), (*lastRead)[1]) +
                       QStringLiteral(" The values read before are kept until the card is saved again.");
  PutCardRow(card, stored.filledFrom(*lastRead, kLastItem));
  return Result::Failed(told);
}

int ReadCardItems(const QByteArray& bytes, int numFields, CardValues* values) {
  StoredCard items;
  ReadItemsInto(bytes, numFields, &items);
  *values = items.values;
  return items.itemsHeld;
}

StoredCard ReadStoredCard(int card, int fields) {
  if (card < 1 || card >= kCardSlots) return StoredCard{};
  return ReadCard(card, fields < 0 ? M.numFields() : fields, nullptr);
}

bool StoredCard::cutShort(int f, const CardValues& lastRead) const {
  if (f != openItem || f < 0 || f >= kFieldSlots) return false;
  const QString& was = lastRead[f];
  const QString& is = values[f];
  // A cut keeps the front of the value it falls in: an open quote around
  // anything but the value read before, or an unquoted last item that is
  // the front of a longer one. A value closed by its quote is whole: a value
  // that holds a quote is never written between quotes.
  if (openQuoted) return quoteOpen && is != was;
  return was.size() > is.size() && was.startsWith(is);
}

bool StoredCard::damaged(const CardValues& lastRead, int fields) const {
  // A link or something else than a file is no card file at all: nothing is
  // read from it and a save is refused with its own message.
  if (kind == FileRead::Missing || kind == FileRead::Link || kind == FileRead::NotAFile) return false;
  if (kind != FileRead::Ok) return true;
  const int n = std::clamp(fields, 0, kFieldSlots - 1);
  for (int f = itemsHeld; f <= n; ++f)
    if (!lastRead[f].isEmpty()) return true;
  return openItem <= n && cutShort(openItem, lastRead);
}

CardValues StoredCard::filledFrom(const CardValues& lastRead, int fields) const {
  const int n = std::clamp(fields, 0, kFieldSlots - 1);
  CardValues out = values;
  if (kind != FileRead::Ok) {
    for (int f = 0; f <= n; ++f) out[f] = lastRead[f];
    return out;
  }
  for (int f = itemsHeld; f <= n; ++f) out[f] = lastRead[f];
  if (openItem <= n && cutShort(openItem, lastRead)) out[openItem] = lastRead[openItem];
  return out;
}

QString StoredCard::lossMessage(const QString& path, const QString& title) const {
  if (kind != FileRead::Ok) return read.message;
  const QString file = QDir::toNativeSeparators(path);
  const QString whose = title.isEmpty() ? QString() : QStringLiteral(" of the card \"%1\"").arg(title);
  if (holdsNothing) return QStringLiteral("The card file \"%1\"%2 has been emptied.").arg(file, whose);
  return QStringLiteral("The card file \"%1\"%2 is damaged: it was cut short, and some of its values are missing.")
      .arg(file, whose);
}

void SetCardDataFromBytes(int card, const QByteArray& bytes) {
  if (card < 1 || card >= kCardSlots) return;
  CardValues values;
  ReadCardItems(bytes, kLastItem, &values);
  PutCardRow(card, values);
}

CardMerge MergeCardValues(const CardValues& base, const CardValues& mine, const CardValues& theirs, int numFields,
                          bool mineMoved) {
  CardMerge merge;
  const int n = std::clamp(numFields, 0, kFieldSlots - 1);
  merge.values[0] = mineMoved ? mine[0] : theirs[0];
  for (int f = 1; f <= n; ++f) {
    if (theirs[f] == base[f] || mine[f] == theirs[f]) {
      merge.values[f] = mine[f];
    } else if (mine[f] == base[f]) {
      merge.values[f] = theirs[f];
    } else {
      merge.values[f] = mine[f];
      merge.conflicts.append(f);
    }
  }
  return merge;
}

bool IsNoPlace(const QString& position) {
  return NumberValue(position.left(4)) == 0 && NumberValue(position.mid(4)) == 0;
}

// ---------------------------------------------------------------- card pictures

Result SaveCardPicture(int card, const QImage& picture, ReadRecord* written) {
  if (M.cardSize() == 2) return Result::Ok();
  if (card < 1 || card >= kCardSlots) return Result::Failed(QString());
  const QString path = CardFilePath(card, QStringLiteral(".bmp"));
  if (path.isEmpty())
    return Result::Failed(QStringLiteral("This card has no file in an open database, so its picture cannot be saved."));
  QImage image = picture.isNull() ? BlankCardPicture() : picture;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP"))
    return Result::Failed(QStringLiteral("The picture of this card could not be made into a bitmap."));
  if (const Result saved = WriteDbFileWhole(path, bytes); !saved) return saved;
  if (written) *written = ReadRecord::Of(&bytes);
  return Result::Ok();
}

Result LoadCardPicture(int card, QImage* picture, ReadRecord* record) {
  *picture = BlankCardPicture();
  if (record) *record = ReadRecord{};
  if (M.cardSize() == 2) return Result::Ok();
  const QString path = CardFilePath(card, QStringLiteral(".bmp"));
  if (path.isEmpty()) return Result::Failed(QStringLiteral("This card has no picture file in an open database."));
  QByteArray bytes;
  FileStamp stamp;
  FileRead kind = FileRead::Ok;
  const Result read = ReadRegularFile(path, kMaxPictureBytes, &bytes, &stamp, &kind);
  if (record) *record = ReadRecord::After(kind, bytes, stamp);
  if (!read) return read;
  QImage loaded;
  if (const Result decoded = DecodePictureGuarded(bytes, path, &loaded); !decoded) return decoded;
  *picture = CardPictureFrom(loaded);
  return Result::Ok();
}

bool CardPictureChangedSince(int card, const ReadRecord& record) {
  if (M.cardSize() == 2) return false;
  return record.changedAt(CardFilePath(card, QStringLiteral(".bmp")), kMaxPictureBytes);
}

QImage CardPictureFrom(const QImage& loaded) {
  QImage out = BlankCardPicture();
  // The picture stands at its own size in the top-left corner of the picture area.
  if (loaded.size() == out.size()) {
    out = loaded.convertToFormat(out.format());
  } else if (!loaded.isNull()) {
    QPainter p(&out);
    p.drawImage(0, 0, loaded);
  }
  return out;
}

int RemoveSaveLeftovers(const QString& folder) {
  if (folder.isEmpty()) return 0;
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-10 * 60);
  int removed = 0;
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QFileInfo& fi : entries) {
    // Only the temporary file a whole-file save writes first: a teacher's
    // "Questions.txt.backup" or "CATSKXQA.bmp.Orig01" is theirs to keep.
    if (!IsSaveTemporaryName(fi.fileName()) || !IsPlainFile(fi.filePath())) continue;
    // A save still running (another pupil's) is younger than that.
    if (fi.lastModified().toUTC() >= before) continue;
    if (QFile::remove(fi.filePath())) ++removed;
  }
  return removed;
}

namespace {

// The answers file as it is now: what its read met and the bytes it holds.
struct AnswersNow {
  FileRead kind = FileRead::Ok;
  QByteArray bytes;
};
AnswersNow ReadAnswers(const QString& path) {
  AnswersNow now;
  (void)ReadRegularFile(path, kMaxTextFileBytes, &now.bytes, nullptr, &now.kind);  // the kind says what it holds
  return now;
}

// Whether it holds answers (more than blanks and line ends), or cannot be
// read to tell: this program writes none, so they are another program's and
// stay. Not so for a missing file, a link or a folder.
bool HoldsAnswers(const AnswersNow& now) {
  if (now.kind == FileRead::Ok) return !now.bytes.trimmed().isEmpty();
  return now.kind == FileRead::TooBig || now.kind == FileRead::Failed;
}

// The last look before the answers file is replaced or removed: it still
// holds what was read (answers written since stay), or it has gone.
StillAsRead StillHolds(const QString& path, const QByteArray& read) {
  return [path, read] {
    const AnswersNow now = ReadAnswers(path);
    return now.kind == FileRead::Missing || (now.kind == FileRead::Ok && now.bytes == read);
  };
}

QString AnswersPath() { return M.dbPath() + PathSep() + QStringLiteral("Answers.txt"); }

}  // namespace

void DeleteAnswersFile() {
  if (M.dbPath().isEmpty()) return;
  const QString path = AnswersPath();
  const AnswersNow now = ReadAnswers(path);
  // Only a file read as holding no answers goes, and only through the checks
  // every removal in the folder has; the program is closing, so a file that
  // stays is not told of.
  if (now.kind != FileRead::Ok || HoldsAnswers(now)) return;
  (void)RemoveDbFile(path, StillHolds(path, now.bytes));
}

Result WriteEmptyAnswersFile(const QString& path) {
  const QByteArray empty = QByteArrayLiteral("\r\n");
  // Made only where nothing lies at the name: a file another program made,
  // however lately, is theirs and is looked at below.
  bool there = false;
  const Result made = CreateDbFile(path, empty, &there);
  if (made) return made;
  const AnswersNow now = ReadAnswers(path);
  if (HoldsAnswers(now)) return Result::Ok();
  if (now.kind == FileRead::Missing) {
    // Not there and not made (a folder this user may not write): said why.
    // Gone again since it was found: made once more, unless another program was first.
    if (!there) return made;
    const Result again = CreateDbFile(path, empty, &there);
    return there ? Result::Ok() : again;
  }
  // A link or a folder at the name is refused, with its sentence.
  if (now.kind != FileRead::Ok) return WriteDbFileWhole(path, empty);
  // One that holds no answers is replaced only as it was read.
  bool changed = false;
  const StillAsRead still = StillHolds(path, now.bytes);
  const Result written = WriteDbFileWhole(path, empty, [&] {
    changed = !still();
    return !changed;
  });
  // Written meanwhile by another program: theirs stays.
  return changed ? Result::Ok() : written;
}

}  // namespace zv
