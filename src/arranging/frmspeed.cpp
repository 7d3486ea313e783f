#include "arranging/frmspeed.h"

#include <QFontMetrics>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "board/cardboard.h"
#include "board/windowstate.h"
#include "database/module1.h"

namespace zv {

namespace {

// Twips of the panel's layout to pixels.
int Px(int twips) { return twips / 15; }

QIcon DrawnIcon(bool pause) {
  QPixmap pm(24, 24);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 96, 0));
  if (pause) {
    p.drawRect(5, 4, 5, 16);
    p.drawRect(14, 4, 5, 16);
  } else {
    const QPointF tri[3] = {{6, 4}, {20, 12}, {6, 20}};
    p.drawPolygon(tri, 3);
  }
  return QIcon(pm);
}
}  // namespace

FrmSpeed* FrmSpeed::make() {
  auto* panel = new FrmSpeed(CardBoard::mainWindow());
  panel->Form_Load();
  return panel;
}

// Room the title bar takes besides the caption: the window icon and three boxes.
constexpr int kTitleBarRoom = 120;

// A title and a close box only: on so narrow a panel the minimise and maximise
// boxes would leave no room for the caption.
FrmSpeed::FrmSpeed(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Speed"));
  setFixedSize(Px(2055), Px(4935));
  Label1 = new QLabel(QStringLiteral("Slow"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->move(Px(720), Px(120));
  Label2 = new QLabel(QStringLiteral("Fast"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(Px(720), Px(3840));
  Slider1 = new QSlider(Qt::Vertical, this);
  Slider1->setObjectName(QStringLiteral("Slider1"));
  Slider1->setGeometry(Px(720), Px(480), Px(615), Px(3255));
  Slider1->setRange(1, 9);
  Slider1->setPageStep(1);
  Slider1->setInvertedAppearance(true);  // position 1 at the top
  Slider1->setInvertedControls(true);
  Slider1->setTickPosition(QSlider::TicksBothSides);
  Slider1->setTickInterval(1);
  Slider1->setValue(5);
  const QRect buttonPlace(Px(120), Px(4320), Px(1815), Px(495));
  BtnPause = new QPushButton(this);
  BtnPause->setObjectName(QStringLiteral("BtnPause"));
  BtnPause->setGeometry(buttonPlace);
  BtnPause->setIcon(DrawnIcon(true));
  BtnPause->setToolTip(QStringLiteral("Click here to pause the process"));
  BtnResume = new QPushButton(this);
  BtnResume->setObjectName(QStringLiteral("BtnResume"));
  BtnResume->setGeometry(buttonPlace);
  BtnResume->setIcon(DrawnIcon(false));
  BtnResume->setToolTip(QStringLiteral("Click here to carry on with the process"));
  BtnResume->hide();
  connect(BtnPause, &QPushButton::clicked, this, &FrmSpeed::BtnPause_Click);
  connect(BtnResume, &QPushButton::clicked, this, &FrmSpeed::BtnResume_Click);
  connect(Slider1, &QSlider::valueChanged, this, &FrmSpeed::Slider1_Change);

  // Some window managers keep their minimise and maximise boxes on a tool
  // window: the panel is widened (its controls kept in the middle) so that its
  // caption still has room beside the icon and the three boxes.
  QFont titleFont = font();
  titleFont.setBold(true);
  const int need = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarRoom;
  if (need > width()) {
    const int extra = need - width();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->move(child->x() + extra / 2, child->y());
    setFixedSize(need, height());
  }
}

FrmSpeed::~FrmSpeed() = default;

void FrmSpeed::Form_Load() {
  // Centred down the right side of the screen until ShowSpeedWindow places it.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect g = s->availableGeometry();
    move(g.right() + 1 - Px(3000), g.top() + g.height() / 2 - height() / 2);
  }
  // The panel stays usable beside the main window: a tool window above it.
}

double StepOfPosition(int position) {
  static const double steps[10] = {0, 0.1, 0.15, 0.2, 0.25, 0.3, 0.5, 1, 5, 10};
  return position >= 1 && position <= 9 ? steps[position] : 0;
}

void FrmSpeed::setSliderPosition(int position) { Slider1->setValue(position); }

void FrmSpeed::BtnPause_Click() {
  W().savedStep = W().animationStep;
  W().animationStep = 0;
  BtnResume->show();
  BtnPause->hide();
  BtnResume->setFocus();
  emit stepChanged();
}

void FrmSpeed::BtnResume_Click() {
  W().animationStep = W().savedStep;
  BtnPause->show();
  BtnResume->hide();
  BtnPause->setFocus();
  emit stepChanged();
}

void FrmSpeed::Slider1_Change(int position) {
  if (position < 1 || position > 9) return;
  W().savedStep = StepOfPosition(position);
  if (!BtnPause->isHidden()) W().animationStep = W().savedStep;
  emit stepChanged();
}

void FrmSpeed::closeEvent(QCloseEvent* e) {
  W().animationStep = 0;
  W().animationSkip = true;
  emit stepChanged();
  e->accept();
  // The next arrangement creates a fresh panel, even before this one is deleted.
  forget();
}

}  // namespace zv
