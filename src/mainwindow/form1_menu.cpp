// The main window's drawn menu bar: four titles, the drop-down panel with its
// rows, and the raised frame around the title under the mouse.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QMouseEvent>

#include "board/windowstate.h"
#include "controls/hovertip.h"
#include "mainwindow/commands.h"
#include "mainwindow/form1.h"
#include "mainwindow/menuparts.h"

namespace zv {

namespace {

constexpr int kRows = kPanelRows;
// Row geometry inside the panel's inner area.
constexpr int kStripTop[kRows] = {0, 48, 104, 160, 216, 276};
constexpr int kIconTop[kRows] = {8, 62, 118, 174, 230, 288};
constexpr int kCaptionTop[kRows] = {12, 66, 122, 176, 234, 292};
// The strip width 205 plus a 2-pixel border on each side: 205 + 2 × 2 = 209.
constexpr int kPanelWidth = 209;
constexpr int kPanelBorder = 2;
// Where a title label stands on the window, its size and its caption.
struct TitleGeometry {
  int left, top, width, height;
  const char* text;
};
// The titles sit 7 pixels apart. For example, "File" ends at 4 + 57 = 61 and "Card" starts at 68.
// The last one ends at 273, inside the band's x 0..300.
constexpr TitleGeometry kTitles[4] = {
    {4, 4, 57, 25, "File"}, {68, 4, 65, 25, "Card"}, {140, 4, 61, 25, "Data"}, {208, 4, 65, 25, "Help"}};

// Enabled caption colour on the panel's palette; menuRow_MouseMove reads it back as the fill of
// the hovered row.
const QColor kNavy(0, 0, 128);

QFont MenuFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(14.25);
  return f;
}

// Without autoFillBackground a plain child QWidget paints no background, so the palette colour
// would not show.
void SetFill(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, c);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// The caption colour of an enabled label; a disabled one is drawn greyed.
void SetTextColour(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Active, QPalette::WindowText, c);
  pal.setColor(QPalette::Inactive, QPalette::WindowText, c);
  w->setPalette(pal);
}

// A click on the window's background (press and release on the window itself).
class BackgroundClickFilter : public QObject {
 public:
  // Parented to the window, so it goes when the window goes.
  explicit BackgroundClickFilter(Form1* f) : QObject(f), form_(f) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == form_) {
      if (e->type() == QEvent::MouseButtonPress) pressed_ = true;
      // A release counts only after a press seen on the window, so a press begun elsewhere does
      // not close the menu.
      if (e->type() == QEvent::MouseButtonRelease && pressed_) {
        pressed_ = false;
        form_->Form_Click();
      }
    }
    // Never swallows the event: the window still handles every press, release and move itself.
    return false;
  }

 private:
  Form1* form_;
  bool pressed_ = false;
};

}  // namespace

