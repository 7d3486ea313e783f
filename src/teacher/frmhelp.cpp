/*
 * Shows the help window. A strip of two picture buttons on the left switches between a page of
 * radio choices and a read-only page of release notes read from the shipped Version.txt. kChoices
 * drives both the radio buttons built in the constructor, stored in Option by option number, and
 * the lookups in ProgramOf and YesBut_Click. OK opens the checked choice, the user guide through
 * OpenDocument or a tutorial through HelpVideoButton, and closes the window only when that worked.
 * ShowHelp runs it modally over the active window.
 */
#include "teacher/frmhelp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <numbers>

#include "board/cardboard.h"
#include "database/settings.h"
#include "database/textutil.h"
#include "platform/platform.h"
#include "controls/showerror.h"
#include "platform/shell.h"
#include "teacher/frmvids.h"
#include "teacher/helpvideo.h"
#include "teacher/teacher.h"

namespace zv {

namespace {
// Every layout value in the constructor is divided by this, e.g. the window's 8085 by 6570 becomes
// 539 by 438 pixels.
constexpr int kTw = 15;

struct Choice {
  int option;
  const char* caption;
  const char* program;  // a tutorial's file name; nullptr for the user guide
};
// Option numbers index Option, so each must be a slot the array holds; 5 is absent and its slot is
// never set or read. Option 1 must stay because the constructor checks it, and option 2 is where
// the Videos label is inserted.
constexpr Choice kChoices[] = {
    {1, "View User Guide (Acrobat\u00ae Acrobat\u00ae Format)...", nullptr},
    {2, "An Overview on Zorvane", "Oview.exe"},
    {3, "Using Databases", "Using Databases.exe"},
    {4, "Making New Databases", "Newdb.exe"},
    {6, "Finding Cards", "Finding Cards.exe"},
    {7, "Grouping Cards", "Grouping Cards.exe"},
    {8, "Looking At Statistics", "Looking at Statistics.exe"},
    {9, "Entering Data", "Entering Data.exe"},
    {10, "Making Reports", "Making a report.exe"},
    {11, "Making Graphs", "Making Graphs.exe"},
    {12, "Sorting Data", "Sorting Data.exe"},
};

QString GuidePath() {
  return ShippedFile(QStringLiteral("Uguide/Usersguide.pdf"));
}

// The pictures of the strip: a film for the tutorials, a star for the news.
QPixmap StripPicture(int n) {
  QPixmap pm(40, 40);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  if (n == 1) {
    p.drawPixmap(0, 0, FilmPicture(40));
  } else {
    // Ten points alternate radii 18 and 8 at 36-degree steps starting straight up, centred at (20,
    // 21); the first tip lands at (20, 3).
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 ? 8 : 18;
      const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
      star << QPointF(20 + r * std::cos(a), 21 + r * std::sin(a));
    }
    p.setBrush(QColor(255, 200, 40));
    p.drawPolygon(star);
    p.setPen(QColor(160, 0, 0));
    p.setFont(QFont(QStringLiteral("Arial"), 7, QFont::Bold));
    p.drawText(QRectF(0, 14, 40, 14), Qt::AlignCenter, QStringLiteral("NEW"));
  }
  return pm;
}

// A strip button: a picture with its caption wrapped under it.
class StripButton : public QAbstractButton {
 public:
  StripButton(const QString& caption, const QPixmap& picture, QWidget* parent)
      : QAbstractButton(parent), picture_(picture) {
    setText(caption);
    setToolTip(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
  }

 protected:
  // The rounded frame is drawn only when pressed, hovered or focused, and a press shifts picture
  // and caption by 1 pixel. With a 40-pixel picture the caption starts at y 48 and gets the height
  // less 52.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool down = isDown();
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (down || underMouse() || hasFocus()) {
      QPainterPath path;
      path.addRoundedRect(r, 5, 5);
      p.fillPath(path, down ? QColor(255, 224, 130) : QColor(255, 255, 255, 90));
      p.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(120, 120, 120), 1));
      p.drawPath(path);
    }
    const int shift = down ? 1 : 0;
    const QPoint picAt((width() - picture_.width()) / 2 + shift, 6 + shift);
    p.drawPixmap(picAt, picture_);
    p.setPen(Qt::white);
    p.setFont(font());
    const QRect text(4 + shift, picAt.y() + picture_.height() + 2, width() - 8, height() - picture_.height() - 12);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, this->text());
  }

 private:
  QPixmap picture_;
};

}  // namespace

