/*
 * Keeps the main window's registration and the card picture buffer in function-local statics, so
 * each exists on first use whatever the start-up order. instance() stops the program with qFatal
 * when no maker is registered; existing() and mainWindow() give nullptr instead.
 */
#include "board/cardboard.h"

#include <QtGlobal>

#include "database/module1.h"

namespace zv {

namespace {

CardBoard::Registration& Registered() {
  static CardBoard::Registration registration;
  return registration;
}

QImage& PictureBuffer() {
  // Blank from the first read, before anything sets it.
  static QImage picture = BlankCardPicture();
  return picture;
}

}  // namespace

void CardBoard::registerMainWindow(const Registration& registration) { Registered() = registration; }

CardBoard& CardBoard::instance() {
  if (!Registered().instance) qFatal("No main window is registered for the card board");
  return *Registered().instance();
}

CardBoard* CardBoard::existing() { return Registered().existing ? Registered().existing() : nullptr; }

QWidget* CardBoard::mainWindow() { return Registered().window ? Registered().window() : nullptr; }

const QImage& CardBoard::cardPicture() { return PictureBuffer(); }

void CardBoard::setCardPicture(const QImage& picture) { PictureBuffer() = picture; }

void ResetCardPicture() { PictureBuffer() = BlankCardPicture(); }

}  // namespace zv
