/*
 * Runs the program's own icon file dialog, from drawing its pictures to handing back a path. The
 * pictures are painted into 32×32 pixmaps, and the window is laid out at fixed places given in
 * twips. BrowseForDatabase and BrowseForPicture take the single instance, call Prepare to set the
 * mode, folder, lists and slots, then run exec. Clicks and double-clicks reach SelectBrowserItem
 * and OpenBrowserItem through eventFilter; a folder change goes setCurrentFolder, Dir1_Change,
 * refreshLists, setBar, FillBrowser. OK, Cancel or a double-clicked database sets answer_ and
 * chosen_, which the caller reads before any unload; the bar's text also tells which page is
 * showing.
 */
#include "mainwindow/fileform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "board/cardboard.h"
#include "controls/showerror.h"
#include "controls/storabletext.h"
#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/settings.h"
#include "database/teachersettings.h"
#include "platform/platform.h"
#include "platform/shell.h"

namespace zv {

namespace {

constexpr int kTw = 15;  // twips per pixel of the layout

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The folder's own name: the text after its last separator; empty for a root.
QString OwnName(const QString& path) {
  // Takes whichever separator comes last, so both kinds work; for example "C:\Data\Maths" gives
  // index 7 and "Maths", and a path with no separator comes back whole.
  const int i = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return i < 0 ? path : path.mid(i + 1);
}

bool IsDriveLetterEntry(const QString& entry) {
  // True for "C:" or "c:\Work"; false for "/home" or a share path, whose first two characters are
  // not a letter and a colon.
  return entry.size() >= 2 && entry[0].isLetter() && entry[1] == QLatin1Char(':');
}

// "(" + the drive entry + ")"; a drive letter is shown in capitals with its
// colon, "(C:)". Paths of systems that tell letter cases apart are shown as
// they are.
QString DriveCaption(const QString& entry) {
  // For example "c:\" keeps "c:", raised to "C:", and becomes "(C:)".
  if (IsDriveLetterEntry(entry)) return QStringLiteral("(") + entry.left(2).toUpper() + QStringLiteral(")");
  return QStringLiteral("(") + entry + QStringLiteral(")");
}

// The pixmap is filled transparent first, so only the shapes drawn by the callback show around the
// icon.
QPixmap Paint(const std::function<void(QPainter&)>& draw) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return pm;
}

// The back and tab are drawn 15% darker than the front; an open folder's front is a slanted
// quadrilateral, a closed one's a rectangle.
void DrawFolder(QPainter& p, const QColor& fill, bool open) {
  p.setPen(QPen(QColor(120, 90, 10), 1));
  p.setBrush(fill.darker(115));
  QPainterPath tab;
  tab.moveTo(2, 8);
  tab.lineTo(12, 8);
  tab.lineTo(15, 11);
  tab.lineTo(29, 11);
  tab.lineTo(29, 27);
  tab.lineTo(2, 27);
  tab.closeSubpath();
  p.drawPath(tab);
  p.setBrush(fill);
  if (open) {
    QPolygonF front;
    front << QPointF(6, 15) << QPointF(31, 15) << QPointF(27, 27) << QPointF(2, 27);
    p.drawPolygon(front);
  } else {
    p.drawRect(QRectF(2, 13, 27, 14));
  }
}

}  // namespace

// ---------------------------------------------------------------- pictures

