// The add-card reminder and its setting.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "mainwindow/opening_support.h"
#include "editing/editing.h"
#include "teacher/teacher.h"

using namespace zv;

namespace zvtest {
namespace {

class RemindTest : public OpeningTest {};

// Every Status other than exactly "1" shows nothing and makes no beep: a missing key, "0", "yes",
// and "01", whose leading zero must not count as 1.
TEST_F(RemindTest, OnlySettingOneShowsTheReminder) {
  for (const char* value : {"<missing>", "0", "yes", "01"}) {
    // The "<missing>" marker writes nothing. It comes first because each later pass leaves its
    // value stored for the next one.
    if (QByteArray(value) != "<missing>") SetIni(QStringLiteral("Remind"), QStringLiteral("Status"), QString::fromLatin1(value));
    ShowAddCardReminder();
    EXPECT_TRUE(frmRemind::existing() == nullptr || !frmRemind::existing()->isVisible()) << value;
    EXPECT_EQ(sp->beeps, 0) << value;
  }
  // With "1", the reminder opens as a non-modal window kept on top, its box already ticked, with
  // exactly one beep.
  SetIni(QStringLiteral("Remind"), QStringLiteral("Status"), QStringLiteral("1"));
  ShowAddCardReminder();
  frmRemind* r = frmRemind::existing();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isVisible());
  EXPECT_FALSE(r->isModal());
  EXPECT_TRUE(r->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(r->windowTitle(), QStringLiteral("Information"));
  EXPECT_TRUE(Child<QCheckBox>(r, "Check1")->isChecked());
  EXPECT_EQ(sp->beeps, 1);
}

// The box opens ticked, and OK stores its inverse. No clicks leave it ticked and store "0"; one
// click unticks it and stores "1"; two clicks tick it again and store "0". Closing without OK
// keeps the "1" set before.
TEST_F(RemindTest, OkStoresTheTickBoxAndClosingOtherwiseStoresNothing) {
  const struct {
    std::vector<bool> clicks;  // clicks on the tick box before OK (true) or a close (false at the end)
    bool ok;
    const char* stored;
  } cases[] = {
      {{}, true, "0"},
      {{true}, true, "1"},
      {{true, true}, true, "0"},
      {{}, false, "1"},
  };
  for (const auto& c : cases) {
    // Status is reset before each case so the reminder shows again and the close case can prove
    // nothing new was written.
    SetIni(QStringLiteral("Remind"), QStringLiteral("Status"), QStringLiteral("1"));
    ShowAddCardReminder();
    frmRemind* r = frmRemind::existing();
    ASSERT_NE(r, nullptr);
    for (bool click : c.clicks)
      if (click) QTest::keyClick(Child<QCheckBox>(r, "Check1"), Qt::Key_Space);
    if (c.ok)
      QTest::mouseClick(Child<QPushButton>(r, "BtnOK"), Qt::LeftButton);
    else
      r->close();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(GetIni(QStringLiteral("Remind"), QStringLiteral("Status")), QString::fromLatin1(c.stored));
  }
}

TEST_F(RemindTest, OkThatCannotStoreTheTickBoxSaysSo) {
  SetIni(QStringLiteral("Remind"), QStringLiteral("Status"), QStringLiteral("1"));
  ShowAddCardReminder();
  frmRemind* r = frmRemind::existing();
  ASSERT_NE(r, nullptr);
  // Meanwhile the settings file became something that cannot be written.
  ASSERT_TRUE(QFile::remove(IniFilePath()));
  ASSERT_TRUE(QDir().mkpath(IniFilePath()));
  // OK still closes the reminder when the write fails, and one Error message then gives the
  // settings path in native separators.
  QTest::mouseClick(Child<QPushButton>(r, "BtnOK"), Qt::LeftButton);
  EXPECT_FALSE(r->isVisible());
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  EXPECT_TRUE(sp->messages[0].text.startsWith(
      QStringLiteral("Your choice about this reminder could not be saved in Zorvane's settings.\n")));
  EXPECT_TRUE(sp->messages[0].text.contains(QDir::toNativeSeparators(IniFilePath())));
}

// Cancelling the card designer must not show the reminder, while OK must. Status is "1" and a
// newly made database folder is in place.
TEST_F(RemindTest, DesignOkCallsTheReminderAndCancelDoesNot) {
  SetIni(QStringLiteral("Remind"), QStringLiteral("Status"), QStringLiteral("1"));
  M.setDbPath(tempPath(QStringLiteral("db")));
  QDir().mkpath(M.dbPath());
  WhenShown<DesignForm>([](DesignForm* d) { QTest::mouseClick(Child<QPushButton>(d, "cancel_but"), Qt::LeftButton); });
  DesignCards();
  EXPECT_TRUE(frmRemind::existing() == nullptr || !frmRemind::existing()->isVisible());
  WhenShown<DesignForm>([](DesignForm* d) { QTest::mouseClick(Child<QPushButton>(d, "ok_but"), Qt::LeftButton); });
  DesignCards();
  ASSERT_NE(frmRemind::existing(), nullptr);
  EXPECT_TRUE(frmRemind::existing()->isVisible());
}

}  // namespace
}  // namespace zvtest
