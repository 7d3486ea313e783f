/*
 * Builds and runs the teacher options dialog: seven tabs of tick boxes, colour swatches, folder,
 * key and printer choices, and an About page with scrolling credits. Form_Load reads each setting
 * from the ini store into a string member and sets the matching control. The SettingMirror table
 * links each tick box to its string and to the texts the string takes when the box is ticked or
 * clear. User actions update those strings; valuesToStore gathers them with the folder, key and
 * printer, and ok_but_Click writes them all at once and then has the open windows read the
 * settings again. The dialog deletes itself when it ends.
 */
#include "teacher/teacherops.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "board/cardboard.h"
#include "controls/showerror.h"
#include "controls/storabletext.h"
#include "database/module1.h"
#include "database/settings.h"
#include "database/teachersettings.h"
#include "database/textutil.h"
#include "output/output.h"
#include "platform/platform.h"
#include "platform/shell.h"
#include "teacher/teacher.h"

#ifndef ZORVANE_BUILD_STAMP
// A build that does not define the stamp takes the date and time at which this file was compiled.
#define ZORVANE_BUILD_STAMP __DATE__ " " __TIME__
#endif

namespace zv {

namespace {

// The longest path accepted for the working folder; it is checked both when browsing and when OK
// is pressed.
constexpr int kMaxStoredLength = 199;

const char kFootnoteRestart[] = "* =  Requires you to re-start Zorvane";
const char kRestartTip[] = "This option requires you to re-start Zorvane";

// Frame, Tick and Note place their control at a fixed pixel rectangle, because the dialog has a
// fixed size and no layouts.
QGroupBox* Frame(QWidget* parent, const QString& caption, const QRect& r) {
  auto* g = new QGroupBox(caption, parent);
  g->setGeometry(r);
  return g;
}

QCheckBox* Tick(QWidget* parent, const QString& caption, const QRect& r, const char* name) {
  auto* c = new QCheckBox(caption, parent);
  c->setGeometry(r);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// The name is optional; an unnamed note keeps an empty object name.
QLabel* Note(QWidget* parent, const QString& text, const QRect& r, const char* name = nullptr) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  if (name) l->setObjectName(QString::fromLatin1(name));
  return l;
}

// The number of a colour as the settings hold it: red in the low byte.
qint64 ColourNumber(const QColor& c) { return c.red() + c.green() * 256LL + c.blue() * 65536LL; }

// Both the palette and a style sheet are set, so the face shows the colour also under styles that
// do not paint the palette's Button role.
void PaintFace(QPushButton* b, const QColor& c) {
  QPalette pal = b->palette();
  pal.setColor(QPalette::Button, c);
  b->setPalette(pal);
  b->setAutoFillBackground(true);
  b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(c.name()));
}

// A whole number as the settings hold it (decimal with a sign, or "&H" hexadecimal).
bool WholeNumber(const QString& text, qint64* out) { return ParseColourNumber(text, out); }

// The key picture: a Ctrl keycap, a plus sign and a Shift keycap.
QPixmap KeysPicture() {
  // 120 x 28 pixels, the same size as the label that shows the picture on the Misc. tab.
  QPixmap pm(120, 28);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(12);
  f.setBold(true);
  p.setFont(f);
  // Each keycap is a light grey rounded box with its caption centred in it.
  auto cap = [&](const QRectF& r, const QString& t) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(245, 245, 245));
    p.drawRoundedRect(r, 4, 4);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, t);
  };
  cap(QRectF(1, 2, 44, 24), QStringLiteral("Ctrl"));
  p.setPen(Qt::black);
  p.drawText(QRectF(46, 2, 16, 24), Qt::AlignCenter, QStringLiteral("+"));
  cap(QRectF(63, 2, 52, 24), QStringLiteral("Shift"));
  return pm;
}

// Plain text for the scrolling credits on the About page; lblTeam is set to Qt::PlainText, so no
// markup in it is interpreted.
const char kCredits[] =
    "Zorvane\n\nA card database for primary-school pupils.\n\n"
    "Design and programming\nThe Zorvane team\n\n"
    "Pictures and sounds\nThe Zorvane team\n\n"
    "With thanks to the pupils and teachers\nwho tried every window first.\n\n"
    "Built with Qt.";

}  // namespace

// One row per tick box: the box, the string member that holds its setting, and the texts that
// string takes when the box is ticked or clear. Form_Load uses the table to tick boxes, and
// boxClicked uses it to write the strings back.
struct TeacherOps::SettingMirror {
  QCheckBox* box;
  QString* mirror;
  const char* ticked;
  const char* clear;
};

TeacherOps::TeacherOps(QWidget* parent) : QDialog(parent) {
  // With this attribute done() deletes the dialog, so nothing may use a pointer to it after it has
  // ended.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Teacher Options"));
  BuildWindow();
}

