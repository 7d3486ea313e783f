#pragma once
// The picture editor "Zorvane Image Editor": a pupil draws the card picture on
// a canvas twice its size with ten tools and 26 colours, then OK gives the
// drawing back at half size.
//
// Canvas coordinates: the canvas image is 318 x 240 pixels; a coordinate (x, y)
// is a point of its pixel grid, pixel (i, j) being the unit square from (i, j)
// to (i + 1, j + 1). The pointer over a pixel gives that pixel's top-left
// corner, and drawing is done by QPainter on these coordinates, unsmoothed: a
// pixel takes the colour when its centre (i + 0.5, j + 0.5) lies inside what
// is drawn. A pen of width w so covers the pixels whose centres lie within w/2
// of the path.
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

#include "controls/firstuse.h"
#include "controls/okcancel.h"
#include "platform/platform.h"

namespace zv {

class HoverTip;

constexpr int kCanvasWidth = 318;
constexpr int kCanvasHeight = 240;
constexpr int kSwatchCount = 26;

// The ten drawing tools, in the order of their picture buttons.
enum class PicTool { Pen, ThickPen, Rectangle, FilledRectangle, Ellipse, FilledEllipse, Line, Text, FloodFill, Spray };
constexpr int kToolCount = 10;

// The number of a tool's picture button (ToolPic 0 to 7, 9 and 11), and the
// tool of a button number (none for 8, 10 and numbers outside 0 to 11).
int ToolIndex(PicTool tool);
std::optional<PicTool> ToolAt(int index);

// The colour of swatch i (0..25), and its place (row 1 or 2, column 0..12).
QColor SwatchColour(int i);
QPoint SwatchCell(int i);
// A coordinate snapped to the nearest multiple of `grid` (an exact half goes up).
double SnapToGrid(double v, int grid);
// The end of a Shift-constrained line: the pointer's distance kept, the angle
// turned to the nearest multiple of 45 degrees.
QPointF ConstrainLine(QPointF start, QPointF pointer);

// Copies between the 159 x 120 card picture and the 318 x 240 canvas: in, each
// pixel doubled; back, each 2 x 2 block averaged (rounded), so a block of one
// colour keeps it exactly.
QImage DoublePicture(const QImage& card);
QImage HalvePicture(const QImage& canvas);

// A small square picture: a tool picture, a colour swatch, a colour square or
// the Undo button. It draws its fill colour, then its picture, then a border
// when it has one, and reports the mouse.
class PicSquare : public QWidget {
  Q_OBJECT
 public:
  explicit PicSquare(QWidget* parent);
  void setFill(const QColor& c);
  QColor fill() const { return fill_; }
  void setPicture(const QPixmap& pm);
  // Border width in pixels, 0 for none.
  void setBorder(int width);
  int border() const { return border_; }

 signals:
  void pressed();
  void released();
  void clicked();
  void moved();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QColor fill_;
  QPixmap picture_;
  int border_ = 0;
};

// A 121 x 73 pale yellow picture button (OK, Cancel, "Import Image...") with
// the animated frame, when one is set, drawn on its left.
class PicButton : public QAbstractButton {
  Q_OBJECT
 public:
  PicButton(const QString& face, QWidget* parent);

 signals:
  void moved();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QPixmap face_;
};

// The canvas: the picture being drawn, and over it on screen only the guides,
// the rubber band and the line preview.
class PicCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit PicCanvas(QWidget* parent);

  QImage image;  // 318 x 240, RGB32

  // Drawing state set by SelectTool and SelectColour.
  QColor penColour = QColor(192, 0, 0);
  QColor fillColour = QColor(192, 0, 0);
  int penWidth = 2;
  // Where the next joined segment starts.
  QPointF currentPos;

  // Overlays, in canvas coordinates.
  bool guidesShown = false;
  double horzY = 0;   // HorzRuler
  double vertX = 0;   // vertRuler
  bool boxShown = false;
  bool boxOval = false;
  QRectF box;
  bool lineShown = false;
  QPointF lineStart, lineEnd;  // DottyLine

  // The canvas image's top-left corner in the widget.
  static QPointF origin() { return QPointF(1, 1); }

 signals:
  // Buttons held (none on a plain move), whether a modifier counts as Shift,
  // and the pointer in canvas coordinates.
  void mouseDown(Qt::MouseButtons buttons, bool shift, QPointF pos);
  void mouseMove(Qt::MouseButtons buttons, bool shift, QPointF pos);
  void mouseUp(Qt::MouseButtons buttons, bool shift, QPointF pos);
  void filesDropped(const QStringList& paths);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
};

class picEdit : public QDialog, public FirstUse<picEdit> {
  Q_OBJECT
 public:
  // FirstUse: existing() is the loaded window; destroyInstance() unloads it.
  ~picEdit() override;

