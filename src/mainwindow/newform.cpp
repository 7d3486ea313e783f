/*
 * Builds and runs the three-page new-database wizard: welcome, name and location pages share one
 * rectangle on a fixed inner widget, and each step shows one page and its buttons. showWizard
 * constructs the dialog, lets Form_Load fill the location text, then runs it modally. Next on the
 * name page checks the name with NameIsUsable; Finish calls CreateDatabase with the custom base or
 * a browsed folder. Only when that folder is made does it set made_, mark the database writable,
 * and hand over to the card design and the main window's title and commands.
 */
#include "mainwindow/newform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "board/windowstate.h"
#include "controls/showerror.h"
#include "controls/storabletext.h"
#include "database/dbfiles.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "editing/editing.h"
#include "mainwindow/form1.h"
#include "mainwindow/puctexttip.h"
#include "platform/platform.h"
#include "platform/shell.h"
#include "teacher/helpvideo.h"

namespace zv {

namespace {

// Divisor applied to every layout figure in this file to turn design units into pixels.
constexpr int kTw = 15;

// Each value is divided with integer truncation: Tw(4200, 4920, 1575, 495) gives a rectangle at
// (280, 328) of 105 by 33 pixels.
QRect Tw(int left, int top, int width, int height) {
  return QRect(left / kTw, top / kTw, width / kTw, height / kTw);
}

// The pages' background: a sky with a few cards, drawn by the program.
QPixmap PagePicture(bool namePage) {
  // 505 by 303 matches the labels that show it; the left 220 pixels become a dark blue band behind
  // the cards.
  QPixmap pm(505, 303);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 303);
  sky.setColorAt(0, QColor(255, 255, 255));
  sky.setColorAt(1, QColor(205, 225, 250));
  p.fillRect(pm.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(0, 0, 220, 303);
  const QColor cardColours[3] = {QColor(255, 255, 128), QColor(170, 230, 170), QColor(250, 190, 160)};
  for (int i = 0; i < 3; ++i) {
    // save and restore stop one card's translate and rotate from adding to the next: card i sits
    // at (60+28i, 70+46i), turned -12+9i degrees, that is -12, -3 and 6.
    p.save();
    p.translate(60 + i * 28, 70 + i * 46);
    p.rotate(-12 + i * 9);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(cardColours[i]);
    p.drawRoundedRect(QRectF(0, 0, 96, 68), 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 20, 42, 38));
    p.setPen(QPen(QColor(0, 0, 128), 2));
    for (int l = 0; l < 3; ++l) p.drawLine(QLineF(56, 26 + l * 12, 88, 26 + l * 12));
    p.restore();
  }
  // Only the name page's picture gets the caption at the foot of the blue band.
  if (namePage) {
    p.setPen(QPen(Qt::white, 3));
    p.setFont(QFont(QStringLiteral("Arial"), 28, QFont::Bold));
    p.drawText(QRect(0, 230, 220, 60), Qt::AlignCenter, QStringLiteral("Abc"));
  }
  return pm;
}

// A 24-pixel yellow box with a brown outline; the network variant adds two green lines beneath it.
QPixmap OptionIcon(bool network) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 90, 10), 1));
  p.setBrush(QColor(250, 210, 90));
  p.drawRect(QRectF(2, 7, 20, 13));
  if (network) {
    p.setPen(QPen(QColor(0, 110, 0), 2));
    p.drawLine(12, 20, 12, 23);
    p.drawLine(3, 23, 21, 23);
  }
  return pm;
}

// Every wizard button shares the same row and size; only its left edge differs. Auto-default is
// off so Enter is left to keyPressEvent instead of a default button.
QPushButton* WizardButton(const char* name, const QString& caption, int left, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(Tw(left, 4920, 1575, 495));
  b->setAutoDefault(false);
  return b;
}

// The translucent background lets the page picture behind the label show through.
QLabel* PageLabel(const QString& text, const QRect& r, double points, bool bold, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(points);
  f.setBold(bold);
  l->setFont(f);
  l->setAttribute(Qt::WA_TranslucentBackground);
  return l;
}

}  // namespace

