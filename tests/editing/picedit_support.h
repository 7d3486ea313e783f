#pragma once
// Driving the picture editor in tests: running code while it is open, mouse
// input on its canvas in canvas coordinates, and reading its pixels.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "editing/editing_support.h"
#include "editing/picedit.h"

namespace zvtest {

class PicEditTest : public EditingTest {
 protected:
  void TearDown() override {
    zv::picEdit::destroyInstance();
    EditingTest::TearDown();
  }
};

// Runs `act` on the picture editor as soon as it is shown; cancels it
// afterwards if `act` left it open.
inline void OnPicEdit(std::function<void(zv::picEdit&)> act, int tries = 100) {
  QTimer::singleShot(0, [act, tries] {
    zv::picEdit* w = zv::picEdit::existing();
    if (!w || !w->isVisible()) {
      if (tries > 0)
        OnPicEdit(act, tries - 1);
      else
        ADD_FAILURE() << "the picture editor is not open";
      return;
    }
    act(*w);
    if (zv::picEdit::existing() == w && w->isVisible()) w->NoBut_Click();
  });
}

// The editor's canvas, a tool's picture button and a colour swatch, by their names.
inline zv::PicCanvas& Canvas(const zv::picEdit& w) { return *Child<zv::PicCanvas>(&w, "Picture1"); }
inline zv::PicSquare* ToolPic(const zv::picEdit& w, int tool) { return Child<zv::PicSquare>(&w, "ToolPic", tool); }
inline zv::PicSquare* Swatch(const zv::picEdit& w, int swatch) {
  return Child<zv::PicSquare>(&w, "colourSwatch", swatch);
}

// Opens the editor on a card picture (white when none is given), runs `act`
// in it and returns what the editor answered.
inline std::optional<QImage> WithEditor(std::function<void(zv::picEdit&)> act, const QImage& picture = QImage()) {
  OnPicEdit(act);
  return zv::EditPicture(nullptr, picture);
}

// Whitens the whole canvas.
inline void Clear(zv::picEdit& w) { Canvas(w).image.fill(Qt::white); }

// Widget position of a canvas point.
inline QPoint At(QPointF canvas) { return (canvas + zv::PicCanvas::origin()).toPoint(); }

inline void Press(zv::picEdit& w, QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton) {
  QTest::mousePress(&Canvas(w), button, mods, At(p));
}
inline void Release(zv::picEdit& w, QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseRelease(&Canvas(w), button, mods, At(p));
}
// A move carrying the buttons held and the modifiers (QTest's own move carries neither).
inline void Move(zv::picEdit& w, QPointF p, Qt::MouseButtons buttons = Qt::LeftButton,
                 Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const QPointF local = p + zv::PicCanvas::origin();
  QMouseEvent e(QEvent::MouseMove, local, Canvas(w).mapToGlobal(local), Qt::NoButton, buttons, mods);
  QCoreApplication::sendEvent(&Canvas(w), &e);
}
inline void Drag(zv::picEdit& w, QPointF from, QPointF to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Press(w, from, mods);
  Move(w, to, Qt::LeftButton, mods);
  Release(w, to, mods);
}

inline QColor PixelOf(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// A card picture with a pattern, so that copies can be told apart.
inline QImage PatternPicture() {
  QImage img(zv::kPictureWidth, zv::kPictureHeight, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 3 % 256, y * 2 % 256, (x ^ y) % 256));
  return img;
}

}  // namespace zvtest
