// Pictures of the main window for looking at (written only when ZV_SHOTS_DIR
// names a folder): the start logo, and a 12-card database in card view and in
// table view.
#include <QDir>
#include <QTest>

#include "controls/picturebutton.h"
#include "mainwindow/frmstlogo.h"
#include "mainwindow/mainwindow_support.h"
#include "mainwindow/startup.h"

namespace zvtest {
namespace {

using zv::M;

TEST_F(MainWinTest, PicturesOfTheMainWindow) {
  const QString out = qEnvironmentVariable("ZV_SHOTS_DIR");
  if (out.isEmpty()) GTEST_SKIP() << "set ZV_SHOTS_DIR to write the pictures";
  QDir().mkpath(out);

  zv::FrmStlogo::displayMilliseconds = 60000;
  {
    zv::FrmStlogo logo;
    logo.show();
    logo.grab().save(out + QStringLiteral("/logo.png"));
    logo.Timer1_Timer();
  }
  zv::FrmStlogo::displayMilliseconds = 2500;

  const QString db = tempPath(QStringLiteral("Fruit"));
  WriteDatabase(db, FruitFields(), FruitCards());
  Ini("Clue", "Status", QStringLiteral("1"));
  zv::InitScreenMetrics();
  zv::InitDefaults();
  zv::Form1* f = form();
  f->resize(1024, 700);
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  f->grab().save(out + QStringLiteral("/main-empty.png"));

  M.dbPath = db;
  ASSERT_TRUE(f->LoadAllCards());
  f->TileCards();
  M.currentCard = 1;
  f->ShowSelectBox(1);
  f->EnableDatabaseCommands();
  f->ShowCardView();
  f->grab().save(out + QStringLiteral("/main-cards.png"));

  // The cards as a pupil might have moved them about.
  for (int i = 1; i <= 12; ++i) f->box(i)->setPos(60 + (i * 149) % 820, 90 + (i * 97) % 480);
  f->ShowSelectBox(5);
  f->grab().save(out + QStringLiteral("/main-cards-moved.png"));

  QTest::mouseClick(zvtest::Child<zv::PictureButton>(f, "btnTable"), Qt::LeftButton);
  f->grab().save(out + QStringLiteral("/main-table.png"));
  EXPECT_TRUE(sp->messages.isEmpty());
}

}  // namespace
}  // namespace zvtest
