// Opening a database folder, opening the last one, and starting a new one.
#include <QDir>
#include <QFileInfo>


#include "board/windowstate.h"
#include "controls/showerror.h"
#include "database/dbfiles.h"
#include "database/dbfolder.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "editing/designform.h"
#include "mainwindow/fileform.h"
#include "mainwindow/form1.h"
#include "mainwindow/menuparts.h"
#include "mainwindow/newform.h"
#include "platform/platform.h"
#include "platform/shell.h"

namespace zv {

namespace {


// Said once when a database opens whose folder cannot be written from here.
constexpr const char* kLookOnlyDatabase =
    "This database can only be looked at here: it cannot be changed from this computer.";

void ShowOpenFailure() {
  platform().messageBox(DbFolder::NotListed().message, QStringLiteral("Error"), MsgIcon::Critical, MsgButtons::Ok);
}

// Where File / "Open..." starts when no working folder is set: beside the
// database opened last, else the user's Documents folder.
QString OpenStartFolder() {
  const QString last = ini::Read(ini::LastDbPath);
  if (!last.isEmpty()) {
    const QFileInfo fi(last);
    const QString parent = fi.absolutePath();
    if (fi.isDir() && QFileInfo(parent).isDir()) return parent;
  }
  const QString docs = WorkingFolder(QStringLiteral("MyDocs"));
  return docs.isEmpty() ? ProgramFolder() : docs;
}

}  // namespace

void Form1::setMenuTitleEnabled(int title, bool on) {
  if (title < 0 || title >= 4) return;
  menuTitleOn_[title] = on;
  if (MenuTop[title]) MenuTop[title]->setEnabled(on);
}

// Steps 6 to 10 of an open: read the folder, keep each card's place, lay the
// cards out and record the folder. Returns false (after the message) when the
// folder cannot be read; nothing is undone then.
static bool LoadOpenedFolder(Form1* f) {
  const QDir dir(M.dbPath());
  // The bin belongs to the database it was shown for: left showing, it would
  // lie over this one's first card.
  f->PutAwayBin();
  // Found out once, by trying: a folder that cannot be written from here (a
  // read-only share, one this account may not change) is opened to be looked
  // at only, and no command that would write into it is offered.
  const bool writable = platform().folderWritable(M.dbPath());
  M.setFolderWritable(writable);
  ApplyAccessToMenus();
  // An empty name would read the program's working folder: treat it as missing.
  if (M.dbPath().isEmpty() || !dir.exists() || !dir.isReadable()) {
    M.setNumCards(0);
    f->UpdateTitle();
    ShowOpenFailure();
    return false;
  }
  // Half-written files of saves that were killed are cleared away first.
  if (writable) RemoveSaveLeftovers(M.dbPath());
  // More card files than card images: the first 100 are loaded and the
  // pupil is told about the rest; only a folder that cannot be listed fails.
  if (!f->LoadAllCards()) {
    ShowOpenFailure();
    return false;
  }
  M.setDesignCleared(false);
  for (int card = 1; card <= M.numCards() && card < kCardSlots; ++card) f->NoteShownPlace(card);
  f->EnableDatabaseCommands();
  W().currentCard = 1;
  f->UpdateTitle();
  f->TileCards();
  if (M.numCards() >= 1) f->ShowSelectBox(1);
  f->RememberLastDatabase();
  if (!writable)
    platform().messageBox(QString::fromLatin1(kLookOnlyDatabase), QStringLiteral("Information"),
                          MsgIcon::Information, MsgButtons::Ok);
  return true;
}

void Form1::OpenDatabase() {
  ShowCardView();
  const FileDialogResult chosen = BrowseForDatabase(OpenStartFolder());
  if (chosen.answer == FileDialogResult::Answer::Cancel) return;
  const QString folder = chosen.path;  // empty when the dialog was closed
  // A folder name typed into the dialog that names no folder: the open
  // database stays as it was.
  if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
    ShowIfFailed(Result::Failed(QStringLiteral("The folder '") + folder + QStringLiteral("' was not found.")));
    return;
  }
  ClearDatabase();
  ClearAllCards();
  M.setDbPath(folder);
  UpdateTitle();
  LoadOpenedFolder(this);
}

void Form1::OpenLastDatabase() {
  const QString path = ini::Read(ini::LastDbPath);
  ShowCardView();
  M.setDbPath(path);
  UpdateTitle();
  LoadOpenedFolder(this);
}

void Form1::EnableDatabaseCommands() {
  W().menuState.set(CommandId::Print, MenuState::Show);
  // The outline shows round a card; a database without cards (a new one) has
  // none to show it round, and an outline on its own sits over the menu titles.
  if (M.numCards() >= 1 && W().currentCard >= 1 && W().currentCard <= M.numCards())
    SelectBox()->show();
  else
    SelectBox()->hide();
  for (int t = 1; t <= 3; ++t) setMenuTitleEnabled(t, true);
  setRefreshBoxEnabled(true);
  setViewButtonsEnabled(true);
}

void Form1::RememberLastDatabase() {
  // A path the settings file cannot hold (characters outside Windows-1252)
  // would come back as another path: the folder stays open but is not stored.
  if (!FitsCp1252(M.dbPath())) return;
  const Result stored = ini::Write(ini::LastDbPath, M.dbPath());
  if (stored || toldLastDatabaseNotStored_) return;
  toldLastDatabaseNotStored_ = true;
  platform().messageBox(
      QStringLiteral("This database is open, but Zorvane could not remember it as the last database opened.\n%1")
          .arg(stored.message),
      QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
}

void Form1::DisableDatabaseCommands() {
  M.setDbPath(QString());
  M.setNumCards(0);
  W().currentCard = 0;
  SetNoDatabaseTitle();
  W().menuState.set(CommandId::Print, MenuState::IfSelect);
  SelectBox()->hide();
  for (int t = 1; t <= 3; ++t) setMenuTitleEnabled(t, false);
  setRefreshBoxEnabled(false);
  setViewButtonsEnabled(false);
}

void Form1::StartNewDatabase() {
  const QString before = M.dbPath();
  const bool wasOpen = menuTitleEnabled(1) && !before.isEmpty();
  // None of these steps reports a failure or stops the next one.
  DeleteAnswersFile();
  // The design dialog's next use starts afresh.
  ResetDesignForm();
  SetNoDatabaseTitle();
  ShowCardView();
  ClearDatabase();
  PutAwayBin();
  // A new database starts as one made right after start-up: it takes no map
  // picture and no card size over from the database open before.
  M.setCardSize(0);
  M.setMapPicturePath(QStringLiteral("none"));  // the background follows
  if (NewForm::showWizard()) return;
  // Cancelled: the database open before comes back as an open brings it, or,
  // when there was none (or it is gone), no database stays open at all. The
  // cleared design is never left standing for the old folder.
  if (wasOpen && QFileInfo(before).isDir()) {
    M.setDbPath(before);
    UpdateTitle();
    if (LoadOpenedFolder(this)) return;
  }
  DisableDatabaseCommands();
}

}  // namespace zv
