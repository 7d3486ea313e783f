/*
 * Builds the welcome chooser by hand and turns its choice into a Then value. The constructor lays
 * out a banner, four radio options with drawn icons, and OK and Cancel buttons. Form_Load must run
 * next: it fills the last-database line and enables that option only when the stored folder
 * exists. ask runs constructor, Form_Load and exec in that order, then returns then_, which OK,
 * Cancel, Esc or a double click set before closing. ShowStartChooser acts on that value after the
 * dialog is gone.
 */
#include "mainwindow/frmnewdoc.h"

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "database/settings.h"
#include "mainwindow/form1.h"
#include "mainwindow/newform.h"
#include "mainwindow/startup.h"
#include "teacher/helpvideo.h"

namespace zv {

namespace {

// Every geometry value below is divided by this with integer division: the dialog's 7950 becomes
// 530 pixels and 6900 becomes 460.
constexpr int kTw = 15;

// Draws a 32×32 picture on a transparent pixmap. Kinds 1 to 3 each have their own drawing, and any
// other number, 4 included, gets the folder-with-clock picture.
QPixmap ChoiceIcon(int kind) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  switch (kind) {
    case 1:  // a new card
      p.setBrush(QColor(255, 255, 128));
      p.drawRoundedRect(QRectF(3, 6, 26, 20), 3, 3);
      p.setPen(QPen(QColor(0, 128, 0), 3));
      p.drawLine(22, 2, 22, 12);
      p.drawLine(17, 7, 27, 7);
      break;
    case 2:  // an open folder
      p.setBrush(QColor(250, 210, 90));
      p.drawRect(QRectF(2, 9, 26, 18));
      p.setBrush(QColor(255, 230, 140));
      p.drawPolygon(QPolygonF({QPointF(7, 14), QPointF(31, 14), QPointF(27, 27), QPointF(2, 27)}));
      break;
    case 3:  // a film
      p.setBrush(QColor(60, 60, 60));
      p.drawRect(QRectF(2, 6, 28, 20));
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({QPointF(12, 10), QPointF(22, 16), QPointF(12, 22)}));
      break;
    default:  // the last database
      p.setBrush(QColor(250, 210, 90));
      p.drawRect(QRectF(2, 9, 26, 18));
      p.setPen(QPen(QColor(0, 0, 128), 2));
      p.drawEllipse(QRectF(13, 12, 12, 12));
      p.drawLine(19, 18, 19, 14);
      p.drawLine(19, 18, 22, 18);
      break;
  }
  return pm;
}

// Each explanation sits 64 pixels in from the group box, 420 wide and 20 high (960, 6300 and 300
// divided by 15), at the given top divided by 15. Plain text keeps a folder path from being read
// as markup. The label is returned so the caller can keep it, as with lblPath.
QLabel* Explanation(const QString& text, int top, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(960 / kTw, top / kTw, 6300 / kTw, 300 / kTw);
  l->setTextFormat(Qt::PlainText);
  return l;
}

}  // namespace

