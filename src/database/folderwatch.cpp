#include "database/folderwatch.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <errno.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace zv {

namespace {
#ifdef Q_OS_LINUX
// File systems on this machine's own discs: a change by any program here is
// announced. On network file systems changes by other machines are not.
bool IsLocalFileSystem(const QByteArray& path) {
  struct statfs fs {};
  if (::statfs(path.constData(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2/3/4
    case 0x01021994:  // tmpfs
    case 0x9123683E:  // btrfs
    case 0x58465342:  // xfs
    case 0x794C7630:  // overlayfs
    case 0x4D44:      // FAT
    case 0x2011BAB0:  // exFAT
    case 0x5346544E:  // NTFS
    case 0xF2F52010:  // f2fs
      return true;
    default:
      return false;
  }
}
#endif
}  // namespace

FolderWatch::~FolderWatch() { stop(); }

void FolderWatch::stop() {
#ifdef Q_OS_LINUX
  if (fd_ >= 0) ::close(fd_);
#endif
  fd_ = -1;
  wd_ = -1;
  local_ = false;
}

void FolderWatch::watch(const QString& folder) {
  stop();
  folder_ = folder;
#ifdef Q_OS_LINUX
  if (folder.isEmpty()) return;
  const QByteArray native = QFile::encodeName(folder);
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  wd_ = ::inotify_add_watch(fd_, native.constData(),
                            IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE |
                                IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
  if (wd_ < 0) {
    stop();
    return;
  }
  local_ = IsLocalFileSystem(native);
#endif
}

bool FolderWatch::takeChanged(QStringList* names, bool* all) {
  if (all) *all = true;
  if (fd_ < 0) return true;
#ifdef Q_OS_LINUX
  bool any = false, overflow = false;
  alignas(struct inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      any = true;
      for (ssize_t at = 0; at + ssize_t(sizeof(struct inotify_event)) <= n;) {
        const auto* ev = reinterpret_cast<const struct inotify_event*>(buf + at);
        if (ev->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) overflow = true;
        if (names && ev->len > 0) names->append(QFile::decodeName(QByteArray(ev->name)));
        at += ssize_t(sizeof(struct inotify_event)) + ev->len;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    stop();  // the watch broke: from now on every tick looks at each file
    return true;
  }
  if (all) *all = overflow || !local_;
  if (overflow && names) names->clear();
  return any || !local_;
#else
  return true;
#endif
}

}  // namespace zv
