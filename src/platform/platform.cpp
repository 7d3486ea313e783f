/*
 * Gives every caller one Platform through platform(): the one installed with setPlatform, or until
 * then a console fallback that writes messages to stderr and answers every other service with an
 * empty, false or failed result. The fallback's generator is seeded with 1, so its numbers repeat
 * from run to run until seedRandom changes the seed. The base Platform finds the executable's
 * folder from the running application and tests whether a folder is writable by making and
 * removing a temporary file.
 */
#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cstdio>

namespace zv {

namespace {

// Used until the program installs its windowed platform: messages go to stderr.
class ConsolePlatform : public Platform {
 public:
  MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon, MsgButtons buttons) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    // Yes/No questions, including YesNoKeepTheirs, are answered No; every other question is
    // answered Ok.
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoKeepTheirs ? MsgAnswer::No : MsgAnswer::Ok;
  }
  void notice(const QString& title, const QString& text) override { messageBox(text, title, MsgIcon::None, MsgButtons::Ok); }
  void beep() override {}
  Result playSound(const QString&, std::function<void(const Result&)>) override {
    return Result::Failed(QStringLiteral("No sound can be played here."));
  }
  double random() override { return gen_.generateDouble(); }
  void seedRandom(quint32 seed) override { gen_.seed(seed); }
  QDateTime now() override { return QDateTime::currentDateTime(); }
  QString browseForFolder(const QString&, const QString&, const QString&) override { return {}; }
  QStringList drives() override { return {}; }
  int driveKind(const QString&) override { return 0; }
  QString currentDriveRoot() override { return {}; }
  QString documentsFolder() override { return {}; }
  bool startProgram(const QString&, const QStringList&) override { return false; }
  bool shellOpen(const QString&) override { return false; }
  QString chooseOpenFile(const OpenFileRequest&) override { return {}; }
  void clearClipboard() override {}
  bool setClipboardText(const QString&) override { return false; }
  bool setClipboardImage(const QImage&) override { return false; }
  QStringList printerNames() override { return {}; }
  QString defaultPrinterName() override { return {}; }
  QString currentPrinter() override { return {}; }
  void setCurrentPrinter(const QString&) override {}
  QString printJobFile() override { return {}; }
  QColor chooseColour(const QColor&) override { return {}; }
  void openAddress(const QString&) override {}
  Result startRecording(const QString&) override {
    return Result::Failed(QStringLiteral("No sound can be recorded here."));
  }
  void pauseRecording() override {}
  void resumeRecording() override {}
  // The fallback never records, so ending a recording succeeds with nothing to finish.
  Result stopRecording() override { return Result::Ok(); }
  Result startPlayback(const QString&, std::function<void(const Result&)>) override {
    return Result::Failed(QStringLiteral("No sound can be played here."));
  }
  void pausePlayback() override {}
  void stopPlayback() override {}

 private:
  QRandomGenerator gen_{1};
};

ConsolePlatform& consolePlatform() {
  // Made on the first call and kept for the life of the process.
  static ConsolePlatform p;
  return p;
}

// Stays null until setPlatform installs one; setPlatform(nullptr) brings the fallback back.
Platform* g_platform = nullptr;

}  // namespace

QString Platform::executableFolder() {
  // Without a QCoreApplication there is no executable folder, so the empty text is returned.
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

bool Platform::folderWritable(const QString& folder) { return ProbeFolderWritable(folder); }

Platform& platform() { return g_platform ? *g_platform : consolePlatform(); }

void setPlatform(Platform* p) { g_platform = p; }

bool ProbeFolderWritable(const QString& folder) {
  if (folder.isEmpty() || !QDir(folder).exists()) return false;
  // QTemporaryFile fills in the XXXXXX, so two probes of the same folder do not collide; the
  // leading dot hides the file on Unix-like systems.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zorvane-write-test-XXXXXX")));
  probe.setAutoRemove(true);
  // A file that cannot be made means the folder counts as not writable.
  if (!probe.open()) return false;
  probe.close();
  // The answer also requires that the probe file can be removed again; a folder where files can be
  // made but not deleted answers false.
  return probe.remove();
}

}  // namespace zv
