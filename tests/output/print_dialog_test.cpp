// File / "Print...": the choices offered, the printer preselected and
// remembered, and what OK and Cancel print.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "board/windowstate.h"
#include "database/module1.h"
#include "database/settings.h"
#include "output/frmprint.h"
#include "output/output.h"
#include "print_support.h"

using namespace zvtest;
using zv::FrmPrint;
using zv::M;
using zv::W;

namespace {
class PrintDialogTest : public PrintTest {
 protected:
  // Press sends a real left click, so the button's normal click handling runs.
  static void Press(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
  static QString Ini(const zv::IniKey& k) { return zv::ini::Read(k, QStringLiteral("<none>")); }
};
}  // namespace

// Screen is always offered and preselected. Card is enabled, with a preview, only when currentCard
// names an existing card. The graph and table options stay disabled in every case.
TEST_F(PrintDialogTest, OffersScreenAlwaysCardWithACardAndNeverTheTable) {
  struct Case {
    const char* name;
    int numCards, currentCard, graphMode;
    bool card;
  };
  const Case cases[] = {
      {"a selected card", 2, 2, 0, true},
      {"no cards", 0, 0, 0, false},
      {"a card number past the cards", 2, 3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Either two cards at fixed positions or no cards at all.
    MakeCards(c.numCards == 2 ? QList<QPoint>{{10, 40}, {200, 40}} : QList<QPoint>{});
    W().currentCard = c.currentCard;
    W().graphMode = c.graphMode;
    RunPrintCommand([&](PrintDialog& d) {
      EXPECT_EQ(d.form->windowTitle(), QStringLiteral("Print"));
      EXPECT_TRUE(d.Option1->isChecked());
      EXPECT_EQ(d.form->printChoice(), zv::PrintChoice::Screen);
      EXPECT_TRUE(d.Option1->isEnabled());
      EXPECT_EQ(d.Option2->isEnabled(), c.card);
      EXPECT_EQ(d.Label2->isEnabled(), c.card);
      EXPECT_EQ(!d.CardPrev->pixmap().isNull(), c.card) << "the card's picture as preview";
      EXPECT_FALSE(d.Option3->isEnabled()) << "no graph on show";
      EXPECT_FALSE(d.Label3->isEnabled());
      EXPECT_FALSE(d.Option4->isEnabled());
      EXPECT_EQ(d.Option4->text(), QStringLiteral("Print Table (Not available in this version)"));
      EXPECT_FALSE(d.ScrPrev->pixmap().isNull());
      EXPECT_FALSE(d.GrafPrev->pixmap().isNull());
      EXPECT_TRUE(d.YesBut->isDefault());
      // Cancel must leave no print job, which is checked once after all the cases.
      Press(d.NoBut);
      EXPECT_EQ(d.form->result(), zv::DialogResult::Cancel);
    });
  }
  EXPECT_TRUE(sp->printJobs.isEmpty());
}

// The cases show the order of preference. A stored device name that is installed wins. A stored
// name that is gone selects the current printer, ignoring the stored position. With no name, or an
// empty one, the position is used if it is a valid index. A position past the list, or one that is
// not a number, selects the current printer. Nothing stored, or -1, selects nothing.
TEST_F(PrintDialogTest, PreselectsTheStoredNameThenAnOldPositionThenTheCurrentPrinter) {
  struct Case {
    const char* name;
    const char* position;     // nullptr: not stored
    const char* deviceName;   // nullptr: not stored
    int selected;
  };
  // Printers A, B, C; C is the current one.
  const Case cases[] = {
      {"nothing stored", nullptr, nullptr, -1},
      {"a stored name", "0", "B", 1},
      {"a stored name no longer installed", "1", "Gone", 2},
      {"an old position", "1", nullptr, 1},
      {"an old -1", "-1", nullptr, -1},
      {"a position past the list", "7", nullptr, 2},
      {"a position that is no number", "x", nullptr, 2},
      {"an empty name falls back to the position", "0", "", 0},
  };
  sp->printers = {"A", "B", "C"};
  sp->current = "C";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a settings file, so earlier cases leave no keys behind.
    QFile::remove(zv::IniFilePath());
    if (c.position) { EXPECT_TRUE(zv::ini::Write(zv::ini::PrinterName, QString::fromLatin1(c.position))); }
    if (c.deviceName) { EXPECT_TRUE(zv::ini::Write(zv::ini::PrinterDeviceName, QString::fromLatin1(c.deviceName))); }
    RunPrintCommand([&](PrintDialog& d) {
      EXPECT_EQ(d.Printercombo->count(), 3);
      EXPECT_FALSE(d.Printercombo->isEditable());
      EXPECT_EQ(d.Printercombo->currentIndex(), c.selected);
      d.form->close();  // the close box: nothing stored
    });
    EXPECT_TRUE(sp->messages.isEmpty()) << "stale values pass without a message";
    // Closing the window leaves the stored position exactly as written.
    EXPECT_EQ(Ini(zv::ini::PrinterName), c.position ? QString::fromLatin1(c.position) : QStringLiteral("<none>"));
  }
  EXPECT_EQ(sp->current, QStringLiteral("C"));
  EXPECT_TRUE(sp->printJobs.isEmpty());
}

// OK stores both the index ("1") and the name ("B") and makes B the current printer. The default
// screen choice prints one image on a landscape page.
TEST_F(PrintDialogTest, OkStoresThePrinterBothWaysMakesItCurrentAndPrintsTheChoice) {
  sp->printers = {"A", "B", "C"};
  sp->current = "A";
  MakeCards({{10, 40}});
  W().currentCard = 1;
  RunPrintCommand([&](PrintDialog& d) {
    d.Printercombo->setCurrentIndex(1);
    Press(d.YesBut);
    EXPECT_EQ(d.form->result(), zv::DialogResult::OK);
  });
  EXPECT_EQ(Ini(zv::ini::PrinterName), QStringLiteral("1"));
  EXPECT_EQ(Ini(zv::ini::PrinterDeviceName), QStringLiteral("B"));
  EXPECT_EQ(sp->current, QStringLiteral("B"));
  ASSERT_EQ(sp->printJobs.size(), 1);
  EXPECT_EQ(PdfImageCount(LastJob()), 1) << "the screen, by default";
  QSizeF paper = PdfPageSize(LastJob());
  EXPECT_GT(paper.width(), paper.height());

  // The next time B is selected; choosing the card prints it on a portrait page.
  RunPrintCommand([&](PrintDialog& d) {
    // B is preselected this time because its stored name is installed.
    EXPECT_EQ(d.Printercombo->currentIndex(), 1);
    d.Option2->click();
    EXPECT_EQ(d.form->printChoice(), zv::PrintChoice::Card);
    QTest::keyClick(d.form, Qt::Key_Return);  // Enter presses OK
  });
  ASSERT_EQ(sp->printJobs.size(), 2);
  paper = PdfPageSize(LastJob());
  // The card choice prints on a portrait page, the reverse of the screen's landscape one.
  EXPECT_LT(paper.width(), paper.height());

  // With no printer selected OK stores -1 and no name; the printer in use stays.
  RunPrintCommand([&](PrintDialog& d) {
    // Index -1 means no printer is selected. OK then stores "-1" and an empty name, and the
    // current printer stays B.
    d.Printercombo->setCurrentIndex(-1);
    Press(d.YesBut);
  });
  EXPECT_EQ(Ini(zv::ini::PrinterName), QStringLiteral("-1"));
  EXPECT_EQ(Ini(zv::ini::PrinterDeviceName), QString());
  EXPECT_EQ(sp->current, QStringLiteral("B"));
}

TEST_F(PrintDialogTest, OkWithSettingsThatCannotBeWrittenSaysSoAndStillPrintsOnTheChosenPrinter) {
  sp->printers = {"A", "B"};
  sp->current = "A";
  // A folder at the settings file's path makes the write fail. The expected error names that path
  // in native separators. The printer still becomes B and one job still prints.
  ASSERT_TRUE(QDir().mkpath(zv::IniFilePath()));  // a folder where the settings file belongs
  RunPrintCommand([&](PrintDialog& d) {
    d.Printercombo->setCurrentIndex(1);
    Press(d.YesBut);
  });
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].title, QStringLiteral("Error"));
  EXPECT_TRUE(sp->messages[0].text.startsWith(
      QStringLiteral("The printer chosen could not be saved in Zorvane's settings.\n")));
  EXPECT_TRUE(sp->messages[0].text.contains(QDir::toNativeSeparators(zv::IniFilePath())));
  EXPECT_EQ(sp->current, QStringLiteral("B"));
  EXPECT_EQ(sp->printJobs.size(), 1);
}