TeacherOps::~TeacherOps() = default;

void TeacherOps::BuildWindow() {
  // Inner area 8,535 x 6,510 twips.
  setFixedSize(569, 434);
  Tab1 = new QTabWidget(this);
  Tab1->setObjectName(QStringLiteral("Tab1"));
  Tab1->setGeometry(8, 8, 553, 382);
  // All seven tabs in sight, "About..." too.
  QFont tabFont = Tab1->tabBar()->font();
  tabFont.setPixelSize(11);
  Tab1->tabBar()->setFont(tabFont);
  Tab1->setUsesScrollButtons(false);
  // Pages are added in order, so the seventh, About..., has index 6, which Tab1_Click relies on.
  auto page = [&](const QString& caption) {
    auto* w = new QWidget;
    Tab1->addTab(w, caption);
    return w;
  };

  // ---- Folder Settings
  QWidget* folder = page(QStringLiteral("Folder Settings"));
  QGroupBox* wd = Frame(folder, QStringLiteral("Working Directory *"), QRect(8, 8, 529, 114));
  Opt1 = new QRadioButton(QStringLiteral("\"My Documents\" Folder of this Computer"), wd);
  Opt1->setObjectName(QStringLiteral("Opt1"));
  Opt1->setGeometry(12, 22, 500, 22);
  Opt2 = new QRadioButton(QStringLiteral("Custom Folder"), wd);
  Opt2->setObjectName(QStringLiteral("Opt2"));
  Opt2->setGeometry(12, 46, 300, 22);
  FrmMyDoc = new QFrame(wd);
  FrmMyDoc->setObjectName(QStringLiteral("FrmMyDoc"));
  FrmMyDoc->setGeometry(28, 72, 493, 32);
  WorkingDirTxt = new QLineEdit(FrmMyDoc);
  WorkingDirTxt->setObjectName(QStringLiteral("WorkingDirTxt"));
  WorkingDirTxt->setGeometry(0, 4, 443, 24);
  KeepStorable(WorkingDirTxt);
  BtnSetPath = new QPushButton(QStringLiteral("..."), FrmMyDoc);
  BtnSetPath->setObjectName(QStringLiteral("BtnSetPath"));
  BtnSetPath->setGeometry(451, 4, 40, 24);
  QGroupBox* access = Frame(folder, QStringLiteral("Folder Access"), QRect(8, 130, 529, 56));
  ChkUp = Tick(access, QStringLiteral("&Disable Folder Access && Browse Network Button in Open Dialogue Box"),
               QRect(12, 24, 510, 22), "ChkUp");
  QGroupBox* save = Frame(folder, QStringLiteral("Save Directory"), QRect(8, 194, 529, 56));
  txtSaveDir = new QLineEdit(save);
  txtSaveDir->setObjectName(QStringLiteral("txtSaveDir"));
  txtSaveDir->setGeometry(12, 24, 443, 24);
  KeepStorable(txtSaveDir);
  auto* cmdSaveDir = new QPushButton(QStringLiteral("..."), save);
  cmdSaveDir->setObjectName(QStringLiteral("cmdSaveDir"));
  cmdSaveDir->setGeometry(463, 24, 40, 24);
  save->hide();  // the saving folder has no effect; it is kept as read
  Note(folder, QString::fromLatin1(kFootnoteRestart), QRect(8, 322, 529, 20), "Label10");

  // ---- Reporting
  QWidget* reporting = page(QStringLiteral("Reporting"));
  QGroupBox* jotter = Frame(reporting, QStringLiteral("Jotter"), QRect(8, 8, 529, 80));
  ChkT1 = Tick(jotter, QStringLiteral("Disable &View Button"), QRect(12, 24, 500, 22), "ChkT1");
  ChkT2 = Tick(jotter, QStringLiteral("D&isable Save Button"), QRect(12, 50, 500, 22), "ChkT2");
  ChkT3 = Tick(jotter, QStringLiteral("Disable Cop&y Button"), QRect(260, 24, 250, 22), "ChkT3");
  // The copy box is hidden but stays in the mirror table, so its stored value is still read and
  // written back unchanged.
  ChkT3->hide();
  QGroupBox* view = Frame(reporting, QStringLiteral("View Report"), QRect(8, 96, 529, 56));
  ChkPRpt = Tick(view, QStringLiteral("Disable Print B&utton"), QRect(12, 24, 500, 22), "ChkPRpt");
  QGroupBox* clues = Frame(reporting, QStringLiteral("Database Clues"), QRect(8, 160, 529, 56));
  ChkClue = Tick(clues, QStringLiteral("Show Databa&se Clues Button"), QRect(12, 24, 500, 22), "ChkClue");

  // ---- Colours
  QWidget* colours = page(QStringLiteral("Colours"));
  QGroupBox* caption = Frame(colours, QStringLiteral("Card Caption Colour *"), QRect(8, 8, 290, 60));
  caption->setToolTip(QString::fromLatin1(kRestartTip));
  QGroupBox* border = Frame(colours, QStringLiteral("Select Card Border Colour"), QRect(8, 76, 290, 60));
  // There are four colours, each with one swatch for the caption and one for the border; both
  // swatches use the same kSwatchColours entry.
  for (int i = 0; i < 4; ++i) {
    const QColor c = ColourFromNumber(kSwatchColours[i]);
    for (int palette = 0; palette < 2; ++palette) {
      auto* sw = new QLabel(palette == 0 ? caption : border);
      sw->setObjectName(QStringLiteral("%1%2").arg(palette == 0 ? "cols" : "colsBord").arg(i));
      sw->setGeometry(16 + 64 * i, 20, 57, 25);  // 240 + 960 i twips, 855 x 375
      sw->setAutoFillBackground(true);
      QPalette pal = sw->palette();
      pal.setColor(QPalette::Window, c);
      sw->setPalette(pal);
      sw->setFrameShape(QFrame::NoFrame);
      sw->setCursor(Qt::PointingHandCursor);
      // Mouse tracking lets a swatch receive MouseMove with no button pressed, which the event
      // filter uses to frame the swatch under the pointer.
      sw->setMouseTracking(true);
      // The dialog filters the swatches' events, since a label has no click signal.
      sw->installEventFilter(this);
      (palette == 0 ? cols : colsBord)[i] = sw;
    }
  }
  QGroupBox* back = Frame(colours, QStringLiteral("Background Colour"), QRect(8, 144, 290, 64));
  btnColSel = new QPushButton(QStringLiteral("Background Colour..."), back);
  btnColSel->setObjectName(QStringLiteral("btnColSel"));
  btnColSel->setGeometry(16, 24, 180, 28);
  Note(colours, QString::fromLatin1(kFootnoteRestart), QRect(8, 322, 529, 20));

  // ---- Misc.
  QWidget* misc = page(QStringLiteral("Misc."));
  QGroupBox* keys = Frame(misc, QStringLiteral("Teacher Options Keys *"), QRect(8, 8, 260, 64));
  keys->setToolTip(QString::fromLatin1(kRestartTip));
  auto* keysPic = new QLabel(keys);
  keysPic->setObjectName(QStringLiteral("Keys"));
  keysPic->setPixmap(KeysPicture());
  keysPic->setGeometry(12, 26, 120, 28);
  KeyCombo = new QComboBox(keys);
  KeyCombo->setObjectName(QStringLiteral("KeyCombo"));
  KeyCombo->setGeometry(140, 28, 64, 24);
  QGroupBox* remind = Frame(misc, QStringLiteral("Add Card Reminder"), QRect(8, 80, 260, 56));
  ChkRemind = Tick(remind, QStringLiteral("Show 'Add Card' Reminder"), QRect(12, 24, 240, 22), "ChkRemind");
  QGroupBox* del = Frame(misc, QStringLiteral("Delete Cards"), QRect(276, 80, 261, 56));
  chkDelCrd = Tick(del, QStringLiteral("Scatter cards after deletion"), QRect(12, 24, 240, 22), "chkDelCrd");
  QGroupBox* sens = Frame(misc, QStringLiteral("Case Sensitivity"), QRect(8, 144, 529, 56));
  ChkSens = Tick(sens, QStringLiteral("&Enable Case Sensitivity"), QRect(12, 24, 500, 22), "ChkSens");
  QGroupBox* snd = Frame(misc, QStringLiteral("Sound Option"), QRect(8, 208, 529, 56));
  ChkSnd = Tick(snd, QStringLiteral("&Show Add Sound Option"), QRect(12, 24, 500, 22), "ChkSnd");
  Note(misc, QString::fromLatin1(kFootnoteRestart), QRect(8, 322, 529, 20), "Label12");

  // ---- Printer
  QWidget* printer = page(QStringLiteral("Printer"));
  QGroupBox* pf = Frame(printer, QStringLiteral("Printer"), QRect(8, 8, 529, 64));
  Printercombo = new QComboBox(pf);
  Printercombo->setObjectName(QStringLiteral("Printercombo"));
  Printercombo->setGeometry(12, 26, 505, 26);

  // ---- Database Options
  QWidget* db = page(QStringLiteral(" Database Options"));
  QGroupBox* refresh = Frame(db, QStringLiteral("Refresh Option"), QRect(8, 8, 529, 56));
  ChkRefresh = Tick(refresh, QStringLiteral("&Hide Refresh Option"), QRect(12, 24, 500, 22), "ChkRefresh");
  QGroupBox* ro = Frame(db, QStringLiteral("Read Only Databases *"), QRect(8, 72, 529, 56));
  ChkDBRO = Tick(ro, QStringLiteral("Enable Read Only Option"), QRect(12, 24, 500, 22), "ChkDBRO");
  QGroupBox* lock = Frame(db, QStringLiteral("Lock Database*"), QRect(8, 136, 529, 56));
  chkDBLock = Tick(lock, QStringLiteral("Lock Database"), QRect(12, 24, 500, 22), "chkDBLock");
  Note(db, QStringLiteral("* =  Recommend you to re-start Zorvane"), QRect(8, 322, 529, 20), "Label13");

  // ---- About...
  QWidget* about = page(QStringLiteral("About..."));
  auto* name = new QLabel(QStringLiteral("Zorvane"), about);
  QFont big(QStringLiteral("Comic Sans MS"));
  big.setPixelSize(30);
  big.setBold(true);
  name->setFont(big);
  name->setGeometry(16, 6, 200, 40);
  for (int i = 0; i < 2; ++i) {
    auto* logo = new QLabel(about);
    // Two copies of the same logo, side by side.
    logo->setPixmap(QIcon(QStringLiteral(":/pictures/logo.svg")).pixmap(36, 36));
    logo->setGeometry(220 + 44 * i, 8, 36, 36);
  }
  lblVer = new QLabel(about);
  lblVer->setObjectName(QStringLiteral("lblVer"));
  lblVer->setGeometry(16, 48, 513, 36);
  Note(about, QStringLiteral("Zorvane is made by a small team for classrooms."), QRect(16, 88, 513, 20));
  auto link = [&](const QString& text, const QRect& r, const char* objectName) {
    auto* l = new QLabel(text, about);
    l->setObjectName(QString::fromLatin1(objectName));
    // Plain text shows the address exactly as given, with no markup read from it.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(pal);
    l->setGeometry(r);
    l->setCursor(Qt::PointingHandCursor);
    // A click on the link reaches HP1_Click or HP2_Click through eventFilter.
    l->installEventFilter(this);
    return l;
  };
  HP1 = link(MakerAddresses::host(), QRect(16, 112, 250, 20), "HP1");
  HP2 = link(MakerAddresses::mail(), QRect(280, 112, 250, 20), "HP2");
  Pic3 = new QFrame(about);
  Pic3->setObjectName(QStringLiteral("Pic3"));
  Pic3->setGeometry(16, 140, 521, 177);  // 7,815 x 2,655 twips
  Pic3->setAutoFillBackground(true);
  QPalette white = Pic3->palette();
  white.setColor(QPalette::Window, Qt::white);
  Pic3->setPalette(white);
  Pic3->setFrameShape(QFrame::NoFrame);
  lblTeam = new QLabel(Pic3);
  lblTeam->setObjectName(QStringLiteral("lblTeam"));
  lblTeam->setGeometry(0, 0, 471, 348);  // 7,065 x 5,220 twips
  lblTeam->setAutoFillBackground(true);
  QPalette grey = lblTeam->palette();
  grey.setColor(QPalette::Window, QColor(224, 224, 224));
  lblTeam->setPalette(grey);
  lblTeam->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblTeam->setTextFormat(Qt::PlainText);
  // Not started here: Tab1_Click starts it when the About page is chosen, and finish stops it.
  Timer3 = new QTimer(this);
  Timer3->setObjectName(QStringLiteral("Timer3"));
  Timer3->setInterval(50);

  // ---- outside the tabs
  auto* startup = Frame(this, QStringLiteral("Startup Dialog"), QRect(8, 440, 300, 50));
  ChkStartup = Tick(startup, QStringLiteral("&Show Startup Dialog  (Req Re-start)"), QRect(12, 22, 280, 22),
                    "ChkStartup");
  // Hidden, and also outside the fixed window; its box still mirrors the startup setting.
  startup->hide();
  // Below the visible area (frame top 8,880 twips): reached with Alt+C only.
  auto* update = Frame(this, QStringLiteral("Check for Updates"), QRect(8, 592, 300, 70));
  BtnChkUpdate = new QPushButton(update);
  BtnChkUpdate->setObjectName(QStringLiteral("BtnChkUpdate"));
  BtnChkUpdate->setGeometry(12, 20, 276, 44);

  ok_but = new QPushButton(QStringLiteral("OK"), this);
  ok_but->setObjectName(QStringLiteral("ok_but"));
  ok_but->setGeometry(392, 400, 81, 26);
  ok_but->setDefault(true);
  cancel_but = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_but->setObjectName(QStringLiteral("cancel_but"));
  cancel_but->setGeometry(480, 400, 81, 26);

  // Lookups go by box or by string pointer, so the order of the rows does not matter. Each pair is
  // the text Form_Load compares with and the text boxClicked writes; for example, ChkDBRO ticked
  // stands for "RW" and clear for "RO".
  mirrors_ = {
      {ChkRefresh, &RefreshBox, "1", "0"},   {ChkSens, &SensBox, "True", "False"},
      {ChkStartup, &txtShow, "True", "False"}, {ChkT1, &NP1, "1", "0"},
      {ChkT2, &NP2, "1", "0"},               {ChkT3, &NP3, "1", "0"},
      {ChkPRpt, &NP4, "1", "0"},             {chkDelCrd, &txtDelCardRandom, "1", "0"},
      {ChkRemind, &TxtRemindMe, "1", "0"},   {ChkClue, &txtClue, "1", "0"},
      {chkDBLock, &txtDBLock, "1", "0"},     {ChkDBRO, &roOption, "RW", "RO"},
      {ChkUp, &upLevel, "True", "False"},    {ChkSnd, &soundText, "1", "0"},
  };
  for (const SettingMirror& m : mirrors_) {
    QCheckBox* box = m.box;
    // clicked fires only on user action, not on setChecked, so the ticking done by Form_Load
    // leaves each string exactly as it was read.
    connect(box, &QCheckBox::clicked, this, [this, box] { boxClicked(box); });
  }
  connect(ok_but, &QPushButton::clicked, this, &TeacherOps::ok_but_Click);
  connect(cancel_but, &QPushButton::clicked, this, &TeacherOps::cancel_but_Click);
  connect(btnColSel, &QPushButton::clicked, this, &TeacherOps::btnColSel_Click);
  connect(Opt1, &QRadioButton::clicked, this, &TeacherOps::Opt1_Click);
  connect(Opt2, &QRadioButton::clicked, this, &TeacherOps::Opt2_Click);
  connect(BtnSetPath, &QPushButton::clicked, this, &TeacherOps::BtnSetPath_Click);
  connect(BtnChkUpdate, &QPushButton::clicked, this, &TeacherOps::BtnChkUpdate_Click);
  // Choosing a tab may start the credits scrolling.
  connect(Tab1, &QTabWidget::currentChanged, this, &TeacherOps::Tab1_Click);
  connect(Timer3, &QTimer::timeout, this, &TeacherOps::Timer3_Timer);
}

