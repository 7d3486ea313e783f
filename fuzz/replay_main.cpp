// Replays the kept inputs of a fuzz target through its entry point, in the
// normal build (no fuzzing runtime, no sanitizers): every file of the folders
// named, in name order, with the limits the target is run with.
//
//   zorvane_NAME_replay --seconds S --megabytes M FOLDER...
//
// An input fails the run when the target stops the program (a trap, a crash,
// an abort), when it takes more than S seconds of processor time (or ten times
// that on the clock: a read that waits for ever uses no processor), or when
// the program's peak memory passes M megabytes. Each input is named on the
// error output before it runs, so the last name there is the one that failed.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

const char* gCurrent = "";  // the input running now, for the signal handlers

void Say(const char* a, const char* b = "", const char* c = "") {
  // Only calls that are safe in a signal handler.
  for (const char* s : {a, b, c}) {
    const size_t n = std::strlen(s);
    if (n > 0 && ::write(2, s, n) < 0) return;
  }
}

void OnOverTime(int sig) {
  Say(sig == SIGPROF ? "FAILED: too much processor time on " : "FAILED: no end in sight on ", gCurrent, "\n");
  ::_exit(3);
}

void OnCrash(int sig) {
  const char* what = sig == SIGSEGV ? "a bad memory access"
                     : sig == SIGBUS ? "a bus error"
                     : sig == SIGILL ? "a trap: a check of the target failed"
                     : sig == SIGFPE ? "an arithmetic fault"
                                     : "an abort";
  Say("FAILED: the program stopped on ", gCurrent, ": ");
  Say(what, "\n");
  ::_exit(4);
}

void Arm(long seconds) {
  itimerval cpu{};
  cpu.it_value.tv_sec = seconds;
  ::setitimer(ITIMER_PROF, &cpu, nullptr);
  ::alarm(unsigned(seconds * 10));
}

std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> files;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string path = folder + "/" + e->d_name;
      struct stat st {};
      if (e->d_name[0] != '.' && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(path);
    }
    ::closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool ReadAll(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  uint8_t buf[65536];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->insert(bytes->end(), buf, buf + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

long PeakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  long seconds = 1, megabytes = 2048;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc)
      seconds = std::atol(argv[++i]);
    else if (arg == "--megabytes" && i + 1 < argc)
      megabytes = std::atol(argv[++i]);
    else
      folders.push_back(arg);
  }
  if (folders.empty() || seconds < 1 || megabytes < 1) {
    std::fprintf(stderr, "usage: %s --seconds S --megabytes M FOLDER...\n", argv[0]);
    return 2;
  }
  // As in the tests: the user's own folders are out of reach.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
  ::signal(SIGPROF, OnOverTime);
  ::signal(SIGALRM, OnOverTime);
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::signal(sig, OnCrash);

  int count = 0;
  for (const std::string& folder : folders) {
    const std::vector<std::string> files = FilesOf(folder);
    if (files.empty()) {
      std::fprintf(stderr, "FAILED: no inputs in %s\n", folder.c_str());
      return 2;
    }
    for (const std::string& path : files) {
      std::vector<uint8_t> bytes;
      if (!ReadAll(path, &bytes)) {
        std::fprintf(stderr, "FAILED: cannot read %s\n", path.c_str());
        return 2;
      }
      gCurrent = path.c_str();
      Say("replaying ", gCurrent, "\n");
      Arm(seconds);
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      Arm(0);
      if (PeakMegabytes() > megabytes) {
        std::fprintf(stderr, "FAILED: %s took the program past %ld MB (%ld MB)\n", gCurrent, megabytes,
                     PeakMegabytes());
        return 1;
      }
      ++count;
    }
  }
  std::fprintf(stderr, "%d inputs replayed, each within %ld s of processor time; peak memory %ld MB\n", count,
               seconds, PeakMegabytes());
  return 0;
}
