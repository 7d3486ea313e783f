#pragma once
// The system's shell as the windows ask it: opening a document, naming a
// special folder and finding the files the program ships, through the
// platform seam.
#include <QString>

#include "database/result.h"

namespace zv {

// Opens a document or program with the system's "Open" action. Returns, as
// the system's call does, a number above 32 when it was opened and
// kNoProgramToOpen when no program to open it could be started.
constexpr int kNoProgramToOpen = 31;
int ShellOpen(const QString& path);
// Opens a document through ShellOpen; when no program to show it could be
// started, fails with the sentence that tells the pupil so: `what` names the
// document ("the User Guide"), `needs` says what the computer lacks.
Result OpenDocument(const QString& path, const QString& what, const QString& needs);
// What a PDF file needs, and what a text file needs, in those sentences.
inline constexpr char kPdfReaderNeeded[] = "It is a PDF file: a PDF reader needs to be installed.";
inline constexpr char kTextReaderNeeded[] = "It is a text file: a program that shows text needs to be installed.";
// The path of a system folder by its shell folder code followed by the
// separator; code 5 is the user's documents folder. Empty when unknown.
QString GetSpecialFolderPath(int folderCode);

// A file the program ships beside it ("Version.txt", "Uguide/Usersguide.pdf",
// "Videos/..."): in the program folder when it is there, else beside the
// executable, so that a ZORVANE_HOME that holds only settings still finds
// them. The program folder's path when neither holds it.
QString ShippedFile(const QString& relative);

// The folder a [Working Dir] Path value names: the token "MyDocs" (case
// counts) is the user's Documents folder, made when the account has none yet;
// any other value is that folder as it stands (the empty text stays empty).
QString WorkingFolder(const QString& setting);

}  // namespace zv
