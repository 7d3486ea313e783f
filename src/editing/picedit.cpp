/*
 * An image editor dialog for a card picture, drawn at double size on a canvas with a chosen tool
 * and colour. EditPicture doubles the card picture into PicCanvas::image, picks swatch 0 and the
 * pen, and runs the dialog modally. The canvas turns mouse events into image coordinates and hands
 * them to Picture1_MouseDown, Picture1_MouseMove and Picture1_MouseUp, which draw according to
 * currentTool_. Every tool, import and drop first copies the image into undoPic, so Undo brings
 * back the state before the last action. OK halves the canvas back to the card's size and keeps
 * the window for reuse; Cancel deletes it.
 */
#include "editing/picedit.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QDir>
#include <QFontMetrics>
#include <QMimeData>
#include <QStandardPaths>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "board/cardboard.h"
#include "controls/hovertip.h"
#include "controls/showerror.h"
#include "database/imageload.h"
#include "database/module1.h"

namespace zv {

namespace {

// One row per tool: the number shared by its button, tool picture and cursor picture, where that
// picture sits, the cursor's hot spot within its 32x32 picture, and the pen width SelectTool gives
// the canvas.
struct ToolInfo {
  PicTool tool;
  // The numbers run 0 to 7, then 9 and 11, so ToolAt finds no tool for 8 or 10.
  int index;         // the number of its picture button (ToolPic) and pictures
  int left, top;     // place of the tool picture in the window
  int hotX, hotY;    // the canvas cursor's drawing point
  int width;         // pen width
};

// In the order of PicTool. The one place where a tool meets its button number.
constexpr std::array<ToolInfo, kToolCount> kTools{{
    {PicTool::Pen, 0, 8, 16, 3, 28, 2},
    {PicTool::ThickPen, 1, 44, 16, 3, 28, 8},
    {PicTool::Rectangle, 2, 8, 56, 10, 10, 2},
    {PicTool::FilledRectangle, 3, 44, 56, 10, 10, 2},
    {PicTool::Ellipse, 4, 8, 88, 10, 10, 2},
    {PicTool::FilledEllipse, 5, 44, 88, 10, 10, 2},
    {PicTool::Line, 6, 8, 120, 10, 10, 2},
    {PicTool::Text, 7, 44, 120, 4, 16, 2},
    {PicTool::FloodFill, 9, 44, 160, 4, 26, 1},
    {PicTool::Spray, 11, 8, 160, 5, 6, 2},
}};

// Indexes kTools by the enum's value, so kTools must stay in PicTool order; kTools[i].tool must
// equal PicTool(i).
constexpr const ToolInfo& Info(PicTool t) { return kTools[size_t(t)]; }

// A swatch's colour and its cell: row 1 or 2 and a column counted from 0.
struct SwatchInfo {
  int r, g, b, row, column;
};

// The array index is the swatch number that SelectColour and the click lambdas use. The cells do
// not follow that order: swatch 8 sits in column 9 and swatch 9 in column 8.
constexpr std::array<SwatchInfo, kSwatchCount> kSwatches{{
    {192, 0, 0, 1, 0},      {255, 0, 0, 1, 1},     {255, 128, 128, 1, 2}, {192, 192, 0, 1, 3},
    {255, 255, 0, 1, 4},    {255, 255, 128, 1, 5}, {0, 192, 0, 1, 6},     {0, 255, 0, 1, 7},
    {0, 0, 128, 1, 9},      {128, 255, 128, 1, 8}, {0, 0, 192, 1, 10},    {128, 255, 255, 1, 11},
    {192, 64, 0, 2, 6},     {255, 128, 0, 2, 7},   {192, 255, 255, 1, 12}, {128, 0, 128, 2, 0},
    {192, 0, 192, 2, 1},    {255, 0, 255, 2, 2},   {0, 0, 0, 2, 3},       {128, 128, 128, 2, 4},
    {255, 255, 255, 2, 5},  {255, 165, 74, 2, 8},  {255, 192, 128, 2, 9}, {255, 192, 192, 2, 10},
    {255, 170, 170, 2, 11}, {255, 149, 149, 2, 12},
}};

constexpr QColor kPaleYellow(255, 255, 128);

// Renders an SVG from the ":/piceditor" resources at the given pixel size.
QPixmap Svg(const QString& name, QSize size) {
  return QIcon(QStringLiteral(":/piceditor/%1.svg").arg(name)).pixmap(size);
}

// The cursor picture shares the tool's number, so Spray (number 11) gets "cursor11" with its hot
// spot at (5,6).
QCursor ToolCursor(PicTool t) {
  const ToolInfo& info = Info(t);
  return QCursor(Svg(QStringLiteral("cursor%1").arg(info.index), QSize(32, 32)), info.hotX, info.hotY);
}

// A painter on the canvas image: one colour a pixel, round ends and joins.
void Prepare(QPainter& p, const PicCanvas& c) {
  // Without antialiasing every drawn pixel is exactly the pen colour, which FloodFill's exact
  // colour match and the white-is-transparent spray brush depend on.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(c.penColour, c.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
}

// The tools that snap to the grid and show the guides: the four shapes and the line.
bool IsShapeTool(PicTool t) {
  switch (t) {
    case PicTool::Rectangle:
    case PicTool::FilledRectangle:
    case PicTool::Ellipse:
    case PicTool::FilledEllipse:
    case PicTool::Line:
      return true;
    default:
      return false;
  }
}

// The shapes drawn in the rubber band (all but the line).
bool IsBoxTool(PicTool t) { return IsShapeTool(t) && t != PicTool::Line; }

// Both pens draw freehand: a dot on press, then line segments while the button is held.
bool IsPenTool(PicTool t) { return t == PicTool::Pen || t == PicTool::ThickPen; }

// The rubber band from the press point d to the snapped pointer p.
QRectF RubberBand(QPointF d, QPointF p, bool shift) {
  // Unconstrained: the box spans the press point and the pointer in any direction. Press (30,40),
  // pointer (10,70): left 10, top 40, width 20, height 30.
  if (!shift) {
    const double left = p.x() > d.x() ? d.x() : p.x();
    const double top = p.y() > d.y() ? d.y() : p.y();
    return QRectF(left, top, std::abs(p.x() - d.x()), std::abs(p.y() - d.y()));
  }
  // Constrained: a square whose side is the smaller distance, reaching from the press point toward
  // the pointer. Press (30,40), pointer (10,70): side 20, left 30-20=10, top 40.
  const double side = std::min(std::abs(p.x() - d.x()), std::abs(p.y() - d.y()));
  const double left = p.x() > d.x() ? d.x() : d.x() - side;
  const double top = p.y() > d.y() ? d.y() : d.y() - side;
  return QRectF(left, top, side, side);
}

}  // namespace

// ---------------------------------------------------------------- rules

int ToolIndex(PicTool tool) { return Info(tool).index; }

// Maps a button number back to its tool by a linear search; a number no tool has gives nullopt.
std::optional<PicTool> ToolAt(int index) {
  for (const ToolInfo& info : kTools)
    if (info.index == index) return info.tool;
  return std::nullopt;
}

// Out of range gives an invalid QColor, which PicSquare::paintEvent does not paint.
QColor SwatchColour(int i) {
  if (i < 0 || i >= kSwatchCount) return QColor();
  const SwatchInfo& s = kSwatches[size_t(i)];
  return QColor(s.r, s.g, s.b);
}

// Returns (column, row); out of range gives (0,0).
QPoint SwatchCell(int i) {
  if (i < 0 || i >= kSwatchCount) return QPoint();
  return QPoint(kSwatches[size_t(i)].column, kSwatches[size_t(i)].row);
}

// Rounds to the nearest multiple of the grid, halves upward. Grid 12: 17 gives floor(1.42+0.5)=1,
// so 12; 18 gives floor(2.0)=2, so 24. A grid of 0 or less leaves the value alone.
double SnapToGrid(double v, int grid) {
  if (grid <= 0) return v;
  return std::floor(v / grid + 0.5) * grid;
}

// Keeps the line's length and rounds its direction to the nearest multiple of 45 degrees. Start
// (0,0), pointer (10,3): angle atan(0.3)=0.29, 0.29/0.785+0.5 floors to 0, so the end is
// (10.44,0).
QPointF ConstrainLine(QPointF start, QPointF pointer) {
  const double pi = 3.1415927, twoPi = 6.2831855;
  const double dx = pointer.x() - start.x(), dy = pointer.y() - start.y();
  const double length = std::sqrt(dx * dx + dy * dy);
  double angle;
  // A vertical drag points straight down or up; a pointer on the start itself gives length 0, so
  // the end stays on the start.
  if (dx == 0)
    angle = dy > 0 ? pi / 2 : 3 * pi / 2;
  else
    angle = std::atan(dy / dx);
  // atan only covers -pi/2..pi/2: adding pi for leftward drags and 2pi for negatives brings every
  // angle into 0..2pi before rounding.
  if (dx < 0) angle += pi;
  if (angle < 0) angle += twoPi;
  angle = std::floor(angle / (pi / 4) + 0.5) * (pi / 4);
  return QPointF(start.x() + length * std::cos(angle), start.y() + length * std::sin(angle));
}

// Each card pixel becomes a 2x2 block. A picture larger than half the canvas is cut at the right
// and bottom; a smaller or null one leaves white around it.
QImage DoublePicture(const QImage& card) {
  QImage out(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
  out.fill(Qt::white);
  if (card.isNull()) return out;
  const QImage in = card.convertToFormat(QImage::Format_RGB32);
  const int w = std::min(in.width(), kCanvasWidth / 2), h = std::min(in.height(), kCanvasHeight / 2);
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    auto* d0 = reinterpret_cast<QRgb*>(out.scanLine(2 * y));
    auto* d1 = reinterpret_cast<QRgb*>(out.scanLine(2 * y + 1));
    for (int x = 0; x < w; ++x) d0[2 * x] = d0[2 * x + 1] = d1[2 * x] = d1[2 * x + 1] = src[x];
  }
  return out;
}

// Each output pixel is the average of a 2x2 canvas block, +2 rounding to nearest: reds 255,255,0,0
// give (510+2)/4=128. A doubled pixel comes back unchanged, since (4v+2)/4 = v.
QImage HalvePicture(const QImage& canvas) {
  QImage out(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  out.fill(Qt::white);
  if (canvas.isNull()) return out;
  const QImage in = canvas.convertToFormat(QImage::Format_RGB32);
  const int w = std::min(in.width() / 2, kPictureWidth), h = std::min(in.height() / 2, kPictureHeight);
  for (int y = 0; y < h; ++y) {
    const auto* s0 = reinterpret_cast<const QRgb*>(in.constScanLine(2 * y));
    const auto* s1 = reinterpret_cast<const QRgb*>(in.constScanLine(2 * y + 1));
    auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb a = s0[2 * x], b = s0[2 * x + 1], c = s1[2 * x], e = s1[2 * x + 1];
      d[x] = qRgb((qRed(a) + qRed(b) + qRed(c) + qRed(e) + 2) / 4,
                  (qGreen(a) + qGreen(b) + qGreen(c) + qGreen(e) + 2) / 4,
                  (qBlue(a) + qBlue(b) + qBlue(c) + qBlue(e) + 2) / 4);
    }
  }
  return out;
}

// ---------------------------------------------------------------- small squares

PicSquare::PicSquare(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

// Each setter repaints the square at once.
void PicSquare::setFill(const QColor& c) {
  fill_ = c;
  update();
}

void PicSquare::setPicture(const QPixmap& pm) {
  picture_ = pm;
  update();
}

void PicSquare::setBorder(int width) {
  border_ = width;
  update();
}

// Fill first, picture over it, then a border of width b as four black bars covering the outer b
// pixels of each edge.
void PicSquare::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (fill_.isValid()) p.fillRect(rect(), fill_);
  if (!picture_.isNull()) p.drawPixmap(rect(), picture_);
  if (border_ > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const int b = border_, w = width(), h = height();
    p.drawRect(0, 0, w, b);
    p.drawRect(0, h - b, w, b);
    p.drawRect(0, 0, b, h);
    p.drawRect(w - b, 0, b, h);
  }
}

// pressed comes on any press; clicked only comes on a release still inside the square, so dragging
// off before letting go is no click.
void PicSquare::mousePressEvent(QMouseEvent* e) {
  e->accept();
  emit pressed();
}

void PicSquare::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  emit released();
  if (rect().contains(e->position().toPoint())) emit clicked();
}

