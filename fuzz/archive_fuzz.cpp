// Tutorial archives made by the fuzzer (any format libarchive reads: tar, zip,
// RAR, compressed or not, with links of every kind), installed over an earlier
// install in a folder that has private files beside it and above it. Whatever
// the archive holds:
//   - nothing outside the videos folder is written, made, removed, linked to
//     or has its mode changed;
//   - a failed install leaves the earlier one exactly as it was;
//   - a successful one holds only plain files (one name each) and folders.
// Any breach aborts with the difference.
//
// Every file the process writes is capped at 1 MiB (so that a small input
// that unpacks to gigabytes fails quickly, and the failed-write path is
// exercised too). Meant for -max_len=4096 -timeout=20; seeds come from
// fuzz/archive_seeds.py.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz_support.h"
#include "teacher/tutorialarchive.h"

namespace {

std::string Describe(const std::string& path, const struct stat& st, bool withTimes) {
  std::string d = "mode " + std::to_string(st.st_mode) + " links " + std::to_string(st.st_nlink);
  if (S_ISLNK(st.st_mode)) {
    char target[4096];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    d += " to " + std::string(target, n > 0 ? size_t(n) : 0);
  } else if (S_ISREG(st.st_mode)) {
    d += " size " + std::to_string(st.st_size);
    if (withTimes)
      d += " mtime " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " ctime " +
           std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
    if (st.st_size <= 4096) {
      if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        d += " bytes " + std::string(buf, std::fread(buf, 1, sizeof buf, f));
        std::fclose(f);
      }
    }
  }
  return d;
}

// Every entry below `root` (not following links), by its path relative to
// `root`, leaving out the folder `skip` and what it holds. Folders are told by
// mode and entries only: the install makes and renames names in its parent.
using Tree = std::map<std::string, std::string>;
void Walk(const std::string& root, const std::string& rel, const std::string& skip, Tree* out) {
  DIR* dir = ::opendir((root + rel).c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string child = rel + "/" + name;
    if (child == skip) continue;
    struct stat st {};
    if (::lstat((root + child).c_str(), &st) != 0) continue;
    (*out)[child] = Describe(root + child, st, true);
    if (S_ISDIR(st.st_mode)) {
      (*out)[child] = "folder mode " + std::to_string(st.st_mode);
      Walk(root, child, skip, out);
    }
  }
  ::closedir(dir);
}

Tree Snapshot(const std::string& root, const std::string& skip = {}) {
  Tree t;
  Walk(root, "", skip, &t);
  return t;
}

[[noreturn]] void Breach(const char* what, const Tree& before, const Tree& after) {
  std::fprintf(stderr, "BREACH: %s\n", what);
  for (const auto& [path, d] : before) {
    const auto it = after.find(path);
    if (it == after.end())
      std::fprintf(stderr, "  gone:    %s (%s)\n", path.c_str(), d.c_str());
    else if (it->second != d)
      std::fprintf(stderr, "  changed: %s\n    from %s\n    to   %s\n", path.c_str(), d.c_str(), it->second.c_str());
  }
  for (const auto& [path, d] : after)
    if (!before.count(path)) std::fprintf(stderr, "  new:     %s (%s)\n", path.c_str(), d.c_str());
  std::abort();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::abort();
  }
}

void Setup() {
  zv::fuzz::EnsureApplication();
  // Each file the run writes stops at 1 MiB, with a failed write rather than the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = 1 << 20;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  Write(zv::fuzz::ScratchFolder() + QStringLiteral("/private.sh"), "#!/bin/sh\necho top\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  const QString scratch = zv::fuzz::ScratchFolder();
  const QString run = scratch + QStringLiteral("/run");
  const QString userData = run + QStringLiteral("/user data");
  const QString dest = userData + QStringLiteral("/Videos");
  QDir(run).removeRecursively();
  QDir().mkpath(dest);
  QDir().mkpath(run + QStringLiteral("/outside/folder"));
  Write(run + QStringLiteral("/private.sh"), "#!/bin/sh\necho run\n");
  Write(userData + QStringLiteral("/private.sh"), "#!/bin/sh\necho beside\n");
  Write(dest + QStringLiteral("/Oview.exe"), "first");
  Write(run + QStringLiteral("/Videos.rar"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

  const std::string root = QFile::encodeName(scratch).toStdString();
  const std::string destRel = "/run/user data/Videos";
  const Tree outsideBefore = Snapshot(root, destRel);
  const Tree destBefore = Snapshot(root + destRel);

  const zv::Result unpacked = zv::UnpackTutorialArchive(run + QStringLiteral("/Videos.rar"), dest);
  const bool ok = unpacked.ok;
  const QString& error = unpacked.message;

  const Tree outsideAfter = Snapshot(root, destRel);
  if (outsideAfter != outsideBefore) Breach("something outside the videos folder changed", outsideBefore, outsideAfter);
  const Tree destAfter = Snapshot(root + destRel);
  if (!ok) {
    if (error.isEmpty()) Breach("a failed install without a message", destBefore, destAfter);
    if (destAfter != destBefore) Breach("a failed install changed the earlier one", destBefore, destAfter);
    return 0;
  }
  for (const auto& [path, d] : destAfter) {
    struct stat st {};
    if (::lstat((root + destRel + path).c_str(), &st) != 0)
      Breach("an installed entry vanished", destBefore, destAfter);
    const bool plainFile = S_ISREG(st.st_mode) && st.st_nlink == 1;
    if (!plainFile && !S_ISDIR(st.st_mode))
      Breach("the install holds more than plain files and folders", {}, destAfter);
  }
  return 0;
}