// The dialog is local: made_ is read after exec returns and before destruction. Form_Load runs
// first so the location text is ready when the dialog appears.
bool NewForm::showWizard() {
  NewForm w(Form1::existing());
  w.Form_Load();
  w.exec();
  return w.made_;
}

Result NewForm::NameIsUsable(const QString& name, const QString& base) {
  static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
  // Checks run in order and the first failure is returned. ".." is refused anywhere in the name,
  // for example "a..b", not only as the whole name.
  bool ok = !name.contains(QLatin1String(".."));
  for (QChar c : name)
    if (kRefused.contains(c) || c.unicode() < 32) ok = false;
  if (!ok)
    return Result::Failed(QStringLiteral(
        "A database name cannot hold any of these characters:  / \\ : * ? \" < > |  nor two dots \"..\".\n"
        "Please use another name for your database."));
  // The settings file and the database's files keep text in Windows-1252.
  if (!FitsCp1252(name))
    return Result::Failed(
        QStringLiteral("A database name cannot hold letters that Zorvane cannot store (Cyrillic, Greek or "
                       "Chinese letters, for example).\nPlease use another name for your database."));
  // A folder name of blanks, or one beginning or ending with a blank or a
  // full stop, cannot be opened on every system.
  auto edge = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
  // An empty name passes every check here; N2_Click refuses it before calling.
  if (!name.isEmpty() && (edge(name.front()) || edge(name.back())))
    return Result::Failed(
        QStringLiteral("A database name cannot begin or end with a space or a full stop.\n"
                       "Please use another name for your database."));
    // One folder name, and the longest file path inside the new folder, must
    // fit what the file system takes.
#ifdef Q_OS_WIN
  constexpr qsizetype kNameMax = 255, kPathMax = 259;
  const qsizetype nameLength = name.size();
  // On Windows both lengths count UTF-16 code units: the bare name, and the base joined with the
  // name.
  const qsizetype pathLength = base.isEmpty() ? 0 : JoinPath(base, name).size();
#else
  constexpr qsizetype kNameMax = 255, kPathMax = 4095;
  // Elsewhere lengths count bytes in the file-system encoding, so one non-ASCII letter may count
  // as several.
  const qsizetype nameLength = QFile::encodeName(name).size();
  const qsizetype pathLength = base.isEmpty() ? 0 : QFile::encodeName(JoinPath(base, name)).size();
#endif
  constexpr qsizetype kLongestFile = 13;  // a separator and "XXXXXXXX.zcd"
  // The path limit applies only when a base was given. On Windows a joined path of 250 plus 13 is
  // 263, over 259, and fails; 246 plus 13 is exactly 259 and passes.
  if (nameLength > kNameMax || (pathLength > 0 && pathLength + kLongestFile > kPathMax))
    return Result::Failed(
        QStringLiteral("This database name is too long to be made into a folder here.\n"
                       "Please use a shorter name for your database."));
  return Result::Ok();
}