namespace fileicons {
QPixmap closedFolder() {
  return Paint([](QPainter& p) { DrawFolder(p, QColor(250, 210, 90), false); });
}
QPixmap folder2s() {
  return Paint([](QPainter& p) {
    DrawFolder(p, QColor(250, 210, 90), false);
    // a small stack of cards in front of the folder
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(13, 15, 14, 10));
    p.drawRect(QRectF(16, 18, 14, 10));
    p.setBrush(QColor(220, 40, 40));
    p.drawRect(QRectF(18, 20, 5, 4));
  });
}
QPixmap file() {
  return Paint([](QPainter& p) {
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    QPolygonF page;
    page << QPointF(7, 2) << QPointF(20, 2) << QPointF(26, 8) << QPointF(26, 30) << QPointF(7, 30);
    p.drawPolygon(page);
    p.setBrush(QColor(90, 160, 230));
    p.drawRect(QRectF(10, 12, 13, 10));
    p.setBrush(QColor(60, 170, 60));
    p.drawEllipse(QRectF(12, 15, 5, 5));
  });
}
QPixmap openFolder() {
  return Paint([](QPainter& p) { DrawFolder(p, QColor(250, 220, 120), true); });
}
QPixmap myPC() {
  return Paint([](QPainter& p) {
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4, 3, 24, 18));
    p.setBrush(QColor(40, 90, 170));
    p.drawRect(QRectF(7, 6, 18, 12));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(10, 22, 12, 3));
    p.drawRect(QRectF(3, 26, 26, 4));
  });
}
// Only 2, 3, 4 and 5 get their own look, and kind 3 differs from the default just by the green
// light.
QPixmap drive(int kind) {
  return Paint([kind](QPainter& p) {
    p.setPen(QPen(Qt::darkGray, 1));
    switch (kind) {
      case 5:  // CD-ROM
        p.setBrush(QColor(220, 220, 235));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(13, 13, 6, 6));
        break;
      case 4:  // network
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(3, 8, 26, 11));
        p.setPen(QPen(QColor(0, 120, 0), 2));
        p.drawLine(16, 19, 16, 27);
        p.drawLine(6, 27, 26, 27);
        break;
      case 2:  // removable
        p.setBrush(QColor(80, 80, 90));
        p.drawRect(QRectF(6, 4, 20, 24));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(10, 4, 12, 8));
        break;
      default:  // fixed and other
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(3, 10, 26, 12));
        p.setBrush(kind == 3 ? QColor(0, 200, 0) : QColor(150, 150, 150));
        p.drawRect(QRectF(23, 17, 3, 2));
        break;
    }
  });
}
QPixmap upLevel() {
  return Paint([](QPainter& p) {
    DrawFolder(p, QColor(250, 210, 90), false);
    p.setPen(QPen(QColor(0, 110, 0), 3));
    p.drawLine(16, 25, 16, 15);
    p.drawLine(16, 15, 11, 20);
    p.drawLine(16, 15, 21, 20);
  });
}
QPixmap network() {
  return Paint([](QPainter& p) {
    p.setPen(QPen(QColor(30, 80, 160), 1.5));
    p.setBrush(QColor(170, 210, 250));
    p.drawEllipse(QRectF(4, 4, 24, 24));
    p.drawLine(4, 16, 28, 16);
    p.drawEllipse(QRectF(11, 4, 10, 24));
  });
}
}  // namespace fileicons

// ---------------------------------------------------------------- the window

FileForm* FileForm::make() {
  // Parented to the main window; Form_Load runs once per instance, so TLPath and the lock are read
  // when the dialog is made again after an unload.
  auto* f = new FileForm(CardBoard::mainWindow());
  f->Form_Load();
  return f;
}

