// The windows made on first use: made once, forgotten when deleted, unloaded
// later without a new one being taken for the old.
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "controls/firstuse.h"
#include "support/test_support.h"

namespace {

class Panel : public QWidget, public zv::FirstUse<Panel> {
 public:
  static inline int made = 0;
  using FirstUse::forget;

 private:
  friend zv::FirstUse<Panel>;
  static Panel* make() {
    ++made;
    return new Panel;
  }
};

class FirstUseTest : public zvtest::ZvTest {
 protected:
  void TearDown() override {
    Panel::destroyInstance();
    Panel::made = 0;
    zvtest::ZvTest::TearDown();
  }
};

TEST_F(FirstUseTest, MadeOnceAndForgottenWhenDeletedAnyWay) {
  EXPECT_EQ(Panel::existing(), nullptr);
  Panel* first = Panel::instance();
  EXPECT_EQ(Panel::instance(), first);
  EXPECT_EQ(Panel::existing(), first);
  EXPECT_EQ(Panel::made, 1);

  delete first;  // as a parent window deleting its children would
  EXPECT_EQ(Panel::existing(), nullptr);
  Panel::instance();
  EXPECT_EQ(Panel::made, 2);
  Panel::destroyInstance();
  EXPECT_EQ(Panel::existing(), nullptr);

  // One made by anyone else is the one that exists while it lives.
  {
    Panel own;
    EXPECT_EQ(Panel::existing(), &own);
  }
  EXPECT_EQ(Panel::existing(), nullptr);
}

TEST_F(FirstUseTest, UnloadedOrForgottenWindowLeavesRoomForANewOne) {
  QPointer<Panel> old = Panel::instance();
  old->show();
  Panel::unload();
  EXPECT_FALSE(old->isVisible());
  EXPECT_EQ(Panel::existing(), nullptr);
  Panel* fresh = Panel::instance();
  EXPECT_NE(fresh, old.data());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(Panel::existing(), fresh);  // the old one's end leaves the new one alone

  fresh->forget();  // closing: the next use makes another
  EXPECT_EQ(Panel::existing(), nullptr);
  Panel* next = Panel::instance();
  EXPECT_NE(next, fresh);
  delete fresh;
  EXPECT_EQ(Panel::existing(), next);
}

}  // namespace