NewForm::NewForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New Database Wizard"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Zero margins and spacing keep the inner widget flush under the menu bar, so
  // setFixedSize(sizeHint()) below fits it exactly.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  menuBar = new QMenuBar(this);
  menuBar->setObjectName(QStringLiteral("menuBar"));
  QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
  mnuFVid = file->addAction(QStringLiteral("&Watch a Video..."));
  mnuFVid->setObjectName(QStringLiteral("mnuFVid"));
  file->addSeparator();
  mnuFHelp = file->addAction(QStringLiteral("&View Help file..."));
  mnuFHelp->setObjectName(QStringLiteral("mnuFHelp"));
  connect(mnuFVid, &QAction::triggered, this, &NewForm::mnuFVid_Click);
  connect(mnuFHelp, &QAction::triggered, this, &NewForm::mnuFHelp_Click);
  outer->setMenuBar(menuBar);
  auto* inner = new QWidget(this);
  // 507 by 374 pixels; pages, lines and buttons are placed on it at absolute positions, not by a
  // layout.
  inner->setFixedSize(7605 / kTw, 5610 / kTw);
  outer->addWidget(inner);

  // ---- the three pages ----
  F1 = new QWidget(inner);
  F2 = new QWidget(inner);
  F3 = new QWidget(inner);
  F1->setObjectName(QStringLiteral("F1"));
  F2->setObjectName(QStringLiteral("F2"));
  F3->setObjectName(QStringLiteral("F3"));
  // All pages share one 506 by 300 rectangle, so page switching only toggles visibility.
  for (QWidget* page : {F1, F2, F3}) page->setGeometry(0, 0, 7600 / kTw, 4500 / kTw);

  auto* pic1 = new QLabel(F1);
  pic1->setPixmap(PagePicture(false));
  pic1->setGeometry(0, 0, 505, 303);
  // The heading may reach the window's edge: a font wider than the design's keeps it on one line.
  PageLabel(QStringLiteral("New Database Wizard"), Tw(3600, 240, 4005, 435), 18, true, F1);
  auto* line1 = new QFrame(F1);
  line1->setFrameShape(QFrame::HLine);
  // 3840/15 = 256 pixels wide and 2 high, starting at the heading's left edge.
  line1->setGeometry(3600 / kTw, 720 / kTw, (7440 - 3600) / kTw, 2);
  PageLabel(QStringLiteral("This wizard will help you create your database. To start, click on the 'Next' to continue..."),
            Tw(3600, 840, 3840, 855), 11.25, true, F1)
      ->setWordWrap(true);

  auto* pic2 = new QLabel(F2);
  pic2->setPixmap(PagePicture(true));
  pic2->setGeometry(0, 0, 505, 303);
  lblCap = PageLabel(QStringLiteral("New Database Name"), Tw(3720, 120, 3885, 330), 14.25, false, F2);
  lblCap->setObjectName(QStringLiteral("lblCap"));
  lblSubCap = PageLabel(QStringLiteral("Please enter a name for your database:"), Tw(3720, 480, 3885, 240), 9.75, false, F2);
  lblSubCap->setObjectName(QStringLiteral("lblSubCap"));
  PageLabel(QStringLiteral("Database Name:"), Tw(3720, 1440, 3000, 300), 11.25, true, F2);
  DBName = new QLineEdit(F2);
  DBName->setObjectName(QStringLiteral("DBName"));
  KeepStorable(DBName);
  DBName->setGeometry(Tw(3720, 1800, 3735, 405));
  // Filtering DBName's events lets eventFilter select the whole name whenever it gains focus.
  DBName->installEventFilter(this);

  QFont optFont(QStringLiteral("Arial"));
  optFont.setPointSizeF(11.25);
  optFont.setBold(true);
  // Each location option has its icon at its left, outside the option itself.
  auto optionIcon = [&](bool network, int top) {
    auto* icon = new QLabel(F3);
    icon->setPixmap(OptionIcon(network));
    // The icon's left edge is 48-28 = 20. Vertically it is centred on the option: for top 480, y
    // is 32 + 285/15/2 - 12 = 32 + 9 - 12 = 29.
    icon->setGeometry(720 / kTw - 28, top / kTw + 285 / kTw / 2 - 12, 24, 24);
  };
  Option1 = new QRadioButton(QStringLiteral("Custom Directory"), F3);
  Option1->setObjectName(QStringLiteral("Option1"));
  Option1->setGeometry(Tw(720, 480, 6495, 285));
  optionIcon(false, 480);
  Option1->setFont(optFont);
  // Custom Directory is preselected; both radio buttons have parent F3, so Qt's auto-exclusivity
  // keeps exactly one checked.
  Option1->setChecked(true);
  LblCustDir = new QLabel(F3);
  LblCustDir->setObjectName(QStringLiteral("LblCustDir"));
  LblCustDir->setTextFormat(Qt::PlainText);
  LblCustDir->setWordWrap(true);
  {
    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPointSizeF(8.25);
    LblCustDir->setFont(small);
  }
  LblCustDir->setGeometry(Tw(1020, 840, 6165, 555));
  // The tip shows its own name until Form_Load sets the real text.
  Tip2 = new PucTextTip(QStringLiteral("Tip2"), F3);
  Tip2->setGeometry(Tw(960, 1440, 6375, 1095));
  Option2 = new QRadioButton(QStringLiteral("On the Network"), F3);
  Option2->setObjectName(QStringLiteral("Option2"));
  Option2->setGeometry(Tw(720, 3000, 6495, 285));
  optionIcon(true, 3000);
  Option2->setFont(optFont);
  auto* netLine = new QLabel(QStringLiteral("This could be a shared drive or another computer or another folder on this computer"), F3);
  netLine->setGeometry(Tw(1020, 3360, 6165, 400));
  netLine->setWordWrap(true);

  // ---- separator and buttons ----
  auto* grey = new QFrame(inner);
  // Two one-pixel lines at y 312, grey above white, form the sunken separator above the buttons.
  grey->setGeometry(0, 4680 / kTw, 7605 / kTw, 1);
  grey->setStyleSheet(QStringLiteral("background: #808080;"));
  auto* white = new QFrame(inner);
  white->setGeometry(0, 4680 / kTw + 1, 7605 / kTw, 1);
  white->setStyleSheet(QStringLiteral("background: #ffffff;"));
  BtnVid = WizardButton("BtnVid", QStringLiteral("&Help"), 120, inner);
  B2 = WizardButton("B2", QStringLiteral("<< &Back"), 2640, inner);
  // N1, N2 and BtnOK share one position; page switching keeps at most one of them visible.
  N1 = WizardButton("N1", QStringLiteral("&Next >>"), 4200, inner);
  N2 = WizardButton("N2", QStringLiteral("&Next >>"), 4200, inner);
  BtnOK = WizardButton("BtnOK", QStringLiteral("&Finish"), 4200, inner);
  Btncancel = WizardButton("Btncancel", QStringLiteral("Cancel"), 5880, inner);
  connect(N1, &QPushButton::clicked, this, &NewForm::N1_Click);
  connect(N2, &QPushButton::clicked, this, &NewForm::N2_Click);
  connect(B2, &QPushButton::clicked, this, &NewForm::B2_Click);
  connect(BtnOK, &QPushButton::clicked, this, &NewForm::BtnOK_Click);
  connect(Btncancel, &QPushButton::clicked, this, &NewForm::Btncancel_Click);
  connect(BtnVid, &QPushButton::clicked, this, &NewForm::BtnVid_Click);

  // At first only the welcome page, N1, Help and Cancel are visible. sizeHint is taken after
  // everything is built, and the fixed size stops resizing.
  F2->hide();
  F3->hide();
  B2->hide();
  N2->hide();
  BtnOK->hide();
  setFixedSize(sizeHint());
  // The welcome page opens with "Next >>" holding the keyboard, as each later
  // page gives it to its own way forward.
  N1->setFocus();
}