// With mouse tracking on, moved also comes while merely hovering, which moves the hover frame.
void PicSquare::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  emit moved();
}

// The face is rendered once at the button's 121x73 size; without focus the button cannot be
// pressed from the keyboard.
PicButton::PicButton(const QString& face, QWidget* parent) : QAbstractButton(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  face_ = Svg(face, QSize(121, 73));
}

void PicButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kPaleYellow);
  p.drawPixmap(rect(), face_);
  if (!icon().isNull()) icon().paint(&p, QRect(8, 12, 48, 48));
  // A translucent frame shows the button held down.
  if (isDown()) {
    p.setPen(QPen(QColor(0, 0, 0, 90), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
  }
}

// The base handler runs first so pressing and releasing still track; moved then lets the import
// button show its tip.
void PicButton::mouseMoveEvent(QMouseEvent* e) {
  QAbstractButton::mouseMoveEvent(e);
  e->accept();
  emit moved();
}

// ---------------------------------------------------------------- canvas

PicCanvas::PicCanvas(QWidget* parent) : QWidget(parent) {
  // The image has the canvas's fixed size, starting white; the widget is 2 pixels larger for its
  // frame.
  image = QImage(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  setMouseTracking(true);
  setAcceptDrops(true);
}

// The frame is drawn on the widget, the image at origin(); guides and the rubber band are then
// clipped to the image's area.
void PicCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, width() - 1, height() - 1);
  p.drawImage(origin(), image);
  p.translate(origin());
  p.setClipRect(QRect(0, 0, kCanvasWidth, kCanvasHeight));
  // horzY and vertX are the snapped pointer set by picEdit::guides.
  if (guidesShown) {
    p.setPen(QPen(QColor(0, 0, 255), 1, Qt::DotLine));
    p.drawLine(QPointF(0, horzY), QPointF(kCanvasWidth, horzY));
    p.setPen(QPen(QColor(0, 0, 192), 1, Qt::DotLine));
    p.drawLine(QPointF(vertX, 0), QPointF(vertX, kCanvasHeight));
  }
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  // The rubber band lives on the widget only; the image gets the shape on release.
  if (boxShown) {
    if (boxOval)
      p.drawEllipse(box);
    else
      p.drawRect(box);
  }
  if (lineShown) p.drawLine(lineStart, lineEnd);
}