// Every box(i) is dereferenced below, so box_ must hold all kCardSlots card images before this
// runs.
void Form1::SetupMenusAndCards() {
  const QFont font = MenuFont();
  // The application's palette, not the window's, so the frame lines and panel keep the system
  // colours when the window's background colour is changed.
  const QPalette appPal = QApplication::palette();

  // The icons of the menu table's commands.
  for (const Command& c : Commands())
    if (c.icon >= 0)
      menuIconStore[c.icon] = AssetPixmap(QStringLiteral(":/menu/icon%1.svg").arg(c.icon), QSize(32, 32));

  // Each label carries its index t, and its signals hand that index to the MenuTop handlers.
  for (int t = 0; t < 4; ++t) {
    MenuLabel* l = new MenuLabel(t, this);
    l->setObjectName(QStringLiteral("MenuTop%1").arg(t));
    l->setGeometry(kTitles[t].left, kTitles[t].top, kTitles[t].width, kTitles[t].height);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setText(QString::fromLatin1(kTitles[t].text));
    connect(l, &MenuLabel::clicked, this, &Form1::MenuTop_Click);
    connect(l, &MenuLabel::mouseMoved, this, &Form1::MenuTop_MouseMove);
    connect(l, &MenuLabel::mouseLeft, this, &Form1::MenuTop_MouseLeave);
    MenuTop[t] = l;
  }
  // "Card" and "Data" wait for a database.
  MenuTop[1]->setEnabled(false);
  MenuTop[2]->setEnabled(false);

  // One-pixel lines of the frame round a title. They let the mouse through, so drawing the frame
  // over a title does not take its hover or click away.
  auto line = [&](const char* name, QPalette::ColorRole role) {
    QWidget* w = new QWidget(this);
    w->setObjectName(QString::fromLatin1(name));
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetFill(w, appPal.color(role));
    w->hide();
    return w;
  };
  // Light lines on top and left and dark ones below and right make the title look raised.
  ShadowTop = line("ShadowTop", QPalette::Light);
  ShadowLeft = line("ShadowLeft", QPalette::Light);
  ShadowBot = line("ShadowBot", QPalette::Dark);
  ShadowRight = line("ShadowRight", QPalette::Dark);

  MenuHolder = new QFrame(this);
  MenuHolder->setObjectName(QStringLiteral("MenuHolder"));
  // The sunken frame is kPanelBorder wide, which is why every row is offset by kPanelBorder.
  MenuHolder->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  MenuHolder->setLineWidth(kPanelBorder);
  SetFill(MenuHolder, appPal.color(QPalette::Button));
  {
    // Enabled text only: a disabled caption keeps the greyed colour.
    QPalette pal = MenuHolder->palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, kNavy);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, kNavy);
    MenuHolder->setPalette(pal);
  }
  // A starting height only; ShowMenu sizes the panel to the column shown.
  MenuHolder->resize(kPanelWidth, 217);
  for (int i = 0; i < kRows; ++i) {
    // The strips are made before the icons and captions, so those later siblings stack above them.
    menuHighlight[i] = new MenuLabel(i, MenuHolder);
    menuHighlight[i]->setObjectName(QStringLiteral("menuHighlight%1").arg(i));
    menuHighlight[i]->setGeometry(kPanelBorder, kPanelBorder + kStripTop[i], 205, 56);
    SetFill(menuHighlight[i], appPal.color(QPalette::Button));
  }
  for (int i = 0; i < kRows; ++i) {
    menuPic[i] = new MenuLabel(i, MenuHolder);
    menuPic[i]->setObjectName(QStringLiteral("menuPic%1").arg(i));
    menuPic[i]->setGeometry(kPanelBorder + 8, kPanelBorder + kIconTop[i], 32, 32);
    menuCaption[i] = new MenuLabel(i, MenuHolder);
    menuCaption[i]->setObjectName(QStringLiteral("menuCaption%1").arg(i));
    // The caption starts 44 pixels in and is 157 wide, ending at 201, inside the 205-pixel strip.
    menuCaption[i]->setGeometry(kPanelBorder + 44, kPanelBorder + kCaptionTop[i], 157, 25);
    menuCaption[i]->setFont(font);
    SetTextColour(menuCaption[i], Qt::black);
  }
  // All three parts of a row pass the same row index, so a click anywhere on the row runs the same
  // command.
  for (auto* parts : {&menuHighlight, &menuPic, &menuCaption}) {
    for (MenuLabel* l : *parts) {
      connect(l, &MenuLabel::clicked, this, &Form1::menuRow_Click);
      connect(l, &MenuLabel::mouseMoved, this, &Form1::menuRow_MouseMove);
    }
  }
  MenuHolder->hide();

  // Card images: every movement over an image counts, pressed or not.
  auto buttonNumber = [](Qt::MouseButtons b) {
    int n = 0;
    if (b & Qt::LeftButton) n += 1;
    if (b & Qt::RightButton) n += 2;
    if (b & Qt::MiddleButton) n += 4;
    return n;
  };
  for (int i = 0; i < kCardSlots; ++i) {
    CardImage* b = box(i);
    b->setMouseTracking(true);
    // The shift argument is always passed as 0.
    connect(b, &CardImage::mouseDown, this, [this, buttonNumber](int c, Qt::MouseButton btn, double x, double y) {
      box_MouseDown(c, buttonNumber(btn), 0, x, y);
    });
    connect(b, &CardImage::mouseMove, this, [this, buttonNumber](int c, Qt::MouseButtons btn, double x, double y) {
      box_MouseMove(c, buttonNumber(btn), 0, x, y);
    });
    connect(b, &CardImage::mouseUp, this, [this, buttonNumber](int c, Qt::MouseButton btn, double x, double y) {
      box_MouseUp(c, buttonNumber(btn), 0, x, y);
    });
    connect(b, &CardImage::doubleClicked, this, &Form1::box_DblClick);
  }

  // The waste bin with its lid.
  binUp = AssetPixmap(QStringLiteral(":/bin/bin_up.svg"), QSize(43, 64));
  binDown = AssetPixmap(QStringLiteral(":/bin/bin_down.svg"), QSize(43, 64));
  BigBin = new PictureArea(this);
  BigBin->setObjectName(QStringLiteral("BigBin"));
  // Hidden until the bin is asked for; sized to its 43 × 64 pictures.
  BigBin->setGeometry(12, 52, 43, 64);
  BigBin->setPixmap(binUp);
  BigBin->hide();
  // The lid is a child of the bin, so it moves with it.
  Image1 = new PictureArea(BigBin);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(4, 4, 37, 17);
  connect(BigBin, &PictureArea::mouseDown, this, [this, buttonNumber](Qt::MouseButton b, double x, double y) {
    BigBin_MouseDown(buttonNumber(b), 0, x, y);
  });
  connect(BigBin, &PictureArea::mouseMove, this, [this, buttonNumber](Qt::MouseButtons b, double x, double y) {
    BigBin_MouseMove(buttonNumber(b), 0, x, y);
  });
  connect(Image1, &PictureArea::mouseDown, this, [this] { Image1_MouseDown(); });
  connect(Image1, &PictureArea::mouseUp, this, [this] { Image1_MouseUp(); });
  // Moving over the lid is moving over the bin.
  connect(Image1, &PictureArea::mouseMove, this, [this, buttonNumber](Qt::MouseButtons b, double x, double y) {
    // Lid coordinates are shifted into the bin's. For example, x 10 on the lid is 10 + 4 = 14 on
    // the bin.
    BigBin_MouseMove(buttonNumber(b), 0, x + Image1->x(), y + Image1->y());
  });

  installEventFilter(new BackgroundClickFilter(this));
}