void NewForm::Form_Load() {
  TxtMyDocs = platform().documentsFolder();
  WKDPathTxt = ini::Read(ini::WorkingDirPath);
  const QString tail = QStringLiteral("\nYou can change the path in 'Teacher Options'");
  // The saved value "MyDocs" gets a fixed sentence; any other value is quoted as the path.
  if (WKDPathTxt == QLatin1String("MyDocs"))
    LblCustDir->setText(QStringLiteral("The Database will be created in 'My Documents' folder of this computer.") + tail);
  else
    LblCustDir->setText(QStringLiteral("The Database will be created in: '") + WKDPathTxt + QStringLiteral("'") + tail);
  Tip2->setText(QStringLiteral(
      "If your custom directory is My Documents folder of this computer, Under Windows 2000/XP, it will be created "
      "in My Documents folder based on your settings and logging names."));
}

// Leaving the welcome page needs no check; DBName ends up holding the keyboard.
void NewForm::N1_Click() {
  F2->show();
  F1->hide();
  N2->show();
  N2->setFocus();
  N1->hide();
  DBName->setFocus();
}

void NewForm::N2_Click() {
  // An empty name gets its own message, since NameIsUsable lets it pass.
  if (DBName->text().isEmpty()) {
    platform().beep();
    platform().messageBox(QStringLiteral("You must enter a name for your database."), QStringLiteral("Error"),
                          MsgIcon::Critical, MsgButtons::Ok);
    DBName->setFocus();
    return;
  }
  // The folder-length limit is checked here only for Custom Directory, whose base is already
  // known. A network folder is chosen only at Finish, where CreateDatabase checks the name against
  // it.
  if (!ShowIfFailed(NameIsUsable(DBName->text(), Option1->isChecked() ? CustomBase() : QString()))) {
    DBName->setFocus();
    return;
  }
  // Leaves only the location page with Back, Finish, Help and Cancel.
  F3->show();
  F2->hide();
  F1->hide();
  BtnOK->show();
  BtnOK->setFocus();
  N2->hide();
  N1->hide();
  B2->show();
}

