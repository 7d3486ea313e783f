#pragma once
// The icon file dialog: the entries of one folder as eight large icons with
// names in two columns of four, paged by a slider, with a drives page, Up a
// Level and Browse Network. Folder mode picks a database folder, picture mode
// a ".bmp" picture.
#include <QDialog>
#include <QPixmap>
#include <QStringList>

#include <array>

#include "controls/firstuse.h"
#include "database/result.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace zv {

// What the icon file dialog was answered.
struct FileDialogResult {
  enum class Answer {
    Chosen,   // path holds the full path chosen
    Cancel,   // its Cancel or Esc
    Nothing,  // its close box, or a failure it reported itself
  };
  Answer answer = Answer::Nothing;
  QString path;
};

// Folder mode: the chosen database folder, Cancel, or nothing.
FileDialogResult BrowseForDatabase(const QString& startFolder);
// Picture mode: *chosen takes the full path of the chosen ".bmp" file, or
// Cancel. A start folder that cannot be read is not shown here: the result
// fails with its description and Cancel is answered, for the caller's own
// message.
Result BrowseForPicture(const QString& startFolder, FileDialogResult* chosen);

class FileForm : public QDialog, public FirstUse<FileForm> {
  Q_OBJECT
  friend FirstUse<FileForm>;
  static FileForm* make();
 public:
  static constexpr int kSlots = 8;
  // FirstUse: the one dialog, made (and loaded) on first use; unload() closes
  // and destroys it, and the next use makes it again.

  // Readies the dialog for one call (folder, lists, slider, result, pattern,
  // heading) and fills the slots. Fails with a description when the folder
  // cannot be read.
  Result Prepare(const QString& folder, bool pictureMode);

  // ---- the engine ----
  void FillBrowser();
  void ShowDrives();
  void ShowDriveCaption();
  void SelectBrowserItem(int slot);
  void OpenBrowserItem(int slot);
  static int GetDriveKind(const QString& entry);

  // ---- state, for the callers and tests ----
  QString currentFolder() const { return cur_; }
  bool pictureMode() const { return pictureMode_; }
  QString slotTag(int slot) const { return tags_[slot]; }

 public slots:
  void Fslide_Change();
  void upFoldBut_Click();
  void StdDiBoxBut_Click();
  void OKbut_Click();
  void CancelBut_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  explicit FileForm(QWidget* parent = nullptr);
  void Form_Load();
  // The current folder changes (Dir1_Change): lists, folder bar, slots.
  void setCurrentFolder(const QString& path);
  void Dir1_Change();
  void refreshLists();
  void setSlider(int value);
  void setBar(const QString& text, const QPixmap& icon);
  void hideSlot(int i);
  // Both folder buttons follow the stored Up a Level lock (the teacher
  // options' tick box): any value but "False" locks them.
  void readUpLevelLock();

  QString cur_;
  bool pictureMode_ = false;
  QStringList dirs_;   // subfolders of the current folder, full paths, alphabetical
  QStringList files_;  // listed files of the current folder, names, alphabetical
  QStringList drives_;
  // The slots: icon and name label; each slot's kind ("Drive", "Dir", "zdb",
  // "File") is held beside them.
  std::array<QLabel*, kSlots> iconBox{};
  std::array<QLabel*, kSlots> fileNameBox{};
  std::array<QString, kSlots> tags_{};
  QScrollBar* Fslide = nullptr;
  QLineEdit* SelectedFnameBox = nullptr;
  QLabel* CurDirIcon = nullptr;
  QLabel* CurDirBox = nullptr;
  QLabel* FileLabel = nullptr;
  QToolButton* upFoldBut = nullptr;
  QToolButton* StdDiBoxBut = nullptr;
  QPushButton* OKbut = nullptr;
  QPushButton* CancelBut = nullptr;
  QString TLPath;  // [Working Dir] Path as read when the dialog was created
  bool unloadAfter_ = false;
  // What this showing was answered: a name chosen in the folder shown (OK or a
  // double-click on a database), a folder picked through the browse button, or
  // Cancel. None when the close box ended it.
  enum class Answer { None, Name, Folder, Cancel };
  Answer answer_ = Answer::None;
  QString chosen_;  // the name or path the dialog hands back
  friend FileDialogResult BrowseForDatabase(const QString&);
  friend Result BrowseForPicture(const QString&, FileDialogResult*);
};

// Pictures of the dialog's slots and buttons, drawn by the program.
namespace fileicons {
QPixmap closedFolder();
QPixmap folder2s();  // a database folder
QPixmap file();
QPixmap openFolder();
QPixmap myPC();
QPixmap drive(int kind);
QPixmap upLevel();
QPixmap network();
}  // namespace fileicons

}  // namespace zv
