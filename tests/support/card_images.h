#pragma once
// The main window's card images and selection outline, reached by their
// object names: card image i is "box<i>", the outline "SelectBox".
#include <QWidget>

#include "mainwindow/cardimage.h"
#include "support/test_support.h"

namespace zvtest {

inline zv::CardImage* CardBox(const QWidget* window, int card) { return Child<zv::CardImage>(window, "box", card); }
inline QWidget* SelectBoxOf(const QWidget* window) { return Child<QWidget>(window, "SelectBox"); }

}  // namespace zvtest