  // The tool state: the current tool (set only by choosing a tool), the snap
  // spacing of the shape and line tools, and whether their guides show. Each
  // opening starts from 12 and on.
  PicTool currentTool() const { return currentTool_; }
  int snapGrid() const { return snapGrid_; }
  bool showGuides() const { return showGuides_; }

  QCursor Pic1;  // the hand over picture buttons and swatches
  // The spray pattern: white with up to 30 dots of the current colour.
  QImage brush;
  // The last picture imported or dropped, and the last file chosen to import.
  QImage OLEStretcher;
  QString lastImportFile;
  // The undo snapshot (null when empty).
  QImage undoPic;

 public slots:
  // `tool` is the number of the tool's picture button.
  void ToolPic_Click(int tool);
  void ToolPic_MouseMove(int tool);
  void colourSwatch_Click(int swatch);
  void UndoBut_MouseDown();
  void UndoBut_MouseUp();
  void UndoBut_MouseMove();
  void Picture1_MouseDown(Qt::MouseButtons buttons, bool shift, QPointF pos);
  void Picture1_MouseMove(Qt::MouseButtons buttons, bool shift, QPointF pos);
  void Picture1_MouseUp(Qt::MouseButtons buttons, bool shift, QPointF pos);
  void YesBut_Click();
  void NoBut_Click();
  void Text1_Change();
  void Text1_KeyPress(int key);
  void BtnImport_Click();
  void BtnImport_MouseMove();
  void Picture1_OLEDragDrop(const QStringList& paths);

 protected:
  friend std::optional<QImage> EditPicture(QWidget* caller, const QImage& picture);
  explicit picEdit(QWidget* parent);
  void Form_Load();
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void buildControls();
  // The hover frame around a widget of the window.
  void PlaceHoverFrame(const QWidget* w);
  void guides(QPointF p);
  void drawDot(QPointF p);
  // Puts a loaded picture on the canvas, stretched over all of it.
  void showImported(const QImage& picture, bool clearFirst);

  // The paint module: the tool and colour choice, the undo snapshot and the
  // spray pattern.
  void SelectTool(PicTool t);
  void SelectColour(int i);
  void SaveUndo();
  void MakeSprayBrush();
  // Stamps the spray pattern centred on whole canvas pixel (x, y).
  void StampBrush(int x, int y);

  // ---- controls (tool arrays in the order of PicTool) ----
  std::array<PicSquare*, kToolCount> ToolPic{};
  std::array<PicSquare*, kToolCount> backButCol{};
  std::array<QCursor, kToolCount> mousePic{};
  std::array<PicSquare*, kSwatchCount> colourSwatch{};
  PicSquare* UndoBut = nullptr;
  PicCanvas* Picture1 = nullptr;
  QWidget* Shape1 = nullptr;
  PicButton* YesBut = nullptr;
  PicButton* NoBut = nullptr;
  PicButton* BtnImport = nullptr;
  QWidget* ShadowTop = nullptr;
  QWidget* ShadowLeft = nullptr;
  QWidget* ShadowBot = nullptr;
  QWidget* ShadowRight = nullptr;
  OkCancelAnimation* Timer1 = nullptr;
  QLineEdit* Text1 = nullptr;  // the text tool's typing box, on the canvas
  HoverTip* TTP1 = nullptr;

  PicTool currentTool_ = PicTool::Pen;
  int snapGrid_ = 12;
  bool showGuides_ = true;
  // The swatch chosen last.
  int currentSwatch_ = 0;
  // True when this window's own OK closed it.
  bool confirmed_ = false;
  // Where the press of a rectangle or ellipse drag was (snapped).
  QPointF drag_;
};

// Copies the w x h block at (srcX, srcY) of `src` to (x, y) of `dest`, leaving
// `dest` as it is under the source pixels of the transparent colour; clipped
// at both images' edges.
void PaintTransparent(QImage& dest, int x, int y, int w, int h, const QImage& src, int srcX, int srcY,
                      QRgb transparent);
// Fills the 4-connected area of pixels of exactly the colour at (x, y) with
// `colour`. Returns false when nothing changed (outside, or the same colour).
bool FloodFill(QImage& image, int x, int y, QRgb colour);
// v rounded to the nearest whole number, an exact half to the even one.
int RoundHalfEven(double v);
// The canvas's text font: Arial 14.25 point given as 19 pixels, unsmoothed.
QFont CanvasFont();
// An imported or dropped picture as the canvas shows it: stretched over the
// whole drawable area, unsmoothed, on white where the picture is see-through.
QImage StretchOverCanvas(const QImage& picture);
// The import dialog's request, with the last file chosen.
OpenFileRequest ImportRequest(const QString& lastFile);

// Runs the picture editor on a card picture (159 x 120) from opening to
// closing. Returns the drawing at the card picture's size when the editor's
// own OK closed it; nothing when it was cancelled or closed.
std::optional<QImage> EditPicture(QWidget* caller, const QImage& picture);

}  // namespace zv
