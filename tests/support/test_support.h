#pragma once
// Helpers every test program shares: temporary folders, file bytes, a fresh state.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "database/safefile.h"
#include "platform/scripted_platform.h"

namespace zvtest {

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);
// Lines joined with CR LF, the last one ended too.
QByteArray CrLf(std::initializer_list<const char*> lines);
// The path of a file or folder under tests/fixtures.
QString Fixture(const QString& name);
// Makes a symbolic link at `at` to `target` (which need not exist); the test
// fails when it cannot.
void Link(const QString& target, const QString& at);
// Copies a folder (not recursive into sub-folders' sub-folders) and returns the copy's path.
QString CopyFolder(const QString& from, const QString& to);

// A GIF of a picture of at most four colours (Qt writes no GIF).
QByteArray GifOf(const QImage& image);
// The bytes of a BMP file of the picture, as Qt writes one.
QByteArray BmpBytes(const QImage& image);
// The peak memory of this process so far, in megabytes: a test that measures
// what a read sets aside runs it in a process of its own (EXPECT_EXIT).
long PeakMegabytes();
// Sets or clears the file system's immutable flag of a file or folder (it
// holds even for root); false when this machine does not let it.
bool SetImmutable(const QString& path, bool on);

// Counts how often a folder is opened to be listed while it lives (the file
// system's own notices, so nothing in the program needs a seam for it).
class FolderOpens {
 public:
  explicit FolderOpens(const QString& folder);
  ~FolderOpens();
  FolderOpens(const FolderOpens&) = delete;
  FolderOpens& operator=(const FolderOpens&) = delete;
  // The openings of the folder since it was made; -1 when they cannot be
  // watched. Openings between two calls may count as one: the file system
  // merges notices alike that have not been read yet.
  int count();

 private:
  int fd_ = -1;
  int opens_ = 0;
};

// While it lives, this thread meets file permissions as an ordinary user
// does: the administrator's powers to read and write past them are laid down
// (tests may run as root) and taken up again afterwards, however the test
// ends. ok() is false (errno set) when they could not be laid down.
class AsAnOrdinaryUser {
 public:
  AsAnOrdinaryUser();
  ~AsAnOrdinaryUser();
  AsAnOrdinaryUser(const AsAnOrdinaryUser&) = delete;
  AsAnOrdinaryUser& operator=(const AsAnOrdinaryUser&) = delete;
  bool ok() const { return ok_; }

 private:
  quint32 saved_[6]{};  // the thread's capabilities before, as capget gives them
  bool ok_ = false;
};

// Sets the clock file stamps are held against (zv::StampClockNs) for as long
// as it lives, however the test ends.
// A file mapped into memory: writing the mapped bytes again changes the file
// without touching its times, as a rewrite within one tick of a coarse file
// system clock leaves them.
class MappedFile {
 public:
  explicit MappedFile(const QString& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  // Writes bytes of the file's own size over it; false for another size.
  bool write(const QByteArray& bytes);

 private:
  int fd_ = -1;
  size_t size_ = 0;
  char* bytes_ = nullptr;
};

// While it lives, no file this process writes may grow past `bytes`: a write
// beyond fails (as on a full disc) instead of ending the process. ok() is
// false when the limit could not be set.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(quint64 bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  quint64 was_[2]{};  // the limit before (soft, hard)
  void (*handler_)(int) = nullptr;
  bool ok_ = false;
};

class StampClockSet {
 public:
  explicit StampClockSet(qint64 (*clock)()) : was_(zv::StampClockNs) { zv::StampClockNs = clock; }
  ~StampClockSet() { zv::StampClockNs = was_; }
  StampClockSet(const StampClockSet&) = delete;
  StampClockSet& operator=(const StampClockSet&) = delete;

 private:
  qint64 (*was_)();
};

// The stamp clock set half a coarse clock tick after the file of stamp
// `written` was written: every read counts as made just after that write,
// too soon for its stamp to tell a later rewrite.
class StampClockJustAfter {
 public:
  explicit StampClockJustAfter(const zv::FileStamp& written);

 private:
  StampClockSet set_;
};

// A test that mounts a file system does it in a process of its own whose
// mounts are private (a mount namespace of its own, sharing nothing with the
// machine's): nobody else sees them, and they go with that process however it
// ends, also when it is killed.
//
// Runs the running test again in such a process and takes its verdict as this
// test's: true when it did, and the test is done. False where the test goes
// on here: in such a process already, or where this machine refuses one.
bool RanWithPrivateMounts();
// Empty where this process may mount for a test (its mounts are private);
// else why it may not.
std::string WhyNoPrivateMounts();
// The test fails when the process that started this one sees a mount at
// mountPoint.
void ExpectMountUnseenOutside(const QString& mountPoint);

// Every test starts from a fresh shared state, a scripted platform and its own
// program folder (ZORVANE_HOME) inside a temporary folder.
class ZvTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QString tempPath(const QString& name = QString()) const;
  QTemporaryDir tmp_;
  zv::ScriptedPlatform* sp = nullptr;

 private:
  zv::ScriptedPlatform platform_;
};

// A window's widget (or timer) by its object name; the test fails when none
// has that name.
template <class T>
T* Child(const QObject* parent, const QString& name) {
  T* c = parent ? parent->findChild<T*>(name) : nullptr;
  if (!c) ADD_FAILURE() << "no child named " << name.toStdString();
  return c;
}
// One of a row of widgets named by a common stem and their number ("menuPic3").
template <class T>
T* Child(const QObject* parent, const char* stem, int i) {
  return Child<T>(parent, QString::fromLatin1(stem) + QString::number(i));
}

}  // namespace zvtest
