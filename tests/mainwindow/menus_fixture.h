#pragma once
// A shown main window with its menu table filled, a scripted platform and
// recorders in place of the dispatcher's entry points.
#include <QImage>
#include <QTest>

#include "database/module1.h"
#include "database/textutil.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/form1.h"
#include "mainwindow/menuparts.h"
#include "mainwindow/wastebin.h"
#include "support/card_images.h"
#include "support/test_support.h"

namespace zvtest {

class MenusTest : public ZvTest {
 protected:
  void SetUp() override {
    ZvTest::SetUp();
    zv::menuEntryPoints() = zv::DefaultMenuEntryPoints();
    form = zv::Form1::instance();
    form->InitMenus();
    form->resize(800, 600);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }
  void TearDown() override {
    zv::warnForm::destroyInstance();
    zv::Form1::destroyInstance();
    zv::menuEntryPoints() = zv::DefaultMenuEntryPoints();
    ZvTest::TearDown();
  }

  // n cards named CARD0001.. with the given titles, shown in a row at top 100.
  void PutCards(const QStringList& titles, const QString& folder = QString()) {
    M().setDbPath(folder.isEmpty() ? tempPath() : folder);
    M().setNumCards(int(titles.size()));
    for (int i = 1; i <= titles.size(); ++i) {
      M().setCardName(i, QStringLiteral("CARD%1").arg(i, 4, 10, QLatin1Char('0')));
      M().setCardData(i, 1, titles[i - 1]);
      zv::CardImage* b = CardBox(form, i);
      b->resize(M().cardWidth(), M().cardHeight());
      b->setPos(100 * i, 100);
      QImage pic(M().cardWidth(), M().cardHeight(), QImage::Format_RGB32);
      pic.fill(QColor(200, 30 * i % 255, 40));
      b->setPicture(pic);
      b->show();
    }
  }

  static zv::Module1& M() { return zv::M; }

  zv::Form1* form = nullptr;
};

}  // namespace zvtest