void Form1::InitMenus() {
  // Every row the table places on the bar is offered.
  W().menuState.setAll(MenuState::Show);
}

// Puts the panel 1 pixel left of the title and 1 pixel below its bottom. For example, "Card" at
// (68, 4, 65 × 25) puts it at (67, 30).
void Form1::PlaceMenuUnder(int title) {
  // The table's spare column has no title on the bar: the panel stays where it is.
  if (title < 0 || title >= int(MenuTop.size())) return;
  const QRect g = MenuTop[title]->geometry();
  MenuHolder->move(g.left() - 1, g.top() + g.height() + 1);
}

void Form1::ShowMenu(int column) {
  W().openMenu = column;
  HoverTip::hideAll();  // an open menu is never under a tip
  const int last = menuLast(column);
  const QColor back = MenuHolder->palette().color(QPalette::Window);
  // Only rows 0..menuLast(column) are refilled, and never past the panel's kRows rows.
  for (int r = 0; r <= last && r < kRows; ++r) {
    const Command* c = CommandAt(column, r);
    menuCaption[r]->setText(c ? QString::fromLatin1(c->caption) : QString());
    menuPic[r]->setPixmap(c && c->icon >= 0 ? menuIconStore[c->icon] : QPixmap());
    SetFill(menuHighlight[r], back);
    SetTextColour(menuCaption[r], Qt::black);
    // A row is clickable only with a command that menuState shows. A disabled caption takes the
    // palette's greyed colour.
    menuCaption[r]->setEnabled(c && W().menuState.shown(c->id));
  }
  // The height is the last row's caption top + 41. A last row of 5 gives 292 + 41 = 333. A
  // menuLast below 0 clamps to row 0, giving 12 + 41 = 53.
  const int lastRow = std::clamp(last, 0, kRows - 1);
  MenuHolder->resize(kPanelWidth, kCaptionTop[lastRow] + 41);
  MenuHolder->show();
  // Raised so cards raised since stay behind the open panel.
  MenuHolder->raise();
}

