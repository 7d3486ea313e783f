// A class folder read as opening it reads it: the information file, the card
// files, their pictures and sounds matched to them by name, the thumbnails
// drawn, and the folder read again (a view button, a card's OK). The input is
// a list of entries, each put into an empty folder: a byte for its kind (the
// information file, a card file, a picture, a sound, any file, a link, a
// folder, a named pipe; its top bits choose the case of the extension or what
// a link points at), a byte for the length of its name and the name's bytes
// (any bytes but "/" and zero: not UTF-8, a backslash, a leading dot), two
// bytes for the length of its content and the content.
//
// What must hold for every folder (a broken rule traps):
// - the cards are the card files named as a card can be named, one card for
//   names alike but for the case of ".zcd"; every other card file is left
//   out and the reading's notice says so;
// - the sound found in the folder's last listing (the look of a mouse move)
//   is the one found in the folder as it is now (nothing changed it);
// - every message shown says something; nothing waits for ever (a pipe).
// Opening a folder makes a window and reads pictures: run it with a time
// limit of five seconds and folders of a few small files:
//
//   export LSAN_OPTIONS=suppressions=fuzz/lsan-suppressions.txt
//   build-fuzz/fuzz/zorvane_folder_fuzz corpus/folder -timeout=5 -max_len=16384
#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/windowstate.h"
#include "database/dbfiles.h"
#include "database/dbfolder.h"
#include "database/module1.h"
#include "fuzz_support.h"
#include "mainwindow/form1.h"
#include "platform/scripted_platform.h"

namespace {

void Check(bool rule) {
  if (!rule) __builtin_trap();
}

// Empties the folder, whatever its entries are named.
void Empty(const QByteArray& folder) {
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return;
  QList<QByteArray> names;
  while (const dirent* e = ::readdir(dir))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.append(e->d_name);
  ::closedir(dir);
  for (const QByteArray& name : names) {
    const QByteArray path = folder + '/' + name;
    if (::unlink(path.constData()) != 0) ::rmdir(path.constData());
  }
}

void Put(const QByteArray& path, const QByteArray& content) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
  if (fd < 0) return;
  qsizetype done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
    if (n <= 0) break;
    done += n;
  }
  ::close(fd);
}

// Writes the input's entries into the empty folder.
void MakeFolder(const QByteArray& folder, const QByteArray& outside, const uint8_t* data, size_t size) {
  static const char* const kExtensions[] = {".zcd", ".bmp", ".snd"};
  size_t at = 0;
  for (int entries = 0; entries < 32 && at + 2 <= size; ++entries) {
    // Bits 0-2: the kind; 3: the extension in capitals; 4-5: the extension of a
    // link, a folder or a pipe; 6-7: what a link points at.
    const uint8_t kind = data[at] & 7, upper = data[at] & 8, ext = (data[at] >> 4) & 3, to = data[at] >> 6;
    const size_t nameLength = std::min<size_t>(data[at + 1] % 65, size - at - 2);
    QByteArray name(reinterpret_cast<const char*>(data + at + 2), qsizetype(nameLength));
    at += 2 + nameLength;
    size_t contentLength = 0;
    if (at + 2 <= size) {
      contentLength = std::min<size_t>(size_t(data[at]) | (size_t(data[at + 1]) << 8), size - at - 2);
      at += 2;
    }
    const QByteArray content(reinterpret_cast<const char*>(data + at), qsizetype(contentLength));
    at += contentLength;
    name.replace('/', '_').replace('\0', '_');
    QByteArray extension = kExtensions[kind <= 3 && kind >= 1 ? kind - 1 : ext % 3];
    if (upper) extension = extension.toUpper();
    if (kind == 0) name = "db-info.zdb";
    else if (kind != 4) name += extension;
    if (name.isEmpty() || name == "." || name == "..") name = "_";
    const QByteArray path = folder + '/' + name;
    switch (kind) {
      case 5: {  // a link: to a file outside, to nothing, to the folder, to the entry before
        const QByteArray targets[] = {outside, folder + "/nothing", folder, folder + "/db-info.zdb"};
        (void)::symlink(targets[to].constData(), path.constData());
        break;
      }
      case 6: (void)::mkdir(path.constData(), 0755); break;
      case 7: (void)::mkfifo(path.constData(), 0644); break;
      default: Put(path, content); break;
    }
  }
}