namespace {
// Any of Shift, Ctrl or Alt counts as the constraint key.
bool ShiftOf(Qt::KeyboardModifiers m) {
  return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}
}  // namespace

void PicCanvas::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // On a press buttons() may not yet hold the button just pressed, so it is added; positions are
  // made relative to the image by subtracting origin().
  emit mouseDown(e->buttons() | e->button(), ShiftOf(e->modifiers()), e->position() - origin());
}

void PicCanvas::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  emit mouseMove(e->buttons(), ShiftOf(e->modifiers()), e->position() - origin());
}

void PicCanvas::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  // On release button() is the one let go, since buttons() no longer includes it.
  emit mouseUp(e->button(), ShiftOf(e->modifiers()), e->position() - origin());
}

void PicCanvas::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void PicCanvas::dragMoveEvent(QDragMoveEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

// Every URL becomes a local path; one that is not a local file becomes an empty string. Only the
// first path is used by the handler.
void PicCanvas::dropEvent(QDropEvent* e) {
  QStringList paths;
  for (const QUrl& url : e->mimeData()->urls()) paths << url.toLocalFile();
  e->acceptProposedAction();
  emit filesDropped(paths);
}

// ---------------------------------------------------------------- the window

picEdit::picEdit(QWidget* parent) : QDialog(parent) {
  // Title bar and close box, no minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Zorvane Image Editor"));
  buildControls();
  Form_Load();
}

picEdit::~picEdit() = default;

void picEdit::buildControls() {
  setFixedSize(545, 339);
  QFont windowFont(QStringLiteral("Arial"));
  windowFont.setPointSizeF(14.25);
  setFont(windowFont);
  setMouseTracking(true);

  // The hand cursor shown over every clickable picture, with its hot spot at (11,2).
  Pic1 = QCursor(Svg(QStringLiteral("hand"), QSize(32, 32)), 11, 2);

  // Per tool, a grey back square and the tool picture at the same place; SelectColour later fills
  // every back with the chosen colour. Both arrays and mousePic are indexed by the tool's enum
  // value, while the lambdas carry the button number that ToolAt maps back.
  for (const ToolInfo& info : kTools) {
    const int index = info.index;
    auto* back = new PicSquare(this);
    back->setObjectName(QStringLiteral("backButCol%1").arg(index));
    back->setGeometry(info.left, info.top, 32, 32);
    back->setFill(QColor(192, 192, 192));
    backButCol[size_t(info.tool)] = back;
    auto* pic = new PicSquare(this);
    pic->setObjectName(QStringLiteral("ToolPic%1").arg(index));
    pic->setGeometry(info.left, info.top, 32, 32);
    pic->setPicture(Svg(QStringLiteral("tool%1").arg(index), QSize(32, 32)));
    pic->setCursor(Pic1);
    connect(pic, &PicSquare::clicked, this, [this, index] { ToolPic_Click(index); });
    connect(pic, &PicSquare::moved, this, [this, index] { ToolPic_MouseMove(index); });
    ToolPic[size_t(info.tool)] = pic;
    mousePic[size_t(info.tool)] = ToolCursor(info.tool);
  }

  // Undo acts on release: the press only draws the border.
  UndoBut = new PicSquare(this);
  UndoBut->setObjectName(QStringLiteral("UndoBut"));
  UndoBut->setGeometry(8, 200, 32, 32);
  UndoBut->setPicture(Svg(QStringLiteral("undo"), QSize(32, 32)));
  UndoBut->setCursor(Pic1);
  connect(UndoBut, &PicSquare::pressed, this, &picEdit::UndoBut_MouseDown);
  connect(UndoBut, &PicSquare::released, this, &picEdit::UndoBut_MouseUp);
  connect(UndoBut, &PicSquare::moved, this, &picEdit::UndoBut_MouseMove);

  Picture1 = new PicCanvas(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setGeometry(84, 16, kCanvasWidth + 2, kCanvasHeight + 2);
  Picture1->setFont(windowFont);
  connect(Picture1, &PicCanvas::mouseDown, this, &picEdit::Picture1_MouseDown);
  connect(Picture1, &PicCanvas::mouseMove, this, &picEdit::Picture1_MouseMove);
  connect(Picture1, &PicCanvas::mouseUp, this, &picEdit::Picture1_MouseUp);

  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  static_cast<QFrame*>(Shape1)->setFrameStyle(QFrame::Box | QFrame::Plain);
  Shape1->setGeometry(84, 272, 321, 57);
  for (int i = 0; i < kSwatchCount; ++i) {
    auto* sw = new PicSquare(this);
    sw->setObjectName(QStringLiteral("colourSwatch%1").arg(i));
    const QPoint cell = SwatchCell(i);
    // Row 1 lies at y 276 and row 2 at 300, columns 24 pixels apart from x 88: swatch 14 (row 1,
    // column 12) is at (376, 276).
    sw->setGeometry(88 + 24 * cell.x(), cell.y() == 1 ? 276 : 300, 24, 24);
    sw->setFill(SwatchColour(i));
    sw->setCursor(Pic1);
    connect(sw, &PicSquare::clicked, this, [this, i] { colourSwatch_Click(i); });
    colourSwatch[size_t(i)] = sw;
  }

  YesBut = new PicButton(QStringLiteral("ok"), this);
  YesBut->setObjectName(QStringLiteral("YesBut"));
  YesBut->setGeometry(416, 16, 121, 73);
  NoBut = new PicButton(QStringLiteral("cancel"), this);
  NoBut->setObjectName(QStringLiteral("NoBut"));
  NoBut->setGeometry(416, 96, 121, 73);
  BtnImport = new PicButton(QStringLiteral("import"), this);
  BtnImport->setObjectName(QStringLiteral("BtnImport"));
  BtnImport->setGeometry(416, 256, 121, 73);
  for (PicButton* b : {YesBut, NoBut, BtnImport}) b->setCursor(Pic1);
  connect(BtnImport, &QAbstractButton::clicked, this, &picEdit::BtnImport_Click);
  connect(BtnImport, &PicButton::moved, this, &picEdit::BtnImport_MouseMove);
  connect(Picture1, &PicCanvas::filesDropped, this, &picEdit::Picture1_OLEDragDrop);
  TTP1 = new HoverTip(this);
  TTP1->setObjectName(QStringLiteral("TTP1"));

  // A child of the canvas, so its position is in canvas widget coordinates; Text1_KeyPress
  // subtracts origin() to reach the image's.
  Text1 = new QLineEdit(Picture1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setFont(CanvasFont());
  Text1->setMaxLength(64);
  Text1->setFrame(false);
  Text1->setTextMargins(0, 0, 0, 0);
  Text1->setContextMenuPolicy(Qt::NoContextMenu);
  Text1->hide();
  connect(Text1, &QLineEdit::textChanged, this, &picEdit::Text1_Change);
  // Return is passed on as key code 13, the only key Text1_KeyPress acts on.
  connect(Text1, &QLineEdit::returnPressed, this, [this] { Text1_KeyPress(13); });

  // The spray brush; its white pixels are skipped when it is stamped.
  brush = QImage(32, 32, QImage::Format_RGB32);
  brush.fill(Qt::white);

  connect(YesBut, &QAbstractButton::clicked, this, &picEdit::YesBut_Click);
  connect(NoBut, &QAbstractButton::clicked, this, &picEdit::NoBut_Click);
  // Started by EditPicture and stopped on OK, Cancel and the close box.
  Timer1 = new OkCancelAnimation(YesBut, NoBut, this);
  Timer1->setObjectName(QStringLiteral("Timer1"));

  // One-pixel lines in the palette's light or dark colour; PlaceHoverFrame moves them around
  // whatever the pointer is over.
  auto line = [this](const char* name, QPalette::ColorRole role) {
    auto* w = new QWidget(this);
    w->setObjectName(QString::fromLatin1(name));
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, palette().color(role));
    w->setPalette(pal);
    return w;
  };
  ShadowTop = line("ShadowTop", QPalette::Light);
  ShadowLeft = line("ShadowLeft", QPalette::Light);
  ShadowBot = line("ShadowBot", QPalette::Dark);
  ShadowRight = line("ShadowRight", QPalette::Dark);
}

void picEdit::Form_Load() {
  // The canvas takes no mouse input until a tool picture is clicked.
  Picture1->setEnabled(false);
  // The hover frame starts around the pen picture.
  PlaceHoverFrame(ToolPic[size_t(PicTool::Pen)]);
}

// Puts the four lines one pixel outside the widget. A 32x32 widget at (8,16): top line at (7,15)
// 35 wide, bottom at y 49, right at x 41.
void picEdit::PlaceHoverFrame(const QWidget* w) {
  if (!w) return;
  const int L = w->x(), T = w->y(), W = w->width(), H = w->height();
  ShadowTop->setGeometry(L - 1, T - 1, W + 3, 1);
  ShadowLeft->setGeometry(L - 1, T - 1, 1, H + 3);
  ShadowBot->setGeometry(L - 1, T + H + 1, W + 3, 1);
  ShadowRight->setGeometry(L + W + 1, T - 1, 1, H + 3);
  for (QWidget* s : {ShadowTop, ShadowLeft, ShadowBot, ShadowRight}) {
    s->show();
    s->raise();
  }
}

// An unknown number changes nothing; choosing a tool is what first lets the canvas take the mouse.
void picEdit::ToolPic_Click(int tool) {
  const std::optional<PicTool> t = ToolAt(tool);
  if (!t) return;
  SelectTool(*t);
  Picture1->setEnabled(true);
}

void picEdit::ToolPic_MouseMove(int tool) {
  if (const std::optional<PicTool> t = ToolAt(tool)) PlaceHoverFrame(ToolPic[size_t(*t)]);
}

void picEdit::colourSwatch_Click(int swatch) { SelectColour(swatch); }

void picEdit::UndoBut_MouseDown() { UndoBut->setBorder(1); }

// One level of undo: pressing again puts back the same saved image.
void picEdit::UndoBut_MouseUp() {
  UndoBut->setBorder(0);
  if (!undoPic.isNull()) Picture1->image = undoPic.copy();
  Picture1->update();
}

void picEdit::UndoBut_MouseMove() { PlaceHoverFrame(UndoBut); }

// EditPicture reads confirmed_ after exec returns.
void picEdit::YesBut_Click() {
  Timer1->stop();
  confirmed_ = true;
  accept();
}

void picEdit::NoBut_Click() {
  Timer1->stop();
  reject();
}

void picEdit::closeEvent(QCloseEvent* e) {
  // The close box is a Cancel.
  Timer1->stop();
  // The base handler closes the dialog as a rejection.
  QDialog::closeEvent(e);
}

void picEdit::keyPressEvent(QKeyEvent* e) {
  // Neither Enter nor Esc is a shortcut for OK or Cancel.
  e->ignore();
}

void picEdit::mouseMoveEvent(QMouseEvent* e) {
  // Over the window's background: the tip comes down.
  TTP1->hide();
  QDialog::mouseMoveEvent(e);
}

void picEdit::BtnImport_MouseMove() {
  TTP1->show(QStringLiteral("Click here to import external images into Zorvane"));
}

// ---------------------------------------------------------------- text tool

QFont CanvasFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(19);  // 14.25 point at 96 dots an inch: box and print measure alike
  // No antialiasing, so printed text, like the shapes, uses only the pen colour.
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

namespace {
void SetTextColour(QLineEdit* box, const QColor& c) {
  QPalette pal = box->palette();
  pal.setColor(QPalette::Text, c);
  // The typed text shows in the pen colour over this fixed pale background.
  pal.setColor(QPalette::Base, QColor(255, 255, 225));  // a pale box, so the pupil sees where it is
  box->setPalette(pal);
}
constexpr int kTextBoxMinWidth = 102;
}  // namespace

// Grows the box to fit the text plus room for two "W"s; it never shrinks while typing.
void picEdit::Text1_Change() {
  const QFontMetrics fm(CanvasFont());
  const int wanted = fm.horizontalAdvance(Text1->text() + QStringLiteral("WW"));
  if (wanted > Text1->width()) Text1->resize(std::max(wanted, kTextBoxMinWidth), Text1->height());
}

void picEdit::Text1_KeyPress(int key) {
  if (key != 13) return;
  // Text1 sits in canvas widget coordinates; subtracting origin() gives its place on the image.
  const QPoint topLeft = Text1->pos() - PicCanvas::origin().toPoint();
  const QString text = Text1->text();
  // An empty box draws nothing but is still hidden below.
  if (!text.isEmpty()) {
    QPainter p(&Picture1->image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(CanvasFont());
    p.setPen(Picture1->penColour);
    // Offset 2,2 lines the print up with the frameless box's text; the wide rectangle keeps one
    // line from being cut short, and the painter still stops at the image's edge.
    p.drawText(QRect(topLeft + QPoint(2, 2), QSize(4 * kCanvasWidth, 2 * kCanvasHeight)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  }
  Text1->hide();
  Text1->clear();
  Picture1->update();
}

// ---------------------------------------------------------------- import

OpenFileRequest ImportRequest(const QString& lastFile) {
  OpenFileRequest r;
  r.title = QStringLiteral("Import Image");
  // Each extension is spelled letter by letter in both cases so upper-case names match where file
  // names are case-sensitive.
  r.filter = QStringLiteral(
      "All Supported Images (*.[bB][mM][pP] *.[gG][iI][fF] *.[jJ][pP][gG] *.[jJ][pP][eE][gG] "
      "*.[pP][nN][gG] *.[wW][mM][fF])");
  // The program folder holds no pictures here: the user's Pictures folder does.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // Falls back to the home folder when no Pictures folder exists.
  r.startFolder = !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
  // Reopens the dialog on the file imported last.
  r.selectFile = lastFile;
  r.imagePreview = true;
  return r;
}

// Scales the picture to fill the whole canvas, aspect ratio ignored, without smoothing, onto
// white.
QImage StretchOverCanvas(const QImage& picture) {
  QImage stretched(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
  stretched.fill(Qt::white);
  QPainter p(&stretched);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRect(0, 0, kCanvasWidth, kCanvasHeight), picture);
  p.end();
  return stretched;
}

void picEdit::showImported(const QImage& picture, bool clearFirst) {
  // Saved first, so Undo brings back the canvas as it was before the import.
  SaveUndo();
  // The picture as loaded, before stretching.
  OLEStretcher = picture;
  if (clearFirst) Picture1->image.fill(Qt::white);
  // The stretched picture replaces the whole image.
  Picture1->image = StretchOverCanvas(picture);
  Picture1->update();
}

void picEdit::BtnImport_Click() {
  // The import tip is taken down before the file dialog opens.
  TTP1->hide();
  const QString name = platform().chooseOpenFile(ImportRequest(lastImportFile));
  if (name.isEmpty()) return;
  lastImportFile = name;
  QImage picture;
  const QSize canvas(kCanvasWidth, kCanvasHeight);
  if (!ShowIfFailed(LoadImageGuarded(name, &picture, canvas, canvas))) return;
  showImported(picture, false);
}

void picEdit::Picture1_OLEDragDrop(const QStringList& paths) {
  // Drops are ignored until a tool has been chosen.
  if (!Picture1->isEnabled()) return;
  QImage picture;
  const QSize canvas(kCanvasWidth, kCanvasHeight);
  // Only the first dropped file is loaded; an empty list gets the same message as a file that
  // cannot be opened.
  const Result loaded = paths.isEmpty() ? Result::Failed(QStringLiteral("Sorry. This file can't be opened."))
                                        : LoadImageGuarded(paths.first(), &picture, canvas, canvas);
  if (!ShowIfFailed(loaded)) return;
  showImported(picture, true);
}

// ---------------------------------------------------------------- spray and fill

int RoundHalfEven(double v) {
  const double f = std::floor(v);
  const double diff = v - f;
  double r;
  if (diff < 0.5)
    r = f;
  else if (diff > 0.5)
    r = f + 1;
  else
    r = std::fmod(f, 2.0) == 0 ? f : f + 1;
  // The clamp keeps the conversion to int within range for any input.
  return int(std::clamp(r, -1e6, 1e6));
}

// Copies a w x h block pixel by pixel, skipping source pixels whose RGB equals the transparent
// colour (alpha ignored) and any pixel outside either image.
void PaintTransparent(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY,
                      QRgb transparent) {
  for (int j = 0; j < h; ++j) {
    const int sy = srcY + j, dy = y + j;
    if (sy < 0 || sy >= src.height() || dy < 0 || dy >= dest.height()) continue;
    for (int i = 0; i < w; ++i) {
      const int sx = srcX + i, dx = x + i;
      if (sx < 0 || sx >= src.width() || dx < 0 || dx >= dest.width()) continue;
      const QRgb c = src.pixel(sx, sy);
      if ((c & 0xFFFFFF) != (transparent & 0xFFFFFF)) dest.setPixel(dx, dy, c);
    }
  }
}

// Scatters 30 pen-coloured dots over the brush's central 16x16 square (8 to 23); dots that land on
// one pixel show as one. A white pen stamps nothing, since white is the transparent colour.
void picEdit::MakeSprayBrush() {
  brush.fill(Qt::white);
  const QRgb c = Picture1->penColour.rgb();
  for (int k = 0; k < 30; ++k) {
    const double r1 = platform().random();
    const double r2 = platform().random();
    const int x = std::clamp(int(std::floor(r1 * 16 + 8)), 8, 23);
    const int y = std::clamp(int(std::floor(r2 * 16 + 8)), 8, 23);
    brush.setPixel(x, y, c);
  }
}

// Centres the 32x32 brush on the point: its corner lies 16 pixels up and left.
void picEdit::StampBrush(int x, int y) {
  PaintTransparent(Picture1->image, x - 16, y - 16, 32, 32, brush, 0, 0, qRgb(255, 255, 255));
  Picture1->update();
}

// Fills the 4-connected area of the clicked pixel's colour; returns false for a point off the
// image or an area already in the fill colour.
bool FloodFill(QImage& image, int x, int y, QRgb colour) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_RGB32);
  // Alpha is forced to full on both sides, so matching compares RGB only.
  const QRgb fill = colour | 0xFF000000u;
  const QRgb target = image.pixel(x, y) | 0xFF000000u;
  // Needed: filled pixels would still match the target and the stack would never empty.
  if (target == fill) return false;
  const int W = image.width(), H = image.height();
  auto at = [&image](int px, int py) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(py))[px]; };
  auto matches = [&](int px, int py) { return (at(px, py) | 0xFF000000u) == target; };
  // Scanline fill: each stacked seed fills its whole run, then seeds the runs
  // above and below it.
  std::vector<QPoint> stack;
  stack.push_back(QPoint(x, y));
  while (!stack.empty()) {
    const QPoint s = stack.back();
    stack.pop_back();
    // An earlier run may already have filled this seed.
    if (!matches(s.x(), s.y())) continue;
    int left = s.x(), right = s.x();
    while (left > 0 && matches(left - 1, s.y())) --left;
    while (right < W - 1 && matches(right + 1, s.y())) ++right;
    for (int i = left; i <= right; ++i) at(i, s.y()) = fill;
    // One seed per matching run in the rows above and below, within this run's span; diagonal
    // neighbours are never reached.
    for (int ny : {s.y() - 1, s.y() + 1}) {
      if (ny < 0 || ny >= H) continue;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool m = matches(i, ny);
        if (m && !inRun) stack.push_back(QPoint(i, ny));
        inRun = m;
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------- canvas tools

void picEdit::guides(QPointF p) {
  Picture1->horzY = p.y();
  Picture1->vertX = p.x();
}

// A filled circle whose diameter is the pen width: the thick pen (width 8) gives radius 4.
void picEdit::drawDot(QPointF p) {
  QPainter painter(&Picture1->image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The raster's own small-ellipse drawing sits half a pixel off: paths keep
  // every shape centred on its coordinates.
  const double r = Picture1->penWidth / 2.0;
  QPainterPath dot;
  dot.addEllipse(p, r, r);
  painter.fillPath(dot, Picture1->penColour);
}

void picEdit::Picture1_MouseDown(Qt::MouseButtons, bool, QPointF pos) {
  // Saved on every press, so Undo takes back the last stroke, shape, fill or stamp.
  SaveUndo();
  PicCanvas& c = *Picture1;
  const PicTool t = currentTool_;
  if (IsPenTool(t)) {
    drawDot(pos);
    c.currentPos = pos;
  } else if (IsShapeTool(t)) {
    // Shapes start on the grid point nearest the press.
    const QPointF s(SnapToGrid(pos.x(), snapGrid_), SnapToGrid(pos.y(), snapGrid_));
    guides(s);
    if (IsBoxTool(t)) {
      drag_ = s;
      c.box = QRectF(s, QSizeF(0, 0));
      c.boxShown = true;
    } else {
      c.lineStart = c.lineEnd = s;
      c.lineShown = true;
    }
  } else if (t == PicTool::Text) {
    SetTextColour(Text1, c.penColour);
    if (Text1->text().isEmpty()) {
      Text1->resize(kTextBoxMinWidth, QFontMetrics(CanvasFont()).height());
    }
    // The box's left edge is at the pointer and its vertical middle on it: a box 22 high pressed
    // at y 100 sits with its top at 89.
    const QPoint place(int(std::floor(pos.x())), int(std::floor(pos.y() - Text1->height() / 2.0)));
    Text1->move(place + PicCanvas::origin().toPoint());
    Text1->show();
    Text1->raise();
    Text1->setFocus(Qt::MouseFocusReason);
  } else if (t == PicTool::FloodFill) {
    // The point is rounded to a pixel; a fill that changes nothing leaves the image as it was.
    FloodFill(c.image, RoundHalfEven(pos.x()), RoundHalfEven(pos.y()), c.fillColour.rgb());
  } else if (t == PicTool::Spray) {
    StampBrush(RoundHalfEven(pos.x()), RoundHalfEven(pos.y()));
    // A new brush after each press, so no two presses leave the same pattern.
    MakeSprayBrush();
  }
  c.update();
}

void picEdit::Picture1_MouseMove(Qt::MouseButtons buttons, bool shift, QPointF pos) {
  PicCanvas& c = *Picture1;
  const PicTool t = currentTool_;
  // Pen and spray draw only with a button held; shapes follow the pointer with guides either way.
  const bool held = buttons != Qt::NoButton;
  if (IsPenTool(t)) {
    if (!held) return;
    QPainter p(&c.image);
    Prepare(p, c);
    p.drawLine(c.currentPos, pos);
    // The next segment starts where this one ended.
    c.currentPos = pos;
  } else if (t == PicTool::Spray) {
    if (!held) return;
    StampBrush(RoundHalfEven(pos.x()), RoundHalfEven(pos.y()));
  } else if (IsShapeTool(t)) {
    const QPointF s(SnapToGrid(pos.x(), snapGrid_), SnapToGrid(pos.y(), snapGrid_));
    guides(s);
    // boxShown and lineShown guard against a drag whose press came before this tool was chosen.
    if (held && IsBoxTool(t) && c.boxShown) c.box = RubberBand(drag_, s, shift);
    if (held && t == PicTool::Line && c.lineShown) c.lineEnd = shift ? ConstrainLine(c.lineStart, s) : s;
  } else {
    return;
  }
  c.update();
}

void picEdit::Picture1_MouseUp(Qt::MouseButtons, bool shift, QPointF pos) {
  PicCanvas& c = *Picture1;
  const PicTool t = currentTool_;
  // Only shapes finish on release; pens, spray, fill and text are done by then.
  if (!IsShapeTool(t)) return;
  const QPointF s(SnapToGrid(pos.x(), snapGrid_), SnapToGrid(pos.y(), snapGrid_));
  guides(s);
  if (t == PicTool::Line) {
    // A release without its press (a press on another tool) draws nothing.
    if (!c.lineShown) return;
    c.lineShown = false;
    // A line released where it began becomes a dot the pen's width.
    if (c.lineStart == c.lineEnd) {
      drawDot(c.lineStart);
    } else {
      QPainter p(&c.image);
      Prepare(p, c);
      p.drawLine(c.lineStart, c.lineEnd);
    }
    c.update();
    return;
  }
  if (!c.boxShown) return;
  c.boxShown = false;
  // The shape is computed afresh from the snapped release point, not taken from the rubber band.
  const double X = s.x(), Y = s.y(), dX = drag_.x(), dY = drag_.y();
  if (t == PicTool::Rectangle || t == PicTool::FilledRectangle) {
    double x1, x2, y1, y2;
    if (!shift) {
      x1 = std::min(X, dX), x2 = std::max(X, dX);
      y1 = std::min(Y, dY), y2 = std::max(Y, dY);
    } else {
      const double side = std::min(std::abs(X - dX), std::abs(Y - dY));
      x1 = dX, x2 = X > dX ? dX + side : dX - side;
      y1 = dY, y2 = Y > dY ? dY + side : dY - side;
    }
    QPainter p(&c.image);
    Prepare(p, c);
    // Filled rectangles use penColour and filled ellipses fillColour; SelectColour sets both to
    // the same swatch.
    if (t == PicTool::FilledRectangle) p.setBrush(c.penColour);
    p.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
  } else {
    QPointF centre;
    double rx, ry;
    if (!shift) {
      // The ellipse fills the box from press to release; a flat side gets radius 1. Press (24,24),
      // release (48,24): centre (36,24), rx 12, ry 1.
      centre = QPointF((dX + X) / 2, (dY + Y) / 2);
      rx = std::abs(X - centre.x());
      ry = std::abs(Y - centre.y());
      if (rx == 0) rx = 1;
      if (ry == 0) ry = 1;
    } else {
      // A circle whose diameter is the smaller distance, placed in the square toward the release.
      const double r = std::min(std::abs(X - dX), std::abs(Y - dY)) / 2;
      if (r == 0) {
        // Released on the press point's row or column: a dot where it began.
        drawDot(drag_);
        c.update();
        return;
      }
      centre = QPointF(dX + (X > dX ? r : -r), dY + (Y > dY ? r : -r));
      rx = ry = r;
    }
    QPainter p(&c.image);
    Prepare(p, c);
    if (t == PicTool::FilledEllipse) p.setBrush(c.fillColour);
    // Drawn as a path so the ellipse stays centred on its coordinates, as in drawDot.
    QPainterPath ellipse;
    ellipse.addEllipse(centre, rx, ry);
    p.drawPath(ellipse);
  }
  c.update();
}

// ---------------------------------------------------------------- paint module

void picEdit::SelectTool(PicTool t) {
  PicCanvas* c = Picture1;
  c->setCursor(mousePic[size_t(t)]);
  // Guides show only for the shapes and the line, and only when showGuides_ is on.
  c->guidesShown = IsShapeTool(t) && showGuides_;
  for (PicSquare* pic : ToolPic) pic->setBorder(0);
  ToolPic[size_t(t)]->setBorder(1);
  currentTool_ = t;
  c->penWidth = Info(t).width;
  // Only a box tool sets the oval flag; the line leaves it as it was.
  if (IsBoxTool(t)) c->boxOval = t == PicTool::Ellipse || t == PicTool::FilledEllipse;
  if (t == PicTool::Text) Text1->clear();
  // The spray brush holds the pen colour, so it is made when the spray is chosen.
  if (t == PicTool::Spray) MakeSprayBrush();
  c->update();
}

void picEdit::SelectColour(int i) {
  // An out-of-range swatch changes nothing.
  if (i < 0 || i >= kSwatchCount) return;
  for (PicSquare* sw : colourSwatch) sw->setBorder(0);
  colourSwatch[size_t(i)]->setBorder(1);
  const QColor c = SwatchColour(i);
  currentSwatch_ = i;
  Picture1->penColour = c;
  Picture1->fillColour = c;
  for (PicSquare* back : backButCol) back->setFill(c);
  // The spray brush is remade since its dots carry the old colour.
  if (currentTool_ == PicTool::Spray) MakeSprayBrush();
  SetTextColour(Text1, c);
}

// A deep copy, so later drawing does not reach the undo image.
void picEdit::SaveUndo() { undoPic = Picture1->image.copy(); }

std::optional<QImage> EditPicture(QWidget* caller, const QImage& picture) {
  // A window kept from an earlier OK is reused; its old undo image is dropped.
  picEdit* w = picEdit::existing();
  if (w) w->undoPic = QImage();
  if (!w) {
    // The window outlives the card editor that opened it (OK keeps it loaded).
    QWidget* owner = CardBoard::mainWindow();
    if (!owner && caller) owner = caller->window();
    w = new picEdit(owner);
  }
  // Each opening resets grid 12, guides on, swatch 0 and the pen, whatever the window was left
  // with.
  w->snapGrid_ = 12;
  w->showGuides_ = true;
  w->confirmed_ = false;
  w->Timer1->start();
  w->SelectColour(0);
  w->SelectTool(PicTool::Pen);
  w->Picture1->image = DoublePicture(picture);
  w->Picture1->update();
  // The first undo image is the picture as it came in.
  w->SaveUndo();

  QPointer<picEdit> guard(w);
  w->exec();
  // The window was deleted while it ran: no picture comes back.
  if (!guard) return std::nullopt;
  // OK: the canvas is halved to the card's size, then blanked and its undo dropped so the kept
  // window holds no drawing.
  if (w->confirmed_) {
    const QImage drawing = HalvePicture(w->Picture1->image);
    w->Picture1->image.fill(Qt::white);
    w->undoPic = QImage();
    return drawing;
  }
  delete w;  // Cancel and the close box unload the window
  return std::nullopt;
}

}  // namespace zv