// ---- button strip ----

HelpButtonStrip::HelpButtonStrip(const QString& caption, const QStringList& buttons, QWidget* parent)
    : QWidget(parent), caption_(caption) {
  // Button i emits ButtonClick(i + 1), so the first button sends 1 and gets StripPicture(1), the
  // film; every later one gets the star.
  for (int i = 0; i < buttons.size(); ++i) {
    auto* b = new StripButton(buttons[i], StripPicture(i + 1), this);
    b->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    buttons_.append(b);
    connect(b, &QAbstractButton::clicked, this, [this, i] { emit ButtonClick(i + 1); });
  }
}

void HelpButtonStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(96, 112, 150));
  p.setPen(QColor(60, 60, 60));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // The page caption sits on a raised bar at the top.
  const QRect bar(1, 1, width() - 2, 22);
  p.fillRect(bar, palette().color(QPalette::Button));
  p.setPen(palette().color(QPalette::ButtonText));
  p.drawText(bar, Qt::AlignCenter, caption_);
  // The buttons share the room under the bar.
  const int each = 96;
  // Buttons are placed only here, when the strip paints. Each is 96 high with 8 between, so the
  // second starts at y 134. setGeometry runs only when the rectangle differs.
  for (int i = 0; i < buttons_.size(); ++i) {
    const QRect want(6, 30 + i * (each + 8), width() - 12, each);
    if (buttons_[i]->geometry() != want) buttons_[i]->setGeometry(want);
  }
}

// ---- help window ----

QString FrmHelp::ProgramOf(int option) {
  // Option 1 has no program, so it yields the guide's path; an option missing from kChoices yields
  // an empty string.
  for (const Choice& c : kChoices)
    if (c.option == option) return c.program ? QString::fromLatin1(c.program) : GuidePath();
  return {};
}

FrmHelp::FrmHelp(QWidget* parent) : ZDialog(parent) {
  setWindowTitle(QStringLiteral("Help"));
  setFixedSize(8085 / kTw, 6570 / kTw);

  TB1 = new HelpButtonStrip(QStringLiteral("Help"),
                            {QStringLiteral("Help/Video Tutorials"), QStringLiteral("What's New?")}, this);
  TB1->setObjectName(QStringLiteral("TB1"));
  TB1->setGeometry(120 / kTw, 120 / kTw, 1575 / kTw, 5055 / kTw);
  TB1->setFocusPolicy(Qt::NoFocus);
  connect(TB1, &HelpButtonStrip::ButtonClick, this, &FrmHelp::TB1_ButtonClick);

  F1 = new QFrame(this);
  F1->setObjectName(QStringLiteral("F1"));
  F1->setGeometry(1800 / kTw, 120 / kTw, 6135 / kTw, 5055 / kTw);
  F1->setFrameShape(QFrame::StyledPanel);
  F1->setAutoFillBackground(true);
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  // Rows step 24 pixels from y 16. Before option 2 the Videos label takes 32, so option 1 sits at
  // 16, the label at 44 and option 2 at 72.
  int top = 240 / kTw;
  for (const Choice& c : kChoices) {
    if (c.option == 2) {
      Label1 = new QLabel(QStringLiteral("Videos:"), F1);
      Label1->setObjectName(QStringLiteral("Label1"));
      QFont f = Label1->font();
      f.setBold(true);
      f.setUnderline(true);
      Label1->setFont(f);
      Label1->setGeometry(240 / kTw, top + 60 / kTw, 3000 / kTw, 300 / kTw);
      top += 480 / kTw;
    }
    auto* o = new QRadioButton(QString::fromUtf8(c.caption), F1);
    o->setObjectName(QStringLiteral("Option%1").arg(c.option));
    o->setGeometry(240 / kTw, top, 5760 / kTw, 330 / kTw);
    group->addButton(o, c.option);
    Option[c.option] = o;
    top += 360 / kTw;
  }
  Option[1]->setChecked(true);

  RTFNew = new QPlainTextEdit(this);
  RTFNew->setObjectName(QStringLiteral("RTFNew"));
  // RTFNew takes F1's rectangle, so both pages share one spot and TB1_ButtonClick swaps them by
  // showing one and hiding the other; F1 must be placed before this line.
  RTFNew->setGeometry(F1->geometry());
  RTFNew->setReadOnly(true);
  RTFNew->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RTFNew->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  YesBut = new QPushButton(QStringLiteral("OK"), this);
  NoBut = new QPushButton(QStringLiteral("Cancel"), this);
  YesBut->setObjectName(QStringLiteral("YesBut"));
  NoBut->setObjectName(QStringLiteral("NoBut"));
  YesBut->setGeometry(4665 / kTw, 5400 / kTw, 1575 / kTw, 975 / kTw);
  NoBut->setGeometry(6360 / kTw, 5400 / kTw, 1575 / kTw, 975 / kTw);
  for (QPushButton* b : {YesBut, NoBut}) {
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, QColor(255, 255, 128));
    b->setPalette(pal);
    b->setIconSize(QSize(32, 32));
  }
  setOkCancel(YesBut, NoBut);
  animation()->start();  // the window's timer runs from its creation
  setTabOrder(YesBut, NoBut);

  // Form_Load fills RTFNew, so it runs only after every widget exists.
  Form_Load();
  YesBut->setFocus();
}