FileForm::FileForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Open Database"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // With integer division 7410/15 gives 494 and 5910/15 gives 394 pixels.
  setFixedSize(7410 / kTw, 5910 / kTw);
  setMouseTracking(true);
  // The teacher options stored the settings: the folder buttons follow the
  // folder access stored.
  connect(&teacherSettings(), &TeacherSettings::rereadAsked, this, &FileForm::readUpLevelLock);

  FileLabel = new QLabel(this);
  FileLabel->setObjectName(QStringLiteral("FileLabel"));
  FileLabel->setGeometry(120 / kTw, 120 / kTw, 5600 / kTw, 600 / kTw);
  QFont headFont(QStringLiteral("Arial"), 18, QFont::Bold);
  FileLabel->setFont(headFont);
  FileLabel->setStyleSheet(QStringLiteral("color: #000080;"));

  auto* emblem = new QLabel(this);  // openPic
  emblem->setPixmap(fileicons::openFolder());
  // The emblem's size is in pixels, not twips, to fit the 32-pixel picture.
  emblem->setGeometry(6660 / kTw, 120 / kTw, 36, 36);

  auto* lookIn = new QLabel(QStringLiteral("Look in:"), this);
  lookIn->setGeometry(120 / kTw, 1140 / kTw, 900 / kTw, 300 / kTw);
  auto* bar = new QFrame(this);
  bar->setFrameShape(QFrame::StyledPanel);
  bar->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
  bar->setGeometry(1020 / kTw, 1020 / kTw, 4860 / kTw, 555 / kTw);
  CurDirIcon = new QLabel(bar);
  CurDirIcon->setObjectName(QStringLiteral("CurDirIcon"));
  CurDirIcon->setGeometry(4, 2, 32, 32);
  CurDirBox = new QLabel(bar);
  CurDirBox->setObjectName(QStringLiteral("CurDirBox"));
  CurDirBox->setTextFormat(Qt::PlainText);
  // The text starts after the 32-pixel icon and is 4860/15 − 46 = 278 pixels wide.
  CurDirBox->setGeometry(42, 2, 4860 / kTw - 46, 32);
  CurDirBox->setFont(QFont(QStringLiteral("Arial"), 10));

  StdDiBoxBut = new QToolButton(this);
  StdDiBoxBut->setObjectName(QStringLiteral("StdDiBoxBut"));
  StdDiBoxBut->setIcon(fileicons::network());
  StdDiBoxBut->setIconSize(QSize(32, 32));
  StdDiBoxBut->setGeometry(6000 / kTw, 1000 / kTw, 615 / kTw, 555 / kTw);
  StdDiBoxBut->setToolTip(QStringLiteral("Browse Network"));
  upFoldBut = new QToolButton(this);
  upFoldBut->setObjectName(QStringLiteral("upFoldBut"));
  upFoldBut->setIcon(fileicons::upLevel());
  upFoldBut->setIconSize(QSize(32, 32));
  upFoldBut->setGeometry(6660 / kTw, 1000 / kTw, 615 / kTw, 555 / kTw);
  upFoldBut->setToolTip(QStringLiteral("Up a Level"));
  connect(StdDiBoxBut, &QToolButton::clicked, this, &FileForm::StdDiBoxBut_Click);
  connect(upFoldBut, &QToolButton::clicked, this, &FileForm::upFoldBut_Click);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Box);
  panel->setStyleSheet(QStringLiteral("QFrame#panel { background: white; border: 1px solid gray; }"));
  panel->setObjectName(QStringLiteral("panel"));
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, Qt::white);
  panel->setPalette(pal);
  panel->setGeometry(120 / kTw, 1740 / kTw, 7155 / kTw, 2655 / kTw);
  // Row tops in twips, 540 apart.
  const int tops[4] = {120, 660, 1200, 1740};
  for (int i = 0; i < kSlots; ++i) {
    // Slots 0–3 fill the left column top to bottom and 4–7 the right; slot 5 is column 1, row 1,
    // its icon at 3660/15 = 244, 660/15 = 44 inside the panel.
    const int col = i / 4, row = i % 4;
    iconBox[i] = new QLabel(panel);
    iconBox[i]->setObjectName(QStringLiteral("iconBox%1").arg(i));
    iconBox[i]->setGeometry((col ? 3660 : 120) / kTw, tops[row] / kTw, 480 / kTw, 480 / kTw);
    // The filter routes each slot's presses and double-clicks to SelectBrowserItem and
    // OpenBrowserItem.
    iconBox[i]->installEventFilter(this);
    fileNameBox[i] = new QLabel(panel);
    fileNameBox[i]->setObjectName(QStringLiteral("fileNameBox%1").arg(i));
    fileNameBox[i]->setTextFormat(Qt::PlainText);
    fileNameBox[i]->setFont(QFont(QStringLiteral("Arial"), 10));
    fileNameBox[i]->setGeometry((col ? 4200 : 660) / kTw, (tops[row] + 105) / kTw, (col ? 2820 : 2940) / kTw,
                                 270 / kTw);
    fileNameBox[i]->installEventFilter(this);
    // Slots stay hidden until FillBrowser or ShowDrives fills them.
    iconBox[i]->hide();
    fileNameBox[i]->hide();
  }
  Fslide = new QScrollBar(Qt::Horizontal, panel);
  Fslide->setObjectName(QStringLiteral("Fslide"));
  Fslide->setGeometry(0, 2340 / kTw, 7095 / kTw, 255 / kTw);
  Fslide->setRange(0, 0);
  Fslide->setSingleStep(1);
  // One step per click or page, so the view moves one entry at a time.
  Fslide->setPageStep(1);
  connect(Fslide, &QScrollBar::valueChanged, this, &FileForm::Fslide_Change);

  auto* fnLabel = new QLabel(QStringLiteral("Filename:"), this);
  fnLabel->setGeometry(120 / kTw, 4890 / kTw, 1200 / kTw, 330 / kTw);
  SelectedFnameBox = new QLineEdit(this);
  SelectedFnameBox->setObjectName(QStringLiteral("SelectedFnameBox"));
  KeepStorable(SelectedFnameBox);
  SelectedFnameBox->setGeometry(1380 / kTw, 4860 / kTw, 4215 / kTw, 375 / kTw);
  SelectedFnameBox->installEventFilter(this);
  OKbut = new QPushButton(QStringLiteral("OK"), this);
  OKbut->setObjectName(QStringLiteral("OKbut"));
  OKbut->setGeometry(5760 / kTw, 4560 / kTw, 1515 / kTw, 555 / kTw);
  // Enter in the name box reaches OK; Cancel is kept from becoming the default when it has focus.
  OKbut->setDefault(true);
  OKbut->setAutoDefault(true);
  CancelBut = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBut->setObjectName(QStringLiteral("CancelBut"));
  CancelBut->setGeometry(5760 / kTw, 5220 / kTw, 1515 / kTw, 555 / kTw);
  CancelBut->setAutoDefault(false);
  connect(OKbut, &QPushButton::clicked, this, &FileForm::OKbut_Click);
  connect(CancelBut, &QPushButton::clicked, this, &FileForm::CancelBut_Click);
}