// What a listing of the folder shows, looked at here on its own: the card
// files' base names, and the card files no card can have.
struct Listed {
  QSet<QString> bases;
  int notCards = 0;
};
Listed ListHere(const QByteArray& folder) {
  Listed listed;
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return listed;
  while (const dirent* e = ::readdir(dir)) {
    const QByteArray name(e->d_name);
    if (name.startsWith('.')) continue;
    const QByteArray path = folder + '/' + name;
    // Listed as a file: a regular file, or a link to anything but a folder.
    struct stat st {}, target {};
    if (::lstat(path.constData(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) &&
        !(S_ISLNK(st.st_mode) && ::stat(path.constData(), &target) == 0 && !S_ISDIR(target.st_mode)))
      continue;
    if (name.size() < 4 || name.right(4).toLower() != ".zcd") continue;
    if (!QByteArrayView(name).isValidUtf8()) {
      ++listed.notCards;
      continue;
    }
    const QString base = QString::fromUtf8(name.chopped(4));
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String("..") || base.contains(QLatin1Char('\\')))
      ++listed.notCards;
    else
      listed.bases.insert(base);
  }
  ::closedir(dir);
  return listed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::EnsureQuietApplication();
  static auto* platform = new zv::ScriptedPlatform;  // kept for the whole run
  zv::setPlatform(platform);
  const QByteArray scratch = QFile::encodeName(zv::fuzz::ScratchFolder());
  const QByteArray folder = scratch + "/db", outside = scratch + "/outside.zcd";
  ::mkdir(folder.constData(), 0755);
  Put(outside, "\"01000100\"\r\n\"outside\"\r\n");
  Empty(folder);
  MakeFolder(folder, outside, data, size);
  const Listed listed = ListHere(folder);
  const int expected = std::min<int>(int(listed.bases.size()), zv::kCardSlots - 1);

  // The folder's own reading, and what it reports.
  zv::ResetModule1();
  zv::ResetWindowState();
  zv::M.setDbPath(QFile::decodeName(folder));
  {
    zv::DbFolder read(false);
    const zv::FolderReport report = read.load();
    Check(bool(report.folder));
    Check(report.cardFilesListed == int(listed.bases.size()));
    Check(zv::M.numCards() == expected);
    Check(report.allCardsLoaded.ok == (listed.notCards == 0 && listed.bases.size() <= qsizetype(zv::kCardSlots - 1)));
    if (listed.notCards > 0) Check(report.allCardsLoaded.message.contains(QStringLiteral("cannot use the names")));
    QSet<QString> names;
    for (int i = 1; i <= zv::M.numCards(); ++i) names.insert(zv::M.cardName(i));
    Check(names.size() == expected);
    for (const QString& name : std::as_const(names)) Check(listed.bases.contains(name));
  }

  // Opened by the main window, thumbnails and all, then read again.
  zv::ResetModule1();
  zv::ResetWindowState();
  platform->messages.clear();
  zv::M.setDbPath(QFile::decodeName(folder));
  zv::Form1* form = zv::Form1::instance();
  for (int round = 0; round < 2; ++round) {
    Check(form->LoadAllCards());
    form->waitForPictures();
    Check(zv::M.numCards() == expected);
  }
  for (int i = 1; i <= zv::M.numCards(); ++i) {
    const QString listedSound = zv::FindCardSound(i, zv::SoundLook::LastListing);
    Check(listedSound == zv::FindCardSound(i));
    form->box_MouseMove(i, 0, 0, 10, 10);
  }
  for (const zv::ShownMessage& m : std::as_const(platform->messages)) Check(!m.text.isEmpty());
  platform->messages.clear();
  zv::Form1::destroyInstance();
  return 0;
}