// ---------------------------------------------------------------- loading

void TeacherOps::Form_Load() {
  lblTeam->setText(QString::fromLatin1(kCredits));
  // TxtMyDocs is the starting folder for the folder browser and the path stored when a custom
  // folder is left empty.
  TxtMyDocs = GetSpecialFolderPath(5);
  // The teacher's letter can be any of A to Z.
  for (char c = 'A'; c <= 'Z'; ++c) KeyCombo->addItem(QString(QChar::fromLatin1(c)));

  // Reads a setting into its string and ticks the box whose ticked text matches it exactly. Any
  // other value, an empty one included, leaves the box clear, as every box starts clear.
  auto load = [&](const IniKey& key, QString* mirror) {
    *mirror = ini::ReadForTeacher(key);
    for (const SettingMirror& m : mirrors_)
      if (m.mirror == mirror && *mirror == QLatin1String(m.ticked)) m.box->setChecked(true);
  };
  load(ini::RefreshVisible, &RefreshBox);
  load(ini::CaseSensStatus, &SensBox);
  lblVer->setText(QStringLiteral("Release %1.%2 (Build %3)\n%4")
                      .arg(ZORVANE_VERSION_MAJOR)
                      .arg(ZORVANE_VERSION_MINOR)
                      .arg(ZORVANE_VERSION_REVISION)
                      .arg(QStringLiteral(ZORVANE_BUILD_STAMP)));
  BtnChkUpdate->setText(QStringLiteral("&Check Now\n[Current Release - %1.%2 (Build %3)]")
                            .arg(ZORVANE_VERSION_MAJOR)
                            .arg(ZORVANE_VERSION_MINOR)
                            .arg(ZORVANE_VERSION_REVISION));
  // The colour strings are kept as read; only a swatch click replaces them.
  ColText = ini::ReadForTeacher(ini::CardsColour);
  ColText2 = ini::ReadForTeacher(ini::BorderColour);
  load(ini::StartupState, &txtShow);
  BCol = ini::ReadForTeacher(ini::BackgroundColour);
  qint64 n = 0;
  // The button face shows the stored background only when the text parses as a colour number.
  if (ParseColourNumber(BCol, &n)) PaintFace(btnColSel, ColourFromNumber(n));
  // A letter that is not in the list leaves the first item, A, selected.
  KeyCombo->setCurrentText(ini::TeacherKeyLetter(ini::ReadForTeacher(ini::KeysValue)));
  soundText = ini::ReadForTeacher(ini::SoundStatus);
  // Sound is read apart from the table and tested as a number, so any form WholeNumber accepts for
  // 1, such as "&H1", ticks the box. The string keeps its text until the box is clicked.
  if (WholeNumber(soundText, &n) && n == 1) ChkSnd->setChecked(true);
  load(ini::ROStatus, &roOption);
  load(ini::UpLevelStatus, &upLevel);
  load(ini::NotePadOpt1, &NP1);
  load(ini::NotePadOpt2, &NP2);
  load(ini::NotePadOpt3, &NP3);
  load(ini::ReportOpt, &NP4);
  txtSaveDir->setText(ini::ReadForTeacher(ini::SaveDirPath));
  load(ini::DeleteCardRandom, &txtDelCardRandom);
  WKDPathTxt = ini::ReadForTeacher(ini::WorkingDirPath);
  // Any stored path other than "MyDocs", an empty one included, counts as a custom folder.
  if (WKDPathTxt != QLatin1String("MyDocs")) {
    Opt2->setChecked(true);
    // Opt2_Click empties the path box, so the stored path has to be filled in after it.
    Opt2_Click();
    WorkingDirTxt->setText(WKDPathTxt);
  } else {
    Opt1->setChecked(true);
    Opt1_Click();
  }
  load(ini::RemindStatus, &TxtRemindMe);

  // The printer list: the current printer's entry, then the stored printer by name,
  // else by its old position.
  const QStringList printers = platform().printerNames();
  Printercombo->addItems(printers);
  // lastIndexOf gives -1 when the current printer is not listed, which leaves no entry selected.
  Printercombo->setCurrentIndex(int(printers.lastIndexOf(platform().currentPrinter())));
  const QString storedName = ini::Read(ini::PrinterDeviceName);
  if (!storedName.isEmpty()) {
    // A stored device name takes precedence over the stored position.
    const int at = int(printers.lastIndexOf(storedName));
    if (at >= 0) {
      Printercombo->setCurrentIndex(at);
    } else {
      platform().messageBox(
          QStringLiteral("The printer \"%1\" chosen before is no longer installed. The printer in use "
                         "stays selected.")
              .arg(storedName),
          QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
    }
  } else {
    // With no stored name, the older setting holds a position in the list. -1 clears the
    // selection, and 0 to size-1 selects that entry; for example, "2" with five printers picks the
    // third.
    const QString position = ini::ReadForTeacher(ini::PrinterName);
    bool ok = false;
    const int at = position.trimmed().toInt(&ok);
    if (ok && at == -1) {
      Printercombo->setCurrentIndex(-1);
    } else if (ok && at >= 0 && at < printers.size()) {
      Printercombo->setCurrentIndex(at);
    }
    // Another position names a printer no longer there: the one in use stays selected.
  }

  load(ini::ClueStatus, &txtClue);
  load(ini::LockDBStatus, &txtDBLock);
}

// Writes the box's ticked or clear text into its string; a box that is not in the table changes
// nothing.
void TeacherOps::boxClicked(QCheckBox* box) {
  for (const SettingMirror& m : mirrors_)
    if (m.box == box) *m.mirror = QString::fromLatin1(box->isChecked() ? m.ticked : m.clear);
}

// setChecked emits no clicked signal, so the string is updated here directly.
void TeacherOps::tick(QCheckBox* box) {
  box->setChecked(true);
  boxClicked(box);
}

// ---------------------------------------------------------------- pickers

void TeacherOps::cols_Click(int index) {
  // Out-of-range indexes are ignored; the stored text is the swatch's colour number in decimal.
  if (index >= 0 && index < 4) ColText = QString::number(kSwatchColours[index]);
}

void TeacherOps::colsBord_Click(int index) {
  if (index >= 0 && index < 4) ColText2 = QString::number(kSwatchColours[index]);
}

void TeacherOps::cols_MouseMove(int index) {
  // Frames only the swatch at index; an index outside 0..3 clears all four frames.
  for (int i = 0; i < 4; ++i) cols[i]->setFrameShape(i == index ? QFrame::Box : QFrame::NoFrame);
}

void TeacherOps::colsBord_MouseMove(int index) {
  for (int i = 0; i < 4; ++i) colsBord[i]->setFrameShape(i == index ? QFrame::Box : QFrame::NoFrame);
}

void TeacherOps::btnColSel_Click() {
  qint64 n = 0;
  // Opens the colour dialog at the stored background, or at white when the stored text is not a
  // colour number.
  const QColor initial = ParseColourNumber(BCol, &n) ? ColourFromNumber(n) : QColor(Qt::white);
  const QColor chosen = platform().chooseColour(initial);
  if (!chosen.isValid()) return;  // cancelled: the choice stays as it was
  PaintFace(btnColSel, chosen);
  // The red value sits in the low byte: pure blue (0,0,255) is stored as "16711680" and pure red
  // as "255".
  BCol = QString::number(ColourNumber(chosen));
}

void TeacherOps::Opt1_Click() {
  Opt2->setChecked(false);
  Opt1->setChecked(true);
  FrmMyDoc->setEnabled(false);
  WorkingDirTxt->setEnabled(false);
  BtnSetPath->setEnabled(false);
  // "MyDocs" is the value valuesToStore writes for the documents choice and the value Form_Load
  // tests for.
  WorkingDirTxt->setText(QStringLiteral("MyDocs"));
}

void TeacherOps::Opt2_Click() {
  Opt1->setChecked(false);
  Opt2->setChecked(true);
  FrmMyDoc->setEnabled(true);
  WorkingDirTxt->setEnabled(true);
  BtnSetPath->setEnabled(true);
  // Clears the box so that a folder can be typed in or browsed for; the controls enabled above
  // accept that input.
  WorkingDirTxt->setText(QString());
}

void TeacherOps::BtnSetPath_Click() {
  // The browser opens at the folder the box holds, else at the documents folder.
  const QString held = WorkingDirTxt->text();
  // A relative path, or one that is not an existing folder, falls back to TxtMyDocs.
  const QString start = QDir::isAbsolutePath(held) && QFileInfo(held).isDir() ? held : TxtMyDocs;
  const QString chosen = platform().browseForFolder(QStringLiteral("Set Working Directory"),
                                                    QStringLiteral("Browse to Set Working Directory"), start);
  if (chosen.isEmpty()) return;  // nothing chosen: the folder stays
  // A 200-character path, for example, is refused, and the box keeps its previous text.
  if (chosen.size() > kMaxStoredLength) {
    ShowIfFailed(Result::Failed(QStringLiteral("The path of this folder is too long to be stored (at most %1 "
                                               "characters). Please choose a folder with a shorter path.")
                                    .arg(kMaxStoredLength)));
    return;
  }
  WorkingDirTxt->setText(chosen);
}

// ---------------------------------------------------------------- links and credits

void TeacherOps::openMakerAddress(const QString& address) {
  // Each address opens only after Yes to the connection question; No does nothing.
  platform().beep();
  if (platform().messageBox(QStringLiteral("Do you have internet connection on this machine?"),
                            QStringLiteral("Confirm"), MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes)
    platform().openAddress(address);
}

void TeacherOps::BtnChkUpdate_Click() {
  // Opens the downloads page of the maker's host in the browser; the dialog fetches nothing
  // itself.
  openMakerAddress(QStringLiteral("https://") + MakerAddresses::host() + QStringLiteral("/downloads.html"));
}

void TeacherOps::HP1_Click() { openMakerAddress(QStringLiteral("https://") + MakerAddresses::host()); }

void TeacherOps::HP2_Click() {
  // The subject is percent-encoded, so its blanks become %20 in the mailto link.
  openMakerAddress(QStringLiteral("mailto:") + MakerAddresses::mail() + QStringLiteral("?subject=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Zorvane Bug Report"))));
}