frmNewDoc::frmNewDoc(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Welcome to Zorvane"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(7950 / kTw, 6900 / kTw);

  // ---- banner ----
  auto* banner = new QFrame(this);
  banner->setGeometry(0, 0, 7950 / kTw, 1080 / kTw);
  banner->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
  auto* logo = new QLabel(banner);
  logo->setPixmap(ChoiceIcon(1).scaled(48, 48));
  // 530 − 64 = 466 puts the 48-pixel logo 16 pixels in from the right edge.
  logo->setGeometry(7950 / kTw - 64, 10, 48, 48);
  auto* heading = new QLabel(QStringLiteral("Welcome To Zorvane"), banner);
  heading->setGeometry(240 / kTw, 120 / kTw, 6000 / kTw, 450 / kTw);
  heading->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
  auto* sub = new QLabel(QStringLiteral("Please make a selection from the list below..."), banner);
  sub->setGeometry(480 / kTw, 600 / kTw, 6000 / kTw, 300 / kTw);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  rule->setGeometry(0, 1080 / kTw, 7950 / kTw, 3);

  // ---- the four choices ----
  auto* frame = new QGroupBox(QStringLiteral("Please select to..."), this);
  frame->setGeometry(240 / kTw, 1260 / kTw, 7470 / kTw, 4620 / kTw);
  QFont optFont(QStringLiteral("Arial"), 10, QFont::Bold);
  auto option = [&](const char* name, const QString& caption, int kind, int top) {
    auto* b = new QRadioButton(caption, frame);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(ChoiceIcon(kind));
    b->setIconSize(QSize(32, 32));
    b->setFont(optFont);
    b->setGeometry(240 / kTw, top / kTw, 6900 / kTw, 540 / kTw);
    // The filter lets eventFilter turn a double click on this option into OK.
    b->installEventFilter(this);
    return b;
  };
  // The options stack by their tops 360, 1380, 2400 and 3420, so Option4 sits above Option3; the
  // tab order follows what is on screen, not the numbers.
  Option1 = option("Option1", QStringLiteral("Start a new Database"), 1, 360);
  Explanation(QStringLiteral("Create a new database on this machine or over the network."), 900, frame);
  Option2 = option("Option2", QStringLiteral("Open an existing Database"), 2, 1380);
  Explanation(QStringLiteral("Open an existing database on this machine or over the network."), 1920, frame);
  Option4 = option("Option4", QStringLiteral("Open last Database"), 4, 2400);
  // Left blank here: Form_Load writes the stored path, or "No last Database", into it.
  lblPath = Explanation(QString(), 2940, frame);
  lblPath->setObjectName(QStringLiteral("lblPath"));
  Option3 = option("Option3", QStringLiteral("Watch a video on how to make a Database"), 3, 3420);
  Explanation(QStringLiteral("Watch a video on how to create or open a database. (Recommended)"), 3960, frame);
  // Starting with the first option checked means OK has a choice even before the user clicks
  // anything.
  Option1->setChecked(true);
  setTabOrder(Option1, Option2);
  setTabOrder(Option2, Option4);
  setTabOrder(Option4, Option3);

  // ---- buttons ----
  const QString yellow = QStringLiteral("QPushButton { background: rgb(255, 255, 128); }");
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setGeometry(4680 / kTw, 6120 / kTw, 1455 / kTw, 495 / kTw);
  BtnOK->setStyleSheet(yellow);
  BtnOK->setDefault(true);
  Btncancel = new QPushButton(QStringLiteral("Cancel"), this);
  Btncancel->setObjectName(QStringLiteral("Btncancel"));
  Btncancel->setGeometry(6255 / kTw, 6120 / kTw, 1455 / kTw, 495 / kTw);
  Btncancel->setStyleSheet(yellow);
  // OK is the default, so Enter means OK. With autoDefault off, Cancel does not take over Enter
  // when it gets focus.
  Btncancel->setAutoDefault(false);
  connect(BtnOK, &QPushButton::clicked, this, &frmNewDoc::BtnOK_Click);
  connect(Btncancel, &QPushButton::clicked, this, &frmNewDoc::Btncancel_Click);
  setTabOrder(Option3, BtnOK);
  setTabOrder(BtnOK, Btncancel);
}

void frmNewDoc::Form_Load() {
  // Read each time the chooser is shown, so the label matches the settings at that moment.
  TxtPath = ini::Read(ini::LastDbPath);
  // Only a folder that is there is offered (a path stored by another program
  // may have lost characters on the way).
  if (!TxtPath.isEmpty() && QFileInfo(TxtPath).isDir()) {
    lblPath->setText(TxtPath);
    lblPath->setEnabled(true);
    Option4->setEnabled(true);
  } else {
    lblPath->setText(QStringLiteral("No last Database"));
    lblPath->setEnabled(false);
    Option4->setEnabled(false);
  }
}

// Each choice except the video records what to do and closes. The video choice leaves then_ as it
// was and keeps the chooser open. If no option is checked, nothing happens.
void frmNewDoc::BtnOK_Click() {
  if (Option1->isChecked()) {
    then_ = Then::NewDatabase;
    close();
  } else if (Option2->isChecked()) {
    then_ = Then::OpenDatabase;
    close();
  } else if (Option3->isChecked()) {
    // The chooser stays open whether or not the tutorial could be started.
    HelpVideoButton(QStringLiteral("Oview.exe"));
  } else if (Option4->isChecked()) {
    then_ = Then::OpenLastDatabase;
    close();
  }
}

void frmNewDoc::Btncancel_Click() {
  then_ = Then::Nothing;
  close();
}

bool frmNewDoc::eventFilter(QObject* watched, QEvent* event) {
  // A double click on an option acts as OK (its first click selected it).
  if (event->type() == QEvent::MouseButtonDblClick) {
    auto* b = qobject_cast<QRadioButton*>(watched);
    if (b && b->isEnabled()) {
      b->setChecked(true);
      BtnOK_Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmNewDoc::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {  // Esc is Cancel
    // Esc goes through the Cancel button, so then_ is set to Nothing exactly as a click on Cancel
    // would.
    Btncancel->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

// The chooser lives on the stack and is gone when this returns. then_ starts as Nothing, so
// closing with the close box returns Nothing.
frmNewDoc::Then frmNewDoc::ask(QWidget* parent) {
  frmNewDoc chooser(parent);
  chooser.Form_Load();
  chooser.exec();
  return chooser.then_;
}

void ShowStartChooser() {
  Form1* form1 = Form1::instance();
  switch (frmNewDoc::ask(form1)) {
    // A new database goes straight to the wizard, and its result is not used here. Both open
    // choices go through the main window.
    case frmNewDoc::Then::NewDatabase: NewForm::showWizard(); break;
    case frmNewDoc::Then::OpenDatabase: form1->OpenDatabase(); break;
    case frmNewDoc::Then::OpenLastDatabase: form1->OpenLastDatabase(); break;
    case frmNewDoc::Then::Nothing: break;
  }
}

}  // namespace zv