void FileForm::Form_Load() {
  readUpLevelLock();
  // Read once here; BrowseForDatabase prefers this working folder to its caller's start folder.
  TLPath = ini::Read(ini::WorkingDirPath);
}

void FileForm::readUpLevelLock() {
  const bool locked = ini::Read(ini::UpLevelStatus) != QLatin1String("False");
  upFoldBut->setEnabled(!locked);
  StdDiBoxBut->setEnabled(!locked);
}

Result FileForm::Prepare(const QString& folder, bool pictureMode) {
  const QFileInfo fi(folder);
  // A failure returns before any state changes, so nothing of the previous showing is touched.
  if (folder.isEmpty() || !fi.isDir() || !fi.isReadable())
    return Result::Failed(QStringLiteral("Path not found: ") + folder);
  // Set before refreshLists, which chooses by it whether to list pictures.
  pictureMode_ = pictureMode;
  // The pattern and heading of the mode come first, so the lists follow them.
  FileLabel->setText(pictureMode ? QStringLiteral("Import Map") : QStringLiteral("Open Database"));
  // Absolute, cleaned and native, e.g. "/home/a/../b" becomes "/home/b".
  cur_ = Native(QDir::cleanPath(fi.absoluteFilePath()));
  refreshLists();
  // FillBrowser reads the slider as its first entry, so it must be back at 0 first.
  setSlider(0);
  setBar(OwnName(cur_), fileicons::openFolder());
  // Reset so that a showing ended by the close box reports None.
  answer_ = Answer::None;
  chosen_.clear();
  FillBrowser();
  return Result::Ok();
}

void FileForm::refreshLists() {
  const QDir d(cur_);
  dirs_.clear();
  // Sorted by name ignoring case, without "." and "..", so dirs_ indexes match slot order.
  for (const QFileInfo& fi : d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    dirs_.append(Native(fi.absoluteFilePath()));
  // Folder mode lists no files; picture mode lists the ".bmp" pictures.
  files_ = pictureMode_ ? d.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name | QDir::IgnoreCase)
                        : QStringList();
}

void FileForm::setSlider(int value) {
  // The blocker stops Fslide_Change from refilling the slots while the value is set.
  const QSignalBlocker block(Fslide);
  Fslide->setValue(value);
}

