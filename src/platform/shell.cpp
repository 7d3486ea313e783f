/*
 * Wraps the platform object for shell work: opening a document, giving the documents folder, and
 * finding the files the program ships. ShellOpen turns the platform's yes or no into a number that
 * OpenDocument tests against 32, while ShippedFile and WorkingFolder turn names and settings into
 * the paths callers read or write.
 */
#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>

#include "database/settings.h"
#include "platform/platform.h"

namespace zv {

int ShellOpen(const QString& path) {
  return platform().shellOpen(path) ? 42 : kNoProgramToOpen;  // 42: the system's "done"
}

Result OpenDocument(const QString& path, const QString& what, const QString& needs) {
  // Any result above 32 counts as opened, so ShellOpen's 42 passes and kNoProgramToOpen (31) falls
  // through to the failure built from what and needs.
  if (ShellOpen(path) > 32) return Result::Ok();
  return Result::Failed(
      QStringLiteral("No program that can show %1 was found, so it cannot be opened. %2").arg(what, needs));
}

QString GetSpecialFolderPath(int folderCode) {
  // Code 5: the user's personal documents folder; no caller asks for another.
  if (folderCode == 5) return platform().documentsFolder();
  return {};
}

// The program folder is tried first, then the executable's folder, and the program-folder path
// comes back even when neither holds the file.
QString ShippedFile(const QString& relative) {
  const QString inProgramFolder = QDir(ProgramFolder()).filePath(relative);
  if (QFileInfo::exists(inProgramFolder)) return inProgramFolder;
  const QString beside = platform().executableFolder();
  if (!beside.isEmpty()) {
    const QString besideExecutable = QDir(beside).filePath(relative);
    if (QFileInfo::exists(besideExecutable)) return besideExecutable;
  }
  return inProgramFolder;
}

QString WorkingFolder(const QString& setting) {
  if (setting != QLatin1String("MyDocs")) return setting;
  const QString docs = platform().documentsFolder();
  if (!docs.isEmpty() && !QFileInfo(docs).isDir()) QDir().mkpath(docs);
  return docs;
}

}  // namespace zv