// Resets the name page's captions and buttons from any state. Back and each refusal in
// CreateDatabase use it, so the user lands where the name can be corrected.
void NewForm::ShowNamePage() {
  lblCap->setText(QStringLiteral("New Database Name"));
  lblSubCap->setText(QStringLiteral("Please enter a name for your database:"));
  F2->show();
  F3->hide();
  F1->hide();
  N2->show();
  BtnOK->hide();
  B2->hide();
  DBName->setFocus();
}

void NewForm::B2_Click() { ShowNamePage(); }

QString NewForm::CustomBase() const {
  // "MyDocs" is the Documents folder, made when missing; a working folder
  // set to the empty text is the top folder of the current drive.
  const QString base = WorkingFolder(WKDPathTxt);
  return base.isEmpty() ? platform().currentDriveRoot() : base;
}

// dbPath is set before any check, so it holds the attempted path even on Refused or Failed;
// BtnOK_Click's failure message reads it.
NewForm::Made NewForm::CreateDatabase(const QString& base) {
  const QString name = DBName->text();
  M.setDbPath(JoinPath(base, name));
  // Checking again against the real base is the first length check for a network folder.
  if (!ShowIfFailed(NameIsUsable(name, base))) {
    ShowNamePage();
    return Made::Refused;
  }
  // The whole path is tested because the base folder itself may hold letters the name check never
  // saw.
  if (!FitsCp1252(M.dbPath())) {
    ShowIfFailed(Result::Failed(QStringLiteral("The folder '") + M.dbPath() +
                                QStringLiteral("' has letters in its name that Zorvane cannot store.\n"
                                               "Please choose another folder for your database.")));
    ShowNamePage();
    return Made::Refused;
  }
  // The exact name is tested; wildcard characters are refused above.
  if (QFileInfo::exists(M.dbPath())) {
    platform().beep();
    platform().messageBox(QStringLiteral("The folder '") + M.dbPath() +
                              QStringLiteral("' already exist. You have the following choices:\n\n"
                                             "I. Rename the folder to another name.\n"
                                             "II. Remove the folder to another location.\n"
                                             "III. Use another name for your database."),
                          QStringLiteral("Warning"), MsgIcon::Exclamation, MsgButtons::Ok);
    ShowNamePage();
    return Made::Refused;
  }
  // mkdir makes only the last level, so Failed covers a base that is not an existing folder as
  // well as a mkdir that does not succeed.
  return QFileInfo(base).isDir() && QDir(base).mkdir(name) ? Made::Yes : Made::Failed;
}