void FileForm::setBar(const QString& text, const QPixmap& icon) {
  CurDirBox->setText(text);
  CurDirIcon->setPixmap(icon);
}

void FileForm::hideSlot(int i) {
  fileNameBox[i]->clear();
  fileNameBox[i]->hide();
  iconBox[i]->hide();
  // A cleared tag makes clicks on the hidden slot do nothing.
  tags_[i].clear();
}

void FileForm::setCurrentFolder(const QString& path) {
  // Callers reset the slider before this, so the new folder starts at its first entry.
  cur_ = Native(QDir::cleanPath(path));
  Dir1_Change();
}

void FileForm::Dir1_Change() {
  refreshLists();
  setBar(OwnName(cur_), fileicons::openFolder());
  FillBrowser();
}

void FileForm::FillBrowser() {
  // Every refill, scrolling included, empties the name box.
  SelectedFnameBox->clear();
  const int D = int(dirs_.size()), F = int(files_.size());
  {
    // Each slider position is one entry; a folder with fewer than two entries
    // does not page.
    const QSignalBlocker block(Fslide);
    // The range's top is D + F − 2: with 10 entries it is 8, whose page shows entries 8 and 9 in
    // slots 0 and 1 and hides slots 2–7.
    Fslide->setRange(0, std::max(0, D + F - 2));
  }
  // A root folder's own name is empty, so the bar shows its drive caption instead.
  if (CurDirBox->text().isEmpty()) ShowDriveCaption();
  // Slot i shows entry base + i: folders first, then files.
  const int base = Fslide->value();
  for (int i = 0; i < kSlots; ++i) {
    const int k = base + i;
    if (k <= D - 1) {
      const QString name = OwnName(dirs_[k]);
      fileNameBox[i]->setText(name);
      fileNameBox[i]->show();
      bool isDb = false;
      if (!pictureMode_) {
        // A folder counts as a database only when the first ".zdb" file by name is exactly
        // "db-info.zdb"; one also holding "abc.zdb" shows as a plain folder.
        const QStringList probe = QDir(dirs_[k]).entryList({QStringLiteral("*.zdb")}, QDir::Files,
                                                            QDir::Name | QDir::IgnoreCase);
        isDb = !probe.isEmpty() && probe.first() == QLatin1String("db-info.zdb");
      }
      tags_[i] = isDb ? QStringLiteral("zdb") : QStringLiteral("Dir");
      iconBox[i]->setPixmap(isDb ? fileicons::folder2s() : fileicons::closedFolder());
      iconBox[i]->show();
    } else if (k <= D + F - 1) {
      const QString name = files_[k - D];
      // Drops the last four characters, the ".bmp", which BrowseForPicture adds back.
      fileNameBox[i]->setText(name.left(name.size() - 4));
      fileNameBox[i]->show();
      tags_[i] = QStringLiteral("File");
      iconBox[i]->setPixmap(fileicons::file());
      iconBox[i]->show();
    } else {
      hideSlot(i);
    }
  }
}

void FileForm::ShowDriveCaption() {
  // A lettered drive root shows as "(C:)"; any other path goes through DriveCaption.
  if (IsDriveLetterEntry(cur_))
    CurDirBox->setText(QStringLiteral("(") + cur_.left(1).toUpper() + QStringLiteral(":)"));
  else
    CurDirBox->setText(DriveCaption(cur_));
}

void FileForm::ShowDrives() {
  setBar(QStringLiteral("My Computer"), fileicons::myPC());
  setSlider(0);
  // Re-read on every call, so each slider move on this page lists the drives afresh.
  drives_ = platform().drives();
  // Slot i shows drive i with the slider at 0, so this page holds the first eight drives.
  for (int i = 0; i < kSlots; ++i) {
    if (i <= drives_.size() - 1) {
      fileNameBox[i]->setText(DriveCaption(drives_[i]));
      fileNameBox[i]->show();
      tags_[i] = QStringLiteral("Drive");
      iconBox[i]->setPixmap(fileicons::drive(GetDriveKind(drives_[i])));
      iconBox[i]->show();
    } else {
      hideSlot(i);
    }
  }
}