TEST_F(PrintDialogTest, CancelEscAndTheCloseBoxStoreAndPrintNothing) {
  sp->printers = {"A", "B"};
  sp->current = "A";
  // Cancel, Escape and the close box are each tried after picking B. None of them may store
  // anything, change the printer or print.
  const std::function<void(PrintDialog&)> ways[] = {
      [](PrintDialog& d) { Press(d.NoBut); },
      [](PrintDialog& d) { QTest::keyClick(d.form, Qt::Key_Escape); },
      [](PrintDialog& d) { d.form->close(); },
  };
  for (const auto& way : ways) {
    RunPrintCommand([&](PrintDialog& d) {
      d.Printercombo->setCurrentIndex(1);
      way(d);
      EXPECT_FALSE(d.form->isVisible());
      EXPECT_NE(d.form->result(), zv::DialogResult::OK);
    });
  }
  // The settings file is never created, so no key was written.
  EXPECT_FALSE(QFile::exists(zv::IniFilePath()));
  EXPECT_EQ(sp->current, QStringLiteral("A"));
  EXPECT_TRUE(sp->printJobs.isEmpty());
}

TEST_F(PrintDialogTest, StartUpMakesTheStoredPrinterCurrentWhileItIsInstalled) {
  struct Case {
    const char* name;
    const char* deviceName;
    const char* current;
  };
  const Case cases[] = {
      {"installed", "B", "B"},
      {"no longer installed", "Gone", "Default"},
      {"no name stored, only a position", nullptr, "Default"},
  };
  sp->printers = {"A", "B", "Default"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroying and re-creating Form1 re-runs the start-up code that reads the settings.
    zv::Form1::destroyInstance();
    QFile::remove(zv::IniFilePath());
    // Position "0" is stored in every case. Without an installed device name it does not select A,
    // and the system default stays current.
    EXPECT_TRUE(zv::ini::Write(zv::ini::PrinterName, QStringLiteral("0")));
    if (c.deviceName) { EXPECT_TRUE(zv::ini::Write(zv::ini::PrinterDeviceName, QString::fromLatin1(c.deviceName))); }
    sp->current = QStringLiteral("Default");  // the system's default
    zv::Form1::instance();
    EXPECT_EQ(sp->current, QString::fromLatin1(c.current));
  }
}