void NewForm::BtnOK_Click() {
  Form1* form1 = Form1::instance();
  form1->ClearAllCards();
  // On Failed the custom branch blames the saved working folder, since the user did not pick it
  // here.
  if (Option1->isChecked()) {
    const Made made = CreateDatabase(CustomBase());
    if (made == Made::Refused) return;
    if (made == Made::Failed) {
      platform().beep();
      platform().messageBox(QStringLiteral("You have chosen an incorrect folder in the teachers options.\n"
                                           "Please change your folder settings and try again."),
                            QStringLiteral("Error"), MsgIcon::Critical, MsgButtons::Ok);
      return;
    }
  } else {
    form1->ClearAllCards();
    // A folder is asked for on each Finish. An empty result, as when the browser is cancelled,
    // returns with nothing made and the wizard still on the location page.
    const QString folder = platform().browseForFolder(
        QStringLiteral("Open Database"), QStringLiteral("Browse to Set Working Directory"), QString());
    M.setDbPath(JoinPath(folder, DBName->text()));
    if (folder.isEmpty()) {
      platform().messageBox(
          QStringLiteral("You have not selected a directory. Click on Finish or select another option."),
          QStringLiteral("Warning"), MsgIcon::Exclamation, MsgButtons::Ok);
      return;
    }
    const Made made = CreateDatabase(folder);
    if (made == Made::Refused) return;
    if (made == Made::Failed) {
      ShowIfFailed(
          Result::Failed(QStringLiteral("The folder '") + M.dbPath() +
                         QStringLiteral("' could not be made.\nPlease choose another folder or another name.")));
      return;
    }
  }
  // The folder exists: from here on it is the new database.
  made_ = true;
  // Everything below runs only once the folder exists, so Cancel after a refusal still leaves
  // made_ false.
  M.setDesignCleared(false);
  form1->RememberLastDatabase();
  // hide ends exec's event loop once this slot returns, so the steps below still run before
  // showWizard gets its result.
  hide();
  // A new database starts writable, in a folder just made here.
  M.setDbAccess(DbAccess::ReadWrite);
  M.setFolderWritable(true);
  // Menus are updated after the access flags so they show a writable database.
  ApplyAccessToMenus();
  DesignCards();
  // The title puts the full folder path in brackets before the program name and release suffix.
  form1->setWindowTitle(QStringLiteral("[") + M.dbPath() + QStringLiteral("] - Zorvane") + ReleaseSuffix());
  form1->EnableDatabaseCommands();
}

// Closing without a successful Finish leaves made_ false, so showWizard returns false.
void NewForm::Btncancel_Click() { close(); }

// The Help button and the File menu item start the same tutorial.
void NewForm::BtnVid_Click() { HelpVideoButton(QStringLiteral("Newdb.exe")); }

void NewForm::mnuFVid_Click() { HelpVideoButton(QStringLiteral("Newdb.exe")); }

void NewForm::mnuFHelp_Click() {
  // The PDF is opened only when it exists as a file; otherwise the user gets a beep and a
  // reinstall message.
  const QString pdf = ShippedFile(QStringLiteral("Help/Newdb.pdf"));
  if (QFileInfo(pdf).isFile()) {
    ShowIfFailed(OpenDocument(pdf, QStringLiteral("the help"), QString::fromLatin1(kPdfReaderNeeded)));
    return;
  }
  platform().beep();
  platform().messageBox(QStringLiteral("User Guide not found! Please Re-install Zorvane."), QStringLiteral("Error"),
                        MsgIcon::Critical, MsgButtons::Ok);
}

bool NewForm::eventFilter(QObject* watched, QEvent* event) {
  // A zero-delay timer selects after the focus change and any click that caused it have been
  // handled; selecting inside FocusIn could be undone by that click.
  if (watched == DBName && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, DBName, [this] { DBName->selectAll(); });
  return QDialog::eventFilter(watched, event);
}

void NewForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {  // Esc is Cancel
    // Routed through Cancel's click so Esc runs exactly what the button does.
    Btncancel->click();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Enter presses the button that has the keyboard; anywhere else it goes
    // forward, as in every other dialog: Next, and Finish on the last page.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
      focused->click();
      return;
    }
    // Checked in page order; only a visible, enabled one is clicked, so on the location page Enter
    // means Finish.
    for (QPushButton* forward : {N1, N2, BtnOK}) {
      if (!forward->isHidden() && forward->isEnabled()) {
        forward->click();
        return;
      }
    }
  }
  // Other keys, and Enter with no forward button available, get QDialog's handling.
  QDialog::keyPressEvent(e);
}

}  // namespace zv