int FileForm::GetDriveKind(const QString& entry) {
  const int kind = platform().driveKind(entry);
  // Any other kind becomes 0 and gets the default drive picture.
  return (kind == 2 || kind == 3 || kind == 4 || kind == 5) ? kind : 0;
}

void FileForm::Fslide_Change() {
  // The bar's text marks the page: "My Computer" means the drives are showing.
  if (CurDirBox->text() == QLatin1String("My Computer"))
    ShowDrives();
  else
    FillBrowser();
}

void FileForm::SelectBrowserItem(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  // Only databases and pictures fill the name box; folders and drives open on a double-click.
  if (tags_[slot] == QLatin1String("zdb") || tags_[slot] == QLatin1String("File"))
    SelectedFnameBox->setText(fileNameBox[slot]->text());
}

void FileForm::OpenBrowserItem(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  const QString tag = tags_[slot];
  // The same base + slot indexing as FillBrowser; on the drives page the slider is 0, so k is the
  // slot.
  const int k = slot + Fslide->value();
  if (tag == QLatin1String("Drive")) {
    // The list may have changed since the slots were filled; an index past it does nothing.
    if (k >= drives_.size()) return;
    const QString root = drives_[k];
    const QFileInfo fi(root);
    // An unreadable drive shows the message and the drives page stays.
    if (!fi.isDir() || !fi.isReadable()) {
      platform().messageBox(QStringLiteral("Make sure the disc is in the drive!"), QStringLiteral("Error"),
                            MsgIcon::Exclamation, MsgButtons::Ok);
      return;
    }
    setSlider(0);
    setCurrentFolder(root);
  } else if (tag == QLatin1String("Dir")) {
    if (k >= dirs_.size()) return;
    const QString next = dirs_[k];
    const QFileInfo fi(next);
    if (!fi.isDir() || !fi.isReadable()) return;  // the page stays as it was
    setSlider(0);
    setCurrentFolder(next);
  } else if (tag == QLatin1String("zdb")) {
    // The name goes through the box first, so chosen_ holds the folder name as shown; hide ends
    // exec.
    SelectBrowserItem(slot);
    chosen_ = SelectedFnameBox->text();
    answer_ = Answer::Name;
    hide();
  }
}

void FileForm::upFoldBut_Click() {
  if (!upFoldBut->isEnabled()) return;
  const QString bar = CurDirBox->text();
  // A caption in parentheses means a drive root is showing, so Up a Level goes to the drives page.
  if (bar.startsWith(QLatin1Char('('))) {
    ShowDrives();
    return;
  }
  if (bar == QLatin1String("My Computer")) return;  // the drives page has no level above
  QDir d(cur_);
  // cdUp fails where the folder has no parent; the view then stays.
  if (!d.cdUp()) return;  // no parent (the top of a share)
  setSlider(0);
  setCurrentFolder(d.absolutePath());
}

void FileForm::StdDiBoxBut_Click() {
  if (!StdDiBoxBut->isEnabled()) return;
  const QString folder = platform().browseForFolder(QStringLiteral("Open Database"),
                                                    QStringLiteral("Browse for a Database"), QString());
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
    // The picked folder becomes current, then the view moves on to its parent while chosen_ keeps
    // the picked path.
    setCurrentFolder(folder);
    chosen_ = folder;
    CurDirBox->setText(folder);
    if (folder.startsWith(QLatin1Char('('))) {
      ShowDrives();
    } else {
      QDir d(cur_);
      if (d.cdUp()) {
        setSlider(0);
        setCurrentFolder(d.absolutePath());
      }
    }
  }
  answer_ = Answer::Folder;
}

void FileForm::OKbut_Click() {
  const QString name = SelectedFnameBox->text();
  // An empty name does nothing and the dialog stays open.
  if (name.isEmpty()) return;
  // A typed name stays in the folder shown: with a separator or ".." it could
  // reach past the start folder, whatever the Up a Level lock says.
  if (!IsPlainFileName(name) || name.contains(QLatin1String(".."))) {
    ShowIfFailed(
        Result::Failed(QStringLiteral("A name cannot hold  / \\  nor two dots \"..\".\n"
                                      "Please choose a name from this folder.")));
    // Focus back in the box selects its text through eventFilter, ready for a new name.
    SelectedFnameBox->setFocus();
    return;
  }
  chosen_ = name;
  answer_ = Answer::Name;
  // Hidden, not closed: unloadAfter_ stays false and the instance is kept for the next call.
  hide();
}

