#pragma once
// The new-database wizard: a name, a place, the new folder, then the card
// design dialog, whose closing writes the information file.
#include <QDialog>

#include "controls/firstuse.h"
#include "database/result.h"

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zv {

class PucTextTip;

class NewForm : public QDialog, public FirstUse<NewForm> {
  Q_OBJECT
 public:
  // Shows a fresh wizard modally; returns when it has closed: true when it
  // made a new database folder.
  static bool showWizard();
  // FirstUse: existing() is the wizard while it is open, else nullptr.

  // Whether a database name may become a folder name on every system (inside
  // `base`, when given, without making too long a path); fails with the
  // message to show when it may not.
  static Result NameIsUsable(const QString& name, const QString& base = {});

 public slots:
  void N1_Click();
  void N2_Click();
  void B2_Click();
  void BtnOK_Click();
  void Btncancel_Click();
  void BtnVid_Click();
  void mnuFVid_Click();
  void mnuFHelp_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  explicit NewForm(QWidget* parent = nullptr);
  void Form_Load();
  void ShowNamePage();
  // Sets dbPath and makes the folder: made, refused (the name page is shown
  // again after its message), or failed (not reported here).
  enum class Made { Yes, Refused, Failed };
  Made CreateDatabase(const QString& base);
  // The folder a "Custom Directory" database goes into.
  QString CustomBase() const;
  bool made_ = false;

  QWidget* F1 = nullptr;  // welcome page
  QWidget* F2 = nullptr;  // name page
  QWidget* F3 = nullptr;  // location page
  QLineEdit* DBName = nullptr;
  QLabel* lblCap = nullptr;
  QLabel* lblSubCap = nullptr;
  QLabel* LblCustDir = nullptr;
  PucTextTip* Tip2 = nullptr;
  QRadioButton* Option1 = nullptr;  // "Custom Directory"
  QRadioButton* Option2 = nullptr;  // "On the Network"
  QPushButton* BtnVid = nullptr;
  QPushButton* B2 = nullptr;
  QPushButton* N1 = nullptr;
  QPushButton* N2 = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* Btncancel = nullptr;
  QMenuBar* menuBar = nullptr;
  QAction* mnuFVid = nullptr;
  QAction* mnuFHelp = nullptr;
  QString TxtMyDocs;
  QString WKDPathTxt;
};

}  // namespace zv
