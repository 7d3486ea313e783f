// The teacher options: loading, the mirrors, OK's one write and what it pushes,
// Cancel leaving everything as it was, the pickers and the links.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "database/settings.h"
#include "database/teachersettings.h"
#include "mainwindow/opening_support.h"
#include "controls/picturebutton.h"
#include "teacher/teacher.h"
#include "teacher/teacherops.h"

using namespace zv;

namespace zvtest {
namespace {

// The dialog's widgets, found by their names.
QCheckBox* Box(const TeacherOps* d, const char* name) { return Child<QCheckBox>(d, name); }
QPushButton* Button(const TeacherOps* d, const char* name) { return Child<QPushButton>(d, name); }
// What OK would store for a setting as the dialog stands.
QString ToStore(const TeacherOps* d, const IniKey& key) {
  for (const TeacherOps::StoredValue& v : d->valuesToStore())
    if (v.first == &key) return v.second;
  return QStringLiteral("<not stored>");
}

class TeacherOpsTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    // Creates a documents folder that exists and ends in a slash; the working folder test expects
    // this exact string to be stored.
    sp->documents = tempPath(QStringLiteral("Docs")) + QLatin1Char('/');
    QDir().mkpath(sp->documents);
  }
  // Opens the dialog, runs `fn` on it while it is shown, and returns when it has closed.
  void Open(std::function<void(TeacherOps*)> fn) {
    // WhenShown runs the checks once the dialog appears. If they left it open it is closed here,
    // so ShowTeacherOptions can return.
    WhenShown<TeacherOps>([fn](TeacherOps* d) {
      fn(d);
      if (TeacherOps::existing() && TeacherOps::existing()->isVisible()) TeacherOps::existing()->close();
    });
    ShowTeacherOptions();
    // Delivers pending deleteLater events so a closed dialog is actually destroyed before the
    // caller goes on or opens another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QByteArray IniBytes() { return ReadBytes(IniFilePath()); }
};

// With no settings file, only ChkDBRO and chkDelCrd start ticked, My Documents is chosen, the key
// list holds 26 entries at the built-in letter, and no printer is selected. OK then writes 22
// keys, CRLF-separated, in a fixed section order, with Name=-1 and an empty Device Name for the
// missing printer.
TEST_F(TeacherOpsTest, WithoutTeacherKeysOkWritesTheTwentyTwoKeysInOrder) {
  Open([&](TeacherOps* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Teacher Options"));
    EXPECT_EQ(Child<QTabWidget>(d, "Tab1")->currentIndex(), 0);
    EXPECT_EQ(Child<QTabWidget>(d, "Tab1")->count(), 7);
    for (QCheckBox* b : d->findChildren<QCheckBox*>())
      EXPECT_EQ(b->isChecked(), b->objectName() == QLatin1String("ChkDBRO") || b->objectName() == QLatin1String("chkDelCrd"))
          << b->objectName().toStdString();
    EXPECT_TRUE(Child<QRadioButton>(d, "Opt1")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(d, "WorkingDirTxt")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(d, "WorkingDirTxt")->text(), QStringLiteral("MyDocs"));
    EXPECT_EQ(Child<QComboBox>(d, "KeyCombo")->count(), 26);
    EXPECT_EQ(Child<QComboBox>(d, "KeyCombo")->currentText(), QString::fromLatin1(ini::kBuiltInTeacherKey));
    EXPECT_EQ(Child<QComboBox>(d, "Printercombo")->currentIndex(), -1);
    QTest::mouseClick(Button(d, "ok_but"), Qt::LeftButton);
    EXPECT_EQ(TeacherOps::existing(), nullptr) << "OK closes the dialog";
  });
  EXPECT_EQ(IniBytes(), CrLf({"[Working Dir]", "Path=MyDocs", "[Refresh]", "Visible=", "[Cards]", "Colour=0",
                              "[Border]", "Colour=0", "[CaseSens]", "Status=False", "[Startup]", "State=False",
                              "[Background]", "Colour=&H8000000F", "[Keys]", "Value=T", "[Sound]", "Status=0",
                              "[RO]", "Status=RW", "[UpLevel]", "Status=False", "[NotePad]", "Opt1=0", "Opt2=0",
                              "Opt3=0", "[Clue]", "Status=0", "[DeleteCard]", "Random=1", "[Report]", "Opt=0",
                              "[Remind]", "Status=0", "[Save Dir]", "Path=", "[LockDB]", "Status=0", "[Printer]",
                              "Name=-1", "Device Name="}));
}

// Values the dialog cannot read leave their box unticked, yet they are written back unchanged
// unless the box is clicked; Sound "2" becomes "1" once clicked. The key letter is the exception:
// "q" is shown and stored as "T".
TEST_F(TeacherOpsTest, UnknownValuesAreWrittenBackUntilTheirBoxIsClicked) {
  SetIni("Refresh", "Visible", "yes");
  SetIni("Sound", "Status", "2");
  SetIni("RO", "Status", "maybe");
  SetIni("Report", "Opt", "1");
  SetIni("Background", "Colour", "teal");
  SetIni("Keys", "Value", "q");
  Open([&](TeacherOps* d) {
    EXPECT_FALSE(Box(d, "ChkRefresh")->isChecked());
    EXPECT_FALSE(Box(d, "ChkSnd")->isChecked());
    EXPECT_FALSE(Box(d, "ChkDBRO")->isChecked());
    EXPECT_TRUE(Box(d, "ChkPRpt")->isChecked());
    EXPECT_EQ(Child<QComboBox>(d, "KeyCombo")->currentText(), QStringLiteral("T")) << "not one capital: the built-in letter";
    Box(d, "ChkSnd")->click();  // ticked: "1"
    Button(d, "ok_but")->click();
  });
  EXPECT_EQ(GetIni("Refresh", "Visible"), QStringLiteral("yes"));
  EXPECT_EQ(GetIni("Sound", "Status"), QStringLiteral("1"));
  EXPECT_EQ(GetIni("RO", "Status"), QStringLiteral("maybe"));
  EXPECT_EQ(GetIni("Report", "Opt"), QStringLiteral("1"));
  EXPECT_EQ(GetIni("Background", "Colour"), QStringLiteral("teal"));
  EXPECT_EQ(GetIni("Keys", "Value"), QStringLiteral("T"));
  EXPECT_EQ(GetIni("Sound", "Status"), QStringLiteral("1"));
}

// Working folder handling over three openings: custom with nothing browsed, custom with browsing,
// and a path that is present but empty.
TEST_F(TeacherOpsTest, WorkingFolderChoices) {
  const QString docs = sp->documents;
  // Custom chosen, nothing browsed: the documents folder itself is stored.
  Open([&](TeacherOps* d) {
    Child<QRadioButton>(d, "Opt2")->click();
    EXPECT_TRUE(Child<QLineEdit>(d, "WorkingDirTxt")->text().isEmpty());
    EXPECT_TRUE(Button(d, "BtnSetPath")->isEnabled());
    Button(d, "ok_but")->click();
  });
  EXPECT_EQ(GetIni("Working Dir", "Path"), docs);
  // It opens as a custom folder; a cancelled browser keeps it; a long path is refused.
  const QString chosen = tempPath(QStringLiteral("Class 4"));
  // Three browser answers, in order. An empty one is a cancel and keeps the text; 200 characters
  // are refused with one beep and one critical Error; the last is accepted.
  sp->folderAnswers = {QString(), QString(200, QLatin1Char('x')), chosen};
  Open([&](TeacherOps* d) {
    EXPECT_TRUE(Child<QRadioButton>(d, "Opt2")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(d, "WorkingDirTxt")->text(), docs);
    Button(d, "BtnSetPath")->click();
    EXPECT_EQ(Child<QLineEdit>(d, "WorkingDirTxt")->text(), docs);
    const int beepsBefore = sp->beeps;
    Button(d, "BtnSetPath")->click();
    EXPECT_EQ(Child<QLineEdit>(d, "WorkingDirTxt")->text(), docs);
    EXPECT_EQ(sp->messages.size(), 1);
    // The folder browser's failures go to the common handler: a beep, then "Error".
    if (!sp->messages.isEmpty()) {
      EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
      EXPECT_EQ(sp->messages[0].icon, MsgIcon::Critical);
    }
    EXPECT_EQ(sp->beeps, beepsBefore + 1);
    Button(d, "BtnSetPath")->click();
    EXPECT_EQ(Child<QLineEdit>(d, "WorkingDirTxt")->text(), chosen);
    Button(d, "ok_but")->click();
  });
  EXPECT_EQ(GetIni("Working Dir", "Path"), chosen);
  // Present but empty: custom with an empty folder; "My Documents" gives "MyDocs" back.
  SetIni("Working Dir", "Path", "");
  Open([&](TeacherOps* d) {
    EXPECT_TRUE(Child<QRadioButton>(d, "Opt2")->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(d, "WorkingDirTxt")->text().isEmpty());
    Child<QRadioButton>(d, "Opt1")->click();
    Button(d, "ok_but")->click();
  });
  EXPECT_EQ(GetIni("Working Dir", "Path"), QStringLiteral("MyDocs"));
}

// Ticks, two swatch clicks and the background picker change nothing until OK. OK then updates the
// shared settings, the ini file and the main window's colours.
TEST_F(TeacherOpsTest, OkPushesSettingsIntoTheMainWindowAndTheSharedValues) {
  Form1* f = Form1::instance();
  f->show();
  FileForm* ff = FileForm::instance();
  sp->colourAnswers = {QColor(0, 0, 255)};
  Open([&](TeacherOps* d) {
    Box(d, "ChkRefresh")->click();
    Box(d, "ChkClue")->click();
    Box(d, "ChkSens")->click();
    Box(d, "ChkUp")->click();
    Box(d, "ChkDBRO")->click();
    Box(d, "chkDBLock")->click();
    Box(d, "chkDelCrd")->click();
    QTest::mouseClick(Child<QLabel>(d, "cols", 1), Qt::LeftButton);      // blue titles
    QTest::mouseClick(Child<QLabel>(d, "colsBord", 0), Qt::LeftButton);  // red outline
    Button(d, "btnColSel")->click();
    // The picked blue, QColor(0, 0, 255), is stored with blue in the high byte: 255 × 65536 =
    // 16711680.
    EXPECT_EQ(ToStore(d, ini::BackgroundColour), QStringLiteral("16711680"));
    EXPECT_EQ(zv::teacherSettings().caseSensitive(), false) << "nothing acts before OK";
    EXPECT_EQ(GetIni("UpLevel", "Status"), QStringLiteral("<missing>"));
    Button(d, "ok_but")->click();
  });
  EXPECT_TRUE(zv::teacherSettings().caseSensitive());
  EXPECT_EQ(GetIni("UpLevel", "Status"), QStringLiteral("True"));
  EXPECT_EQ(GetIni("RO", "Status"), QStringLiteral("RO"));
  // Swatch 1 of cols, the blue title colour, gives the same number.
  EXPECT_EQ(zv::teacherSettings().ColText(), QStringLiteral("16711680"));
  EXPECT_EQ(f->borderColour(), QColor(255, 0, 0));
  EXPECT_EQ(f->backgroundColour(), QColor(0, 0, 255));
  EXPECT_FALSE(ff->findChild<QWidget*>() == nullptr);
  // The one-shot timers re-read their settings just after OK.
  QTest::qWait(60);
  // After OK and the timers, the ticked ChkRefresh hides the main window's refresh box and ChkClue
  // shows the question button.
  EXPECT_FALSE(zvtest::Child<QCheckBox>(f, "refreshCheck")->isVisible());
  EXPECT_TRUE(zvtest::Child<zv::PictureButton>(f, "cmdQuestion")->isVisible());
  EXPECT_EQ(zv::teacherSettings().txtDelRandomCard(), QStringLiteral("0"));
  EXPECT_EQ(zv::teacherSettings().txtDBLock(), QStringLiteral("1"));
}

// Cancel, Escape and the close box, one per pass, each discard the same edits. The ini bytes, the
// current printer, case sensitivity and the background colour all stay as they were.
TEST_F(TeacherOpsTest, CancelAndTheCloseBoxChangeNothing) {
  sp->printers = {QStringLiteral("Hall"), QStringLiteral("Office")};
  sp->current = QStringLiteral("Hall");
  SetIni("Printer", "Device Name", "Hall");
  // The snapshot is taken after the Device Name write, so each pass compares against the whole
  // file.
  const QByteArray before = IniBytes();
  Form1* f = Form1::instance();
  const QColor background = f->backgroundColour();
  sp->colourAnswers = {QColor(0, 255, 0)};
  for (int way = 0; way < 3; ++way) {
    Open([&](TeacherOps* d) {
      Box(d, "ChkUp")->click();
      Box(d, "ChkSnd")->click();
      Box(d, "ChkDBRO")->click();
      Box(d, "ChkSens")->click();
      Child<QComboBox>(d, "Printercombo")->setCurrentIndex(1);
      Button(d, "btnColSel")->click();
      Child<QRadioButton>(d, "Opt2")->click();
      if (way == 0) Button(d, "cancel_but")->click();
      if (way == 1) QTest::keyClick(d, Qt::Key_Escape);
      if (way == 2) d->close();
    });
    EXPECT_EQ(IniBytes(), before) << way;
    EXPECT_EQ(sp->current, QStringLiteral("Hall")) << way;
    EXPECT_EQ(GetIni("UpLevel", "Status"), QStringLiteral("<missing>")) << way;
    EXPECT_EQ(GetIni("Sound", "Status"), QStringLiteral("<missing>")) << way;
    EXPECT_EQ(GetIni("RO", "Status"), QStringLiteral("<missing>")) << way;
    EXPECT_FALSE(zv::teacherSettings().caseSensitive()) << way;
    EXPECT_EQ(f->backgroundColour(), background) << way;
  }
}

// The stored Device Name wins over the stored position Name. Loading never changes the current
// printer, and OK sets it.
TEST_F(TeacherOpsTest, ThePrinterIsRememberedByName) {
  sp->printers = {QStringLiteral("Art Room"), QStringLiteral("Hall"), QStringLiteral("Office")};
  sp->current = QStringLiteral("Office");
  struct Case {
    const char* deviceName;  // nullptr: not stored
    const char* position;
    int selected;
    bool message;
  };
  const Case cases[] = {
      {"Hall", "2", 1, false},       // the name decides over a stale position
      {"Gone", "1", 2, true},        // a printer no longer installed: the current one stays
      {nullptr, "0", 0, false},      // only a position: as it reads
      {nullptr, "-1", -1, false},    // none
      {nullptr, "7", 2, false},      // a position past the list: the current one stays
      {nullptr, "x", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // A fresh file for each case, so a Device Name from an earlier case cannot decide a later one.
    QFile::remove(IniFilePath());
    if (c.deviceName) SetIni("Printer", "Device Name", QString::fromLatin1(c.deviceName));
    SetIni("Printer", "Name", QString::fromLatin1(c.position));
    sp->messages.clear();
    // Index 2 is "Office", the current printer, which every fallback case keeps selected.
    Open([&](TeacherOps* d) { EXPECT_EQ(Child<QComboBox>(d, "Printercombo")->currentIndex(), c.selected); });
    EXPECT_EQ(!sp->messages.isEmpty(), c.message);
    EXPECT_EQ(sp->current, QStringLiteral("Office")) << "loading leaves the current printer";
  }
  // OK makes the choice current and writes both keys.
  Open([&](TeacherOps* d) {
    Child<QComboBox>(d, "Printercombo")->setCurrentIndex(0);
    Button(d, "ok_but")->click();
  });
  EXPECT_EQ(sp->current, QStringLiteral("Art Room"));
  EXPECT_EQ(GetIni("Printer", "Name"), QStringLiteral("0"));
  EXPECT_EQ(GetIni("Printer", "Device Name"), QStringLiteral("Art Room"));
}

TEST_F(TeacherOpsTest, AFailedWriteKeepsTheDialogOpenAndAppliesNothing) {
  // The settings file cannot be replaced: a folder stands where it would be.
  QFile::remove(IniFilePath());
  ASSERT_TRUE(QDir().mkpath(IniFilePath()));
  // OK must fail the write, keep the dialog visible, report one Error naming the path and leave
  // case sensitivity off.
  Open([&](TeacherOps* d) {
    Box(d, "ChkSens")->click();
    Button(d, "ok_but")->click();
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(sp->messages.size(), 1);
    EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(sp->messages[0].text.contains(IniFilePath()));
    EXPECT_FALSE(zv::teacherSettings().caseSensitive());
    Button(d, "cancel_but")->click();
  });
  // Removes the folder so later tests can write the settings file again.
  QDir().rmdir(IniFilePath());
}

TEST_F(TeacherOpsTest, PalettesLinksAndCredits) {
  // These are queued answers for the four prompts below. No answers the first HP1 click, then Yes
  // answers HP1, HP2 and BtnChkUpdate, so three addresses open and four beeps sound.
  sp->answers = {MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
  Open([&](TeacherOps* d) {
    // Hovering borders one swatch per palette; a cancelled colour picker changes nothing.
    QTest::mouseMove(Child<QLabel>(d, "cols", 2), QPoint(5, 5));
    QTest::mouseMove(Child<QLabel>(d, "colsBord", 0), QPoint(5, 5));
    // Direct calls to the hover handlers for swatch 2 and border swatch 0 follow the simulated
    // moves; afterwards only those swatches are boxed.
    d->cols_MouseMove(2);
    d->colsBord_MouseMove(0);
    EXPECT_EQ(Child<QLabel>(d, "cols", 2)->frameShape(), QFrame::Box);
    EXPECT_EQ(Child<QLabel>(d, "cols", 1)->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(Child<QLabel>(d, "colsBord", 0)->frameShape(), QFrame::Box);
    const QString bcol = ToStore(d, ini::BackgroundColour);
    Button(d, "btnColSel")->click();
    EXPECT_EQ(ToStore(d, ini::BackgroundColour), bcol);
    // Links: No opens nothing; Yes opens the exact address; the hidden button has Alt+C.
    d->HP1_Click();
    EXPECT_TRUE(sp->addressesOpened.isEmpty());
    d->HP1_Click();
    d->HP2_Click();
    EXPECT_EQ(Button(d, "BtnChkUpdate")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
    Button(d, "BtnChkUpdate")->click();
    EXPECT_EQ(sp->addressesOpened,
              (QStringList{QStringLiteral("https://www.zorvane.example"),
                           QStringLiteral("mailto:support@zorvane.example?subject=Zorvane%20Bug%20Report"),
                           QStringLiteral("https://www.zorvane.example/downloads.html")}));
    EXPECT_EQ(sp->beeps, 4);
    // The credits move only once the About tab was chosen, and come back from below.
    EXPECT_FALSE(Child<QTimer>(d, "Timer3")->isActive());
    // Index 6 is the About tab. The timer starts there and keeps running after another tab is
    // chosen.
    Child<QTabWidget>(d, "Tab1")->setCurrentIndex(6);
    EXPECT_TRUE(Child<QTimer>(d, "Timer3")->isActive());
    Child<QTabWidget>(d, "Tab1")->setCurrentIndex(0);
    EXPECT_TRUE(Child<QTimer>(d, "Timer3")->isActive());
    QLabel* lblTeam = Child<QLabel>(d, "lblTeam");
    const int bottom = Child<QFrame>(d, "Pic3")->height();
    // A label one pixel short of leaving the top moves past it in one tick and wraps to the bottom
    // of Pic3.
    lblTeam->move(0, -lblTeam->height() + 1);
    d->Timer3_Timer();
    EXPECT_EQ(lblTeam->y(), bottom);
    // Even 40 pixels beyond the edge, one tick puts the label back at the bottom rather than
    // further up.
    lblTeam->move(0, -lblTeam->height() - 40);  // past the edge (another screen's step)
    d->Timer3_Timer();
    EXPECT_EQ(lblTeam->y(), bottom);
  });
}

// Ctrl+Shift+T opens the dialog whether the grid or the refresh box holds the keyboard. Each is
// shown and enabled before the key is sent to it.
TEST_F(TeacherOpsTest, TheHotKeyOpensThemWhicheverControlHasTheKeyboard) {
  Form1* f = Form1::instance();
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  for (QWidget* focus : {static_cast<QWidget*>(zvtest::Child<QTableWidget>(f, "Grid")), static_cast<QWidget*>(zvtest::Child<QCheckBox>(f, "refreshCheck"))}) {
    focus->show();
    focus->setEnabled(true);
    bool opened = false;
    WhenShown<TeacherOps>([&](TeacherOps* d) {
      opened = true;
      d->close();
    });
    QTest::keyClick(focus, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(opened) << focus->metaObject()->className();
  }
}

}  // namespace
}  // namespace zvtest
