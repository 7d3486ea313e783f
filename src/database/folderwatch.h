#pragma once
// Tells the refresh tick whether anything in the database folder changed
// since it last asked, without looking at each file. Where the system cannot
// tell (no change notification, a network file system whose other users'
// changes are not announced) it says so, and the tick looks at each file.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv {

class FolderWatch {
 public:
  FolderWatch() = default;
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch();

  // Watches `folder` from now on (an earlier folder is let go); forgets what
  // happened before.
  void watch(const QString& folder);
  const QString& folder() const { return folder_; }
  // True when every change to the folder's files is announced here.
  bool reliable() const { return fd_ >= 0 && local_; }
  // True when something in the folder may have changed since the last call
  // (always true when the watch is not reliable). *names (when given) gets the
  // names of the files announced, or is left empty with *all set when the
  // notices cannot say which (too many at once, or no notices here).
  bool takeChanged(QStringList* names = nullptr, bool* all = nullptr);

 private:
  void stop();
  QString folder_;
  int fd_ = -1;
  int wd_ = -1;
  bool local_ = false;
};

}  // namespace zv