void Form1::CloseMenu() {
  PutAwayMenu();
  // Unlike PutAwayMenu, this also hides the card outline.
  SelectBox()->hide();
}

void Form1::PutAwayMenu() {
  W().openMenu = -1;
  MenuHolder->hide();
  // The frame drawn round the title of the open panel goes with the panel.
  HideTitleFrame();
}

void Form1::HideTitleFrame() {
  for (QWidget* line : {ShadowTop, ShadowLeft, ShadowBot, ShadowRight}) line->hide();
}

// Lifts the titles and frame lines above whatever the card view raised, then frames "File" by
// calling MenuTop_MouseMove(0), which also moves an open panel under it.
void Form1::HighlightMenuTop() {
  for (QWidget* w : {static_cast<QWidget*>(MenuTop[0]), static_cast<QWidget*>(MenuTop[1]),
                     static_cast<QWidget*>(MenuTop[2]), static_cast<QWidget*>(MenuTop[3]), ShadowTop,
                     ShadowLeft, ShadowBot, ShadowRight})
    w->raise();
  MenuTop_MouseMove(0);
}

void Form1::MenuTop_Click(int index) {
  // Another title opens its panel. The open title clicked again puts the panel away. The open
  // title with its panel already hidden does nothing.
  if (index != W().openMenu) {
    PlaceMenuUnder(index);
    ShowMenu(index);
  } else if (MenuHolder->isVisible()) {
    PutAwayMenu();  // the card outline stays
  }
}

void Form1::MenuTop_MouseMove(int index) {
  if (index < 0 || index >= int(MenuTop.size())) return;
  const QRect g = MenuTop[index]->geometry();
  // This local W hides the W() accessor for the rest of the function.
  const int L = g.left(), T = g.top(), W = g.width(), H = g.height();
  // The top and left lines touch the label; the bottom and right ones leave a 1-pixel gap. For
  // "File" (4, 4, 57 × 25) the lines are at y 3, x 3, y 30 and x 62.
  ShadowTop->setGeometry(L - 1, T - 1, W + 3, 1);
  ShadowTop->show();
  ShadowLeft->setGeometry(L - 1, T - 1, 1, H + 3);
  ShadowLeft->show();
  ShadowBot->setGeometry(L - 1, T + H + 1, W + 3, 1);
  ShadowBot->show();
  ShadowRight->setGeometry(L + W + 1, T - 1, 1, H + 3);
  ShadowRight->show();
  // With a panel open, hovering another title moves the panel there.
  if (MenuHolder->isVisible()) {
    PlaceMenuUnder(index);
    ShowMenu(index);
  }
}

void Form1::MenuTop_MouseLeave(int) {
  // Without an open panel the frame only shows the title under the mouse.
  if (W().openMenu < 0) HideTitleFrame();
}

void Form1::menuRow_Click(int index) {
  // Ignored without an open panel, so a stray signal from a hidden row runs nothing.
  if (W().openMenu < 0) return;
  DoMenuCommand(index);
}

void Form1::menuRow_MouseMove(int index) {
  if (W().openMenu < 0) return;
  const QColor back = MenuHolder->palette().color(QPalette::Window);
  const QColor fore = MenuHolder->palette().color(QPalette::WindowText);
  // Every row of the open column goes back to the plain fill and black text, then only the hovered
  // row is painted.
  for (int r = 0; r <= menuLast(W().openMenu) && r < kRows; ++r) {
    SetFill(menuHighlight[r], back);
    SetTextColour(menuCaption[r], Qt::black);
  }
  SetFill(menuHighlight[index], fore);
  SetTextColour(menuCaption[index], Qt::white);
}

// A click on the bare window closes the panel and also hides the card outline.
void Form1::Form_Click() { CloseMenu(); }

}  // namespace zv
