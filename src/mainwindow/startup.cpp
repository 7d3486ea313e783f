#include "mainwindow/startup.h"

#include "controls/freshwindow.h"
#include "controls/windowplace.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTime>

#include "board/windowstate.h"
#include "database/module1.h"
#include "mainwindow/form1.h"
#include "mainwindow/frmstlogo.h"
#include "platform/platform.h"

namespace zv {

void InitScreenMetrics() {
  // The main window is created (and loaded) at its first use, here.
  Form1* form = Form1::instance();
  // The first menu title is framed as soon as the window exists.
  form->HighlightMenuTop();
  platform().seedRandom(quint32(platform().now().time().msecsSinceStartOfDay()));
  const double dpiX = form->logicalDpiX() > 0 ? form->logicalDpiX() : 96;
  const double dpiY = form->logicalDpiY() > 0 ? form->logicalDpiY() : 96;
  W().twipsPerPixelX = float(1440.0 / dpiX);
  W().twipsPerPixelY = int(std::lround(1440.0 / dpiY));
  W().sortOrder = SortOrder::Abc;
}

void InitDefaults() {
  Form1* form = Form1::instance();
  // The card file list follows dbPath at every load; there is nothing to point yet.
  M.setDbAccess(DbAccess::ReadWrite);
  M.setMapPicturePath(QStringLiteral("none"));
  W().openMenu = -1;
  M.setNumCards(0);
  M.maxCards = 99;
  M.setNumFields(3);
  M.maxFields = 12;
  M.setCardWidth(80);
  M.setCardHeight(60);
  form->FitSelectBoxToCards();
  form->ClearAllCards();
  SetDefaultFields();
  form->ClearGrid();
  // The menu bar starts closed, with "Print..." greyed.
  form->InitMenus();
  W().menuState.set(CommandId::Print, MenuState::IfSelect);
  form->LayoutMainWindow();
  W().animationStep = 1;
  W().marginFactor = 0.08;
}

void RunStartup() {
  {
    FrmStlogo logo;
    logo.run();
  }
  InitScreenMetrics();
  InitDefaults();
  Form1* form = Form1::instance();
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect area = s->availableGeometry();
    QSize size = (area.size() * 0.9).expandedTo(form->minimumSize()).boundedTo(QSize(1280, 900));
    form->resize(size);
    form->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  }
  form->show();
}

int Main() {
  // The second click of a double click never presses a button of the window
  // the first one opened.
  FreshWindowGuard guard;
  // Every dialog opens at the same place each time, centred on the main window.
  WindowPlacer placer([] { return static_cast<QWidget*>(Form1::existing()); });
  RunStartup();
  ShowStartChooser();
  return QApplication::exec();
}

}  // namespace zv
