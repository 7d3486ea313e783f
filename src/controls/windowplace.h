#pragma once
// Opens each dialog at the same place every time: centred on the main
// window, kept on the screen. A dialog that places itself (its own move before
// it shows) is left where it put itself.
//
// Left to Qt, a dialog shown for the first time stands higher, by the height
// of the window manager's title bar, than when it is shown again: Qt centres
// it with a frame guessed from the other windows and moves the inside of a
// window whose frame it does not know yet, but the frame of one it has seen
// framed. Here the inside is placed, the same way every time.
#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace zv {

class WindowPlacer : public QObject {
 public:
  // `mainWindow` names the window dialogs are centred on (null: the screen).
  // Watches every window of the application until destroyed.
  explicit WindowPlacer(std::function<QWidget*()> mainWindow, QObject* parent = nullptr);
  ~WindowPlacer() override;

  // Where the inside of `dialog` goes: centred on the inside of `over` (or
  // on the screen without it), its frame kept on the screen.
  static QRect PlaceFor(const QWidget* dialog, const QWidget* over);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<QWidget*()> mainWindow_;
};

// Keeps a window above all others, or takes that state away.
void SetTopMost(QWidget* window, bool onTop);

}  // namespace zv