void FileForm::CancelBut_Click() {
  answer_ = Answer::Cancel;
  unloadAfter_ = true;
  close();
}

void FileForm::closeEvent(QCloseEvent* e) {
  // Closing the window unloads it: the next call creates it anew.
  unloadAfter_ = true;
  QDialog::closeEvent(e);
}

void FileForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {  // Esc is Cancel
    // Esc goes through the button, so it answers Cancel rather than QDialog's own reject.
    CancelBut->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

void FileForm::mouseMoveEvent(QMouseEvent* e) {
  // Any tip is taken down when the mouse moves over the dialog's background.
  QToolTip::hideText();
  QDialog::mouseMoveEvent(e);
}

bool FileForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SelectedFnameBox && event->type() == QEvent::FocusIn) {
    // Deferred with a zero timer so that the box's own focus and click handling runs first and
    // cannot undo the selection.
    QTimer::singleShot(0, SelectedFnameBox, [this] { SelectedFnameBox->selectAll(); });
    // Not consumed: the box still takes the focus.
    return false;
  }
  for (int i = 0; i < kSlots; ++i) {
    if (watched != iconBox[i] && watched != fileNameBox[i]) continue;
    if (event->type() == QEvent::MouseButtonPress) {
      SelectBrowserItem(i);
      // Consumed, so the label does not handle the press as well.
      return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
      OpenBrowserItem(i);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the two calls

FileDialogResult BrowseForDatabase(const QString& startFolder) {
  FileForm* f = FileForm::instance();
  QString folder = startFolder;
  // The working folder; "MyDocs" where the system names no Documents folder
  // leaves the caller's start folder.
  if (!f->TLPath.isEmpty() && !WorkingFolder(f->TLPath).isEmpty()) folder = WorkingFolder(f->TLPath);
  // The dialog's own handler: the failure's description under "Error", without a beep.
  if (const Result prepared = f->Prepare(folder, false); !prepared) {
    // The message is shown here, and the empty result answers Nothing.
    platform().messageBox(prepared.message, QStringLiteral("Error"), MsgIcon::Critical, MsgButtons::Ok);
    return {};
  }
  // Only Cancel or the close box sets it during exec.
  f->unloadAfter_ = false;
  f->exec();
  // Read before unload, which destroys the dialog.
  const FileForm::Answer answer = f->answer_;
  const QString chosen = f->chosen_;
  const QString cur = f->currentFolder();
  if (f->unloadAfter_) FileForm::unload();
  using A = FileDialogResult::Answer;
  switch (answer) {
    // A name is joined to the folder showing, e.g. "Birds" chosen in "D:\Class".
    case FileForm::Answer::Name: return {A::Chosen, JoinPath(cur, chosen)};
    case FileForm::Answer::Folder: return {A::Chosen, cur};
    case FileForm::Answer::Cancel: return {A::Cancel, {}};
    // The close box leaves None, which falls through to the default Nothing.
    case FileForm::Answer::None: break;
  }
  return {};
}

Result BrowseForPicture(const QString& startFolder, FileDialogResult* chosen) {
  FileForm* f = FileForm::instance();
  *chosen = {FileDialogResult::Answer::Cancel, {}};
  // The failure goes back unreported, for the caller's own message.
  if (const Result prepared = f->Prepare(startFolder, true); !prepared) return prepared;
  f->unloadAfter_ = false;
  f->exec();
  const bool named = f->answer_ == FileForm::Answer::Name;
  const QString name = f->chosen_;
  const QString cur = f->currentFolder();
  if (f->unloadAfter_) FileForm::unload();
  // Only a name counts; it gets ".bmp" back, e.g. "owl" becomes "owl.bmp" joined to the folder
  // shown.
  if (named) *chosen = {FileDialogResult::Answer::Chosen, JoinPath(cur, name + QStringLiteral(".bmp"))};
  return Result::Ok();
}

}  // namespace zv
