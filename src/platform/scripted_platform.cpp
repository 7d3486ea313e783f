/*
 * Stands in for the system in tests: choosers, message boxes and random draws take the front of a
 * public queue, falling back to a cancel-like answer when it is empty, while each call is appended
 * to a public list. Recordings and print jobs go to real files, so code reading them back works.
 */
#include "platform/scripted_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/wavfile.h"

namespace zv {

MsgAnswer ScriptedPlatform::messageBox(const QString& text, const QString& title, MsgIcon icon,
                                       MsgButtons buttons) {
  // The box is recorded before whileShown runs and before an answer is taken, so a box shown from
  // whileShown takes the next queued answer first.
  messages.append({title, text, icon, buttons});
  if (whileShown) whileShown(ShownMessage(messages.back()));  // a copy: it may show more
  if (!answers.empty()) {
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  // With no answers queued, OkCancel gives Cancel and both Yes/No kinds give No.
  switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoKeepTheirs: return MsgAnswer::No;
    case MsgButtons::OkCancel: return MsgAnswer::Cancel;
    default: return MsgAnswer::Ok;
  }
}

// Kept apart from messages: countMessages ignores notices and no queued answer is used.
void ScriptedPlatform::notice(const QString& title, const QString& text) {
  notices.append({title, text, MsgIcon::None, MsgButtons::Ok});
}

double ScriptedPlatform::random() {
  if (!randoms.empty()) {
    double r = randoms.front();
    randoms.pop_front();
    return r;
  }
  // xorshift: repeatable numbers in [0, 1)
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  // Shifting by 11 keeps 53 bits, at most 2^53 − 1, so dividing by 2^53 stays below 1.
  return double((state_ * 2685821657736338717ULL) >> 11) / double(1ULL << 53);
}

int ScriptedPlatform::countMessages(const QString& text) const {
  int n = 0;
  for (const auto& m : messages)
    if (m.text == text) ++n;
  return n;
}

// The destructor installs no platform at all rather than one installed before.
ScopedScriptedPlatform::ScopedScriptedPlatform() { setPlatform(&p_); }
ScopedScriptedPlatform::~ScopedScriptedPlatform() { setPlatform(nullptr); }

QString ScriptedPlatform::browseForFolder(const QString& title, const QString& prompt,
                                          const QString& startFolder) {
  // Title and prompt are joined by a bar: "Open" and "Pick" are kept as "Open|Pick".
  folderPrompts.append(title + QLatin1Char('|') + prompt);
  folderStarts.append(startFolder);
  if (folderAnswers.empty()) return {};
  QString a = folderAnswers.front();
  folderAnswers.pop_front();
  return a;
}

bool ScriptedPlatform::folderWritable(const QString& folder) {
  // cleanPath makes "/tmp/x/" match "/tmp/x"; a folder not listed is probed on disk.
  for (const QString& refused : unwritableFolders)
    if (QDir::cleanPath(refused) == QDir::cleanPath(folder)) return false;
  return ProbeFolderWritable(folder);
}

bool ScriptedPlatform::startProgram(const QString& program, const QStringList& arguments) {
  started.append(QStringList{program} + arguments);
  return QFileInfo(program).isFile() && !unstartable.contains(program);
}

}  // namespace zv

namespace zv {

QString ScriptedPlatform::chooseOpenFile(const OpenFileRequest& request) {
  openFileRequests.append(request);
  if (openFileAnswers.empty()) return {};
  QString a = openFileAnswers.front();
  openFileAnswers.pop_front();
  return a;
}

bool ScriptedPlatform::setClipboardText(const QString& text) {
  clipboardImage = QImage();
  clipboardText = clipboardRefuses ? QString() : text;
  return !clipboardRefuses;
}

bool ScriptedPlatform::setClipboardImage(const QImage& image) {
  clipboardText.clear();
  clipboardImage = clipboardRefuses ? QImage() : image;
  return !clipboardRefuses && !image.isNull();
}

QString ScriptedPlatform::printJobFile() {
  if (printFolder.isEmpty()) return {};
  // N counts earlier jobs plus one, so the first is job-1.pdf; with no folder nothing is recorded.
  const QString path = printFolder + QStringLiteral("/job-%1.pdf").arg(printJobs.size() + 1);
  printJobs.append(path);
  return path;
}

QColor ScriptedPlatform::chooseColour(const QColor& initial) {
  colourRequests.append(initial);
  if (colourAnswers.empty()) return {};
  QColor c = colourAnswers.front();
  colourAnswers.pop_front();
  return c;
}

Result ScriptedPlatform::startRecording(const QString& wavPath) {
  recorderCalls.append(QStringLiteral("record ") + wavPath);
  if (!recordRefusal.isEmpty()) return Result::Failed(recordRefusal);
  WavWriter w;  // an empty recording until it stops
  // A path that cannot be written fails here, at the start, rather than at stop.
  if (!w.open(wavPath, WavFormat{}) || !w.finish()) return Result::Failed(w.errorString());
  recordingPath = wavPath;
  return Result::Ok();
}

Result ScriptedPlatform::stopRecording() {
  recorderCalls.append(QStringLiteral("stop recording"));
  if (recordingPath.isEmpty()) return Result::Ok();
  const QString path = recordingPath;
  // Cleared before stopFailure is checked, so a failed stop still ends the recording and a second
  // stop succeeds.
  recordingPath.clear();
  if (!stopFailure.isEmpty()) return Result::Failed(stopFailure);
  QByteArray bytes = recordedSound;
  if (bytes.isEmpty()) {
    WavWriter w;
    const QByteArray samples(2205 * 2, '\x10');  // a tenth of a second
    if (!w.open(path, WavFormat{}) || !w.write(samples.constData(), samples.size()) || !w.finish())
      return Result::Failed(w.errorString());
    return Result::Ok();
  }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    return Result::Failed(f.errorString());
  return Result::Ok();
}

Result ScriptedPlatform::playSound(const QString& wavPath, std::function<void(const Result&)> failed) {
  soundsPlayed.append(wavPath);
  // Only the last handler is kept; a test calls it to stand for a sound failing while it plays.
  soundFailed = std::move(failed);
  return soundRefusal.isEmpty() ? Result::Ok() : Result::Failed(soundRefusal);
}

Result ScriptedPlatform::startPlayback(const QString& wavPath, std::function<void(const Result&)> failed) {
  recorderCalls.append(QStringLiteral("play ") + wavPath);
  playbackFailed = std::move(failed);
  return playbackRefusal.isEmpty() ? Result::Ok() : Result::Failed(playbackRefusal);
}

}  // namespace zv