void FrmHelp::Form_Load() {
  const QString notes = ShippedFile(QStringLiteral("Version.txt"));
  // The notes path comes from ShippedFile, so a Version.txt beside the executable is used when the
  // program folder lacks one.
  QFile f(notes);
  // A file that is there but cannot be read counts as missing.
  if (QFileInfo(notes).isFile() && f.open(QIODevice::ReadOnly))
    RTFNew->setPlainText(FromCp1252(f.readAll()));
  else
    RTFNew->setPlainText(QStringLiteral("Version Info NOT Found!"));
  // Both pages are shown; the notes lie in front.
  F1->show();
  RTFNew->show();
  RTFNew->raise();
}

// 1 shows the choices page and 2 the notes, matching the strip's button order; any other number
// changes nothing.
void FrmHelp::TB1_ButtonClick(int n) {
  if (n == 1) {
    F1->show();
    RTFNew->hide();
  } else if (n == 2) {
    RTFNew->show();
    RTFNew->raise();
    F1->hide();
  }
}

void FrmHelp::YesBut_Click() {
  for (const Choice& c : kChoices) {
    // The group is exclusive, so at most one choice is checked and the first checked one found is
    // acted on; with none checked nothing happens.
    if (!Option[c.option]->isChecked()) continue;
    if (!c.program) {
      const QString guide = GuidePath();
      if (QFileInfo(guide).isFile()) {
        // Without a program to show it the window stays, so that the guide
        // can be asked for again once one is installed.
        if (ShowIfFailed(OpenDocument(guide, QStringLiteral("the User Guide"), QString::fromLatin1(kPdfReaderNeeded))))
          ZDialog::YesBut_Click();
      } else {
        // A missing guide only beeps and reports, and the window stays open.
        platform().beep();
        platform().messageBox(QStringLiteral("User Guide not found! Please Re-install this software."),
                              QStringLiteral("Error"), MsgIcon::Critical, MsgButtons::Ok);
      }
      return;
    }
    // The window closes only when the tutorial has started.
    if (HelpVideoButton(QString::fromLatin1(c.program))) ZDialog::YesBut_Click();
    return;
  }
}

void FrmHelp::keyPressEvent(QKeyEvent* e) {
  // Escape goes straight to NoBut_Click instead of the base class's key handling.
  if (e->key() == Qt::Key_Escape) {
    NoBut_Click();
    return;
  }
  ZDialog::keyPressEvent(e);
}

void ShowHelp() {
  // When a board exists, its colour is refreshed before the modal window opens.
  if (CardBoard* board = CardBoard::existing()) board->SetBackColourFromBCol();
  FrmHelp w(QApplication::activeWindow());
  w.ModalDialog();
}

}  // namespace zv
