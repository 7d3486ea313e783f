#pragma once
// A Platform for tests: answers come from queues, everything shown is recorded.
#include <QList>
#include <QMap>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/platform.h"

namespace zv {

class ScriptedPlatform : public Platform {
 public:
  MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                       MsgButtons buttons) override;
  void notice(const QString& title, const QString& text) override;
  void beep() override { ++beeps; }
  // Records the path; fails with soundRefusal when that is set.
  Result playSound(const QString& wavPath, std::function<void(const Result&)> failed) override;
  double random() override;
  void seedRandom(quint32 seed) override { seeded = true; lastSeed = seed; }
  QDateTime now() override { return clock; }

  // ---- folders, drives, documents and outside programs ----
  QString browseForFolder(const QString& title, const QString& prompt, const QString& startFolder) override;
  QStringList drives() override { return driveList; }
  int driveKind(const QString& root) override { return driveKinds.value(root, 3); }
  QString currentDriveRoot() override { return driveRoot; }
  QString documentsFolder() override { return documents; }
  // Records the call; "starts" only programs that exist as files.
  bool startProgram(const QString& program, const QStringList& arguments) override;
  // Records the path; false when shellOpenRefuses.
  bool shellOpen(const QString& path) override {
    opened.append(path);
    return !shellOpenRefuses;
  }
  QString executableFolder() override { return executable; }
  // Folders listed in unwritableFolders cannot be written; any other is tried for real.
  bool folderWritable(const QString& folder) override;
  QStringList unwritableFolders;

  // ---- files chosen by the user ----
  QString chooseOpenFile(const OpenFileRequest& request) override;
  // Answers in order (empty: cancelled; none left: cancelled), and the requests seen.
  std::deque<QString> openFileAnswers;
  QList<OpenFileRequest> openFileRequests;

  // ---- the clipboard (held here, never the system's) ----
  void clearClipboard() override { clipboardText.clear(); clipboardImage = QImage(); ++clipboardClears; }
  bool setClipboardText(const QString& text) override;
  bool setClipboardImage(const QImage& image) override;
  QString clipboardText;
  QImage clipboardImage;
  int clipboardClears = 0;
  bool clipboardRefuses = false;  // a clipboard that takes nothing

  // ---- printers ----
  QStringList printerNames() override { return printers; }
  QString defaultPrinterName() override { return defaultPrinter; }
  QString currentPrinter() override { return current; }
  void setCurrentPrinter(const QString& name) override { current = name; }
  // Each job becomes printFolder/job-N.pdf (N from 1), recorded in printJobs; with
  // printFolder empty, jobs go to the current printer's name (none: they fail).
  QString printJobFile() override;
  QStringList printers;
  QString defaultPrinter;
  QString current;
  QString printFolder;
  QStringList printJobs;

  // ---- colours and addresses ----
  QColor chooseColour(const QColor& initial) override;
  std::deque<QColor> colourAnswers;  // invalid or none left: cancelled
  QList<QColor> colourRequests;      // the initial colours asked with
  void openAddress(const QString& address) override { addressesOpened.append(address); }
  QStringList addressesOpened;
  // ---- recording and playing back ----
  // Each call in order: "record <path>", "pause recording", "resume recording",
  // "stop recording", "play <path>", "pause playback", "stop playback".
  Result startRecording(const QString& wavPath) override;
  void pauseRecording() override { recorderCalls.append(QStringLiteral("pause recording")); }
  void resumeRecording() override { recorderCalls.append(QStringLiteral("resume recording")); }
  // Writes `recordedSound` into the file being recorded.
  Result stopRecording() override;
  Result startPlayback(const QString& wavPath, std::function<void(const Result&)> failed) override;
  void pausePlayback() override { recorderCalls.append(QStringLiteral("pause playback")); }
  void stopPlayback() override { recorderCalls.append(QStringLiteral("stop playback")); }
  QStringList recorderCalls;
  QString recordRefusal;    // when set, recording cannot start, for this reason
  QString stopFailure;      // when set, stopping the recording fails, for this reason
  QString playbackRefusal;  // when set, playing back cannot start, for this reason
  QByteArray recordedSound; // what a recording holds; a short WAV unless set
  QString recordingPath;    // the file being recorded, empty when none
  std::function<void(const Result&)> playbackFailed;  // the handler of the last playback

  // Answers of the folder picker in order (empty: none chosen), what it was
  // asked and the folder it was to show first.
  std::deque<QString> folderAnswers;
  QStringList folderPrompts;
  QStringList folderStarts;
  QStringList driveList;
  QMap<QString, int> driveKinds;
  // Tests give these temporary folders; the defaults name nothing that exists.
  QString driveRoot = QStringLiteral("/nonexistent-zorvane-test-root");
  QString documents;
  QString executable = QStringLiteral("/nonexistent-zorvane-test-program");
  // Each started program followed by its arguments.
  QList<QStringList> started;
  QStringList opened;
  bool shellOpenRefuses = false;  // no program opens documents
  // Programs that exist but fail to start.
  QStringList unstartable;

  // What was shown, in order.
  QList<ShownMessage> messages;
  QStringList soundsPlayed;  // the paths given to playSound, in order
  QString soundRefusal;      // when set, playSound fails for this reason
  std::function<void(const Result&)> soundFailed;  // the handler of the last card sound
  QList<ShownMessage> notices;
  int beeps = 0;
  bool seeded = false;
  quint32 lastSeed = 0;
  QDateTime clock = QDateTime(QDate(2026, 1, 5), QTime(9, 0));

  // Answers for message boxes; when empty, Yes/No boxes answer No and the rest Ok.
  std::deque<MsgAnswer> answers;
  // Runs while each message box is up, standing for what a real box's own
  // event loop delivers meanwhile (pictures finished on other threads, timers).
  std::function<void(const ShownMessage&)> whileShown;
  // Random numbers handed out in order; when empty, a fixed sequence is used.
  std::deque<double> randoms;

  int countMessages(const QString& text) const;

 private:
  quint64 state_ = 0x2545F4914F6CDD1DULL;
};

// Installs a fresh ScriptedPlatform for the life of the object.
class ScopedScriptedPlatform {
 public:
  ScopedScriptedPlatform();
  ~ScopedScriptedPlatform();
  ScriptedPlatform* operator->() { return &p_; }
  ScriptedPlatform& get() { return p_; }

 private:
  ScriptedPlatform p_;
};

}  // namespace zv
