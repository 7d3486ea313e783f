#pragma once
// The windows the program makes the first time they are needed and keeps
// (shown or hidden) until they are unloaded. A window class names itself
// after its widget base:
//
//   class sortForm : public ZDialog, public FirstUse<sortForm> {
//     friend FirstUse<sortForm>;
//     static sortForm* make();   // how instance() makes it the first time
//
// existing() is the window of that class that is alive now, or null: the one
// made last (by instance() or by anyone else: a run function's own dialog, one
// on the stack), until it is deleted or forgets itself on closing.
// destroyInstance() deletes it at once; unload() hides it and deletes it when
// the event loop is back, so a window may unload itself from its own slots.
#include <QWidget>

namespace zv {

template <class W>
class FirstUse {
 public:
  static W* instance() {
    if (!slot()) W::make();
    return existing();
  }
  static W* existing() { return static_cast<W*>(slot()); }
  static void destroyInstance() { delete existing(); }
  static void unload() {
    if (W* w = existing()) {
      slot() = nullptr;
      w->hide();
      w->deleteLater();
    }
  }

 protected:
  FirstUse() { slot() = this; }
  ~FirstUse() { forget(); }
  FirstUse(const FirstUse&) = delete;
  FirstUse& operator=(const FirstUse&) = delete;

  // Stops being the one existing() answers: the next instance() makes a new
  // window, even while this one is still closing.
  void forget() {
    if (slot() == this) slot() = nullptr;
  }

 private:
  static FirstUse*& slot() {
    static FirstUse* window = nullptr;
    return window;
  }
};

}  // namespace zv
