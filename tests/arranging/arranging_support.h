#pragma once
// A glide clock that counts frames, and a main window with cards to arrange.
#include <QCoreApplication>
#include <QPointF>

#include <functional>
#include <ostream>
#include <vector>

#include "arranging/glide.h"
#include "database/module1.h"
#include "mainwindow/form1.h"
#include "support/card_images.h"
#include "support/test_support.h"

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << '(' << p.x() << ", " << p.y() << ')'; }

namespace zvtest {

// Each frame advances the clock by 1/60 s; the hooks let a test press the
// panel's buttons or close windows between frames, as a pupil would.
class TestGlideClock : public zv::GlideClock {
 public:
  double seconds() override { return t; }
  void waitFrame() override {
    t += 1.0 / 60;
    ++frames;
    QCoreApplication::processEvents();
    if (onFrame) onFrame(frames);
  }
  void waitPaused() override {
    ++pausedWaits;
    QCoreApplication::processEvents();
    if (onPaused) onPaused(pausedWaits);
    if (pausedWaits > 1000) zv::CloseSpeedWindow();  // a test that forgot to resume
  }
  double t = 0;
  int frames = 0;
  int pausedWaits = 0;
  std::function<void(int)> onFrame;
  std::function<void(int)> onPaused;
};

class ArrangingTest : public ZvTest {
 protected:
  void SetUp() override {
    ZvTest::SetUp();
    zv::setGlideClock(&clock);
    form = zv::Form1::instance();
    form->resize(800, 560);
  }
  void TearDown() override {
    zv::CloseSpeedWindow();
    zv::Form1::destroyInstance();
    zv::setGlideClock(nullptr);
    ZvTest::TearDown();
  }
  // Cards 1..values.size() with field 1 = values[i-1], shown at (300, 300).
  void MakeCards(const std::vector<QString>& values, const QString& type = QStringLiteral("Abc")) {
    zv::SetDefaultFields();
    zv::M.setFieldTypeText(1, type);
    zv::M.setNumCards(int(values.size()));
    for (int i = 1; i <= zv::M.numCards(); ++i) {
      zv::M.setCardData(i, 1, values[i - 1]);
      CardBox(form, i)->resize(zv::M.cardWidth(), zv::M.cardHeight());
      CardBox(form, i)->setPos(300, 300);
      CardBox(form, i)->show();
    }
  }
  // A main window smaller than its usual lower limit (layouts must still hold).
  void Shrink(int w, int h) {
    form->setMinimumSize(0, 0);
    form->resize(w, h);
  }
  QPointF Pos(int card) const { return {CardBox(form, card)->left(), CardBox(form, card)->top()}; }
  TestGlideClock clock;
  zv::Form1* form = nullptr;
};

}  // namespace zvtest