void TeacherOps::Tab1_Click(int index) {
  // Index 6 is the About... page. The timer keeps running after another tab is chosen, until
  // finish stops it.
  if (index == 6) Timer3->start();
}

void TeacherOps::Timer3_Timer() {
  // At the 50 ms interval, each tick moves the credits up one pixel.
  lblTeam->move(lblTeam->x(), lblTeam->y() - 1);  // 15 twips
  // Once the label is wholly above the frame, it restarts just below the frame. With a height of
  // 348 and a frame height of 177, y wraps from -348 to 177, a cycle of 525 ticks, about 26
  // seconds.
  if (lblTeam->y() <= -lblTeam->height()) lblTeam->move(lblTeam->x(), Pic3->height());
}

bool TeacherOps::eventFilter(QObject* watched, QEvent* event) {
  // The loop acts only when the watched object is one of the eight swatches; any other object goes
  // on to the link check.
  for (int i = 0; i < 4; ++i) {
    const bool caption = watched == cols[i];
    const bool border = watched == colsBord[i];
    if (!caption && !border) continue;
    // Enter is handled as well, so the frame appears as soon as the pointer arrives on a swatch.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
      caption ? cols_MouseMove(i) : colsBord_MouseMove(i);
    // Only a release inside the swatch counts as a pick, so a press dragged off the swatch picks
    // nothing.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QLabel*>(watched)->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
      caption ? cols_Click(i) : colsBord_Click(i);
  }
  if ((watched == HP1 || watched == HP2) && event->type() == QEvent::MouseButtonRelease) {
    watched == HP1 ? HP1_Click() : HP2_Click();
    // The link's release is consumed here; swatch events go on to the base handler.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- OK and Cancel

QList<TeacherOps::StoredValue> TeacherOps::valuesToStore() const {
  // A custom folder chosen but none browsed stores the documents folder itself.
  const QString workingDir = WorkingDirTxt->text().isEmpty() ? TxtMyDocs : WorkingDirTxt->text();
  // -1 when no printer is selected; the device name is then stored empty.
  const int printerAt = Printercombo->currentIndex();
  const QString printerName = printerAt >= 0 ? Printercombo->currentText() : QString();
  // The working folder must stay first, because ok_but_Click reads its length through
  // values.front().
  return {
      {&ini::WorkingDirPath, workingDir},
      {&ini::RefreshVisible, RefreshBox},
      {&ini::CardsColour, ColText},
      {&ini::BorderColour, ColText2},
      {&ini::CaseSensStatus, SensBox},
      {&ini::StartupState, txtShow},
      {&ini::BackgroundColour, BCol},
      {&ini::KeysValue, ini::TeacherKeyLetter(KeyCombo->currentText())},
      {&ini::SoundStatus, soundText},
      {&ini::ROStatus, roOption},
      {&ini::UpLevelStatus, upLevel},
      {&ini::NotePadOpt1, NP1},
      {&ini::NotePadOpt2, NP2},
      {&ini::ClueStatus, txtClue},
      {&ini::DeleteCardRandom, txtDelCardRandom},
      {&ini::NotePadOpt3, NP3},
      {&ini::ReportOpt, NP4},
      {&ini::RemindStatus, TxtRemindMe},
      {&ini::SaveDirPath, txtSaveDir->text()},
      {&ini::LockDBStatus, txtDBLock},
      {&ini::PrinterName, QString::number(printerAt)},
      {&ini::PrinterDeviceName, printerName},
  };
}

void TeacherOps::ok_but_Click() {
  const QList<StoredValue> values = valuesToStore();
  const QString& workingDir = values.front().second;  // [Working Dir] Path comes first
  // A failure of OK has the dialog's own handler: its description under
  // "Error", without a beep.
  if (workingDir.size() > kMaxStoredLength) {
    platform().messageBox(QStringLiteral("The working folder's path is too long to be stored (at most %1 "
                                         "characters). Please choose a folder with a shorter path.")
                              .arg(kMaxStoredLength),
                          QStringLiteral("Error"), MsgIcon::Critical, MsgButtons::Ok);
    return;
  }
  if (const Result stored = ini::WriteAll(values); !stored) {
    // Nothing was stored and nothing is applied; the dialog stays open.
    platform().messageBox(
        QStringLiteral("The teacher options could not be stored in \"%1\".\n%2").arg(IniFilePath(), stored.message),
        QStringLiteral("Error"), MsgIcon::Critical, MsgButtons::Ok);
    return;
  }
  // A custom folder left empty switches the window back to the documents choice; the value already
  // stored is the folder path valuesToStore gave.
  if (WorkingDirTxt->text().isEmpty()) Opt1_Click();

  // What acts at once: the windows that mirror the settings read them again
  // (the card title colour, the outline and background colours, case
  // sensitivity; the main window's one-shot timers and the file dialog's
  // folder buttons follow).
  teacherSettings().readAgain();
  // This and the printer change below run only after a successful write, so a failed OK applies
  // nothing.
  ReapplyReportSettings();
  // With no selection, the printer in use is left as it is.
  if (Printercombo->currentIndex() >= 0) platform().setCurrentPrinter(Printercombo->currentText());
  finish(Accepted);
}

void TeacherOps::cancel_but_Click() {
  finish(Rejected);
}

// Esc and the close box end the dialog as Cancel does.
void TeacherOps::reject() { cancel_but_Click(); }

void TeacherOps::finish(int result) {
  // The credits timer is stopped before the dialog ends, so no later tick moves a label that is
  // being deleted.
  Timer3->stop();
  forget();
  done(result);  // unloads: the dialog deletes itself on closing
}

// ---------------------------------------------------------------- entry point

void ShowTeacherOptions() {
  // Auto refresh is switched off each time the options are asked for, even when the dialog is
  // already open.
  if (CardBoard* board = CardBoard::existing()) board->switchAutoRefreshOff();
  // At most one dialog is open at a time: an open one is raised instead.
  if (TeacherOps::existing()) {
    TeacherOps::existing()->raise();
    return;
  }
  auto* dlg = new TeacherOps(CardBoard::mainWindow());
  dlg->Form_Load();
  // Runs modally; the dialog deletes itself when it ends, so dlg must not be used after exec
  // returns.
  dlg->exec();
}

}  // namespace zv
