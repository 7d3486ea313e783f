#pragma once
// The teacher options: every teacher setting in one dialog, reached from the main
// window with Ctrl+Shift and the teacher's letter. Loading and the teacher's clicks
// change only the dialog's own fields; OK stores every setting in one replacement
// of the settings file and then pushes what acts at once into the main window, the
// file dialog, the report window and the shared values. Cancel changes nothing.
#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <utility>
#include <vector>

#include "controls/firstuse.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace zv {

struct IniKey;

// The maker's addresses behind the links (placeholders of our own).
struct MakerAddresses {
  static QString host() { return QStringLiteral("www.zorvane.example"); }
  static QString mail() { return QStringLiteral("support@zorvane.example"); }
};

class TeacherOps : public QDialog, public FirstUse<TeacherOps> {
  Q_OBJECT
 public:
  // One setting as OK stores it.
  using StoredValue = std::pair<const IniKey*, QString>;
  // What OK stores, in the order it stores it, as the dialog stands: the
  // mirrors, the chosen key letter, the working folder as OK settles it (a
  // custom folder not yet chosen stores the documents folder itself), the
  // saving folder, and the chosen printer's position and name.
  QList<StoredValue> valuesToStore() const;

  static constexpr std::array<int, 4> kSwatchColours{255, 16711680, 65535, 65280};

 public slots:
  void ok_but_Click();
  void cancel_but_Click();
  void cols_Click(int index);
  void colsBord_Click(int index);
  void cols_MouseMove(int index);
  void colsBord_MouseMove(int index);
  void btnColSel_Click();
  void Opt1_Click();
  void Opt2_Click();
  void BtnSetPath_Click();
  void BtnChkUpdate_Click();
  void HP1_Click();
  void HP2_Click();
  void Tab1_Click(int index);
  void Timer3_Timer();

 private:
  friend void ShowTeacherOptions();
  explicit TeacherOps(QWidget* parent);
  ~TeacherOps() override;
  void Form_Load();
  void BuildWindow();
  // Ticks a box as a click would, its mirror following.
  void tick(QCheckBox* box);
  void boxClicked(QCheckBox* box);
  void openMakerAddress(const QString& address);
  void finish(int result);
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  QTabWidget* Tab1 = nullptr;
  QPushButton* ok_but = nullptr;
  QPushButton* cancel_but = nullptr;

  // Folder Settings
  QRadioButton* Opt1 = nullptr;
  QRadioButton* Opt2 = nullptr;
  QFrame* FrmMyDoc = nullptr;
  QLineEdit* WorkingDirTxt = nullptr;
  QPushButton* BtnSetPath = nullptr;
  QCheckBox* ChkUp = nullptr;
  QLineEdit* txtSaveDir = nullptr;
  // Reporting
  QCheckBox* ChkT1 = nullptr;
  QCheckBox* ChkT2 = nullptr;
  QCheckBox* ChkT3 = nullptr;
  QCheckBox* ChkPRpt = nullptr;
  QCheckBox* ChkClue = nullptr;
  // Colours
  std::array<QLabel*, 4> cols{};
  std::array<QLabel*, 4> colsBord{};
  QPushButton* btnColSel = nullptr;
  // Misc.
  QComboBox* KeyCombo = nullptr;
  QCheckBox* ChkRemind = nullptr;
  QCheckBox* chkDelCrd = nullptr;
  QCheckBox* ChkSens = nullptr;
  QCheckBox* ChkSnd = nullptr;
  // Printer
  QComboBox* Printercombo = nullptr;
  // Database Options
  QCheckBox* ChkRefresh = nullptr;
  QCheckBox* ChkDBRO = nullptr;
  QCheckBox* chkDBLock = nullptr;
  // Outside the tabs
  QCheckBox* ChkStartup = nullptr;
  QPushButton* BtnChkUpdate = nullptr;
  // About...
  QLabel* lblVer = nullptr;
  QLabel* HP1 = nullptr;
  QLabel* HP2 = nullptr;
  QFrame* Pic3 = nullptr;
  QLabel* lblTeam = nullptr;
  QTimer* Timer3 = nullptr;

  // The mirrors: what OK writes.
  QString RefreshBox, SensBox, txtShow, NP1, NP2, NP3, NP4, txtDelCardRandom, TxtRemindMe, txtClue,
      txtDBLock, roOption, upLevel, soundText;
  QString ColText, ColText2, BCol, WKDPathTxt, TxtMyDocs;

  // A tick box and the mirror that follows it (in the source file).
  struct SettingMirror;
  std::vector<SettingMirror> mirrors_;
};

}  // namespace zv
