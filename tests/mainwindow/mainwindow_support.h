/*
 * Declares MainWinTest, the base fixture for main-window tests: each case reaches the main window
 * through Form1::instance(), and TearDown destroys that instance before the base teardown, so the
 * next case builds a new window. Ini writes one setting into the settings file and fails the case
 * if the write fails. CardsFolder writes a small database of green-picture cards to a temp folder
 * and returns its path.
 */
#pragma once
#include <QDir>

#include "database/module1.h"
#include "database/settings.h"
#include "mainwindow/form1.h"
#include "mainwindow/sample_db.h"
#include "support/card_images.h"
#include "support/test_support.h"

namespace zvtest {

// A fresh main window for every case.
class MainWinTest : public ZvTest {
 protected:
  void SetUp() override {
    ZvTest::SetUp();
  }
  void TearDown() override {
    zv::Form1::destroyInstance();
    ZvTest::TearDown();
  }
  zv::Form1* form() { return zv::Form1::instance(); }
  void Ini(const char* section, const char* key, const QString& value) {
    EXPECT_TRUE(zv::WriteIni(zv::IniFilePath(), QString::fromLatin1(section), QString::fromLatin1(key), value));
  }
  // A folder of cards named CARDxxxx with the given positions, one field each.
  QString CardsFolder(const QString& name, const QStringList& positions) {
    QList<SampleCard> cards;
    // Card i gets the name CARD000i (zero-padded to four digits), the i-th given position string
    // and the single value "Card i", so a list of three positions yields CARD0001..CARD0003.
    for (int i = 0; i < positions.size(); ++i)
      cards.append({QStringLiteral("CARD%1").arg(i + 1, 4, 10, QLatin1Char('0')), positions[i],
                    {QStringLiteral("Card %1").arg(i + 1)}, PlainPicture(Qt::green)});
    const QString path = tempPath(name);
    WriteDatabase(path, {QStringLiteral("Name"), QStringLiteral("Colour")}, cards);
    return path;
  }
};

}  // namespace zvtest
