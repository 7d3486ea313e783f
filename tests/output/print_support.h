#pragma once
// Printed pages read back: poppler's tools on the PDF files the scripted
// printer writes, and a main window with cards to print.
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "arranging/glide.h"
#include "mainwindow/form1.h"
#include "output/screenprint.h"
#include "support/test_support.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zv {
class FrmPrint;
}

namespace zvtest {

// Runs a poppler tool and returns its output; the test fails with the reason
// when it cannot run.
QString Poppler(const QString& tool, const QStringList& args);

struct PdfWord {
  QString text;
  QRectF box;  // points from the page's top-left corner
};
QList<PdfWord> PdfWords(const QString& pdf);
QStringList PdfTexts(const QString& pdf);
int PdfPages(const QString& pdf);
QSizeF PdfPageSize(const QString& pdf);  // points
int PdfImageCount(const QString& pdf);
// The page rendered in grey at `dpi`, and the box of its marks (pixels darker
// than light grey); an empty box for a blank page.
QImage PdfRender(const QString& pdf, int dpi);
QRect InkBox(const QImage& page);

// Twips from the printable area's corner to points from the page's corner on
// the scripted printer's page (10 mm margins).
inline double PageX(double twips) { return twips / 20.0 + 28.35; }

// A glide clock on which every glide ends at its first frame.
class InstantGlideClock : public zv::GlideClock {
 public:
  double seconds() override { return t; }
  void waitFrame() override { t += 100; }
  void waitPaused() override { t += 100; }
  double t = 0;
};

// The print dialog and its widgets, reached by their names.
struct PrintDialog {
  explicit PrintDialog(zv::FrmPrint* dialog);
  zv::FrmPrint* form;
  QRadioButton* Option1;
  QRadioButton* Option2;
  QRadioButton* Option3;
  QRadioButton* Option4;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* ScrPrev;
  QLabel* CardPrev;
  QLabel* GrafPrev;
  QComboBox* Printercombo;
  QPushButton* YesBut;
  QPushButton* NoBut;
};

// A main window of a given size with a scripted printer writing PDF files.
class PrintTest : public ZvTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Cards 1..n, each 80 x 60 with a mid-grey picture, placed at `places`.
  void MakeCards(const QList<QPoint>& places);
  // Runs "Print..." and, inside its modal dialog, `inside` (which closes it;
  // the close box closes it when `inside` leaves it open). Returns what the
  // command returned: the page set-up of its print, if it printed.
  std::optional<zv::PrintPageSetup> RunPrintCommand(const std::function<void(PrintDialog&)>& inside);
  // The last job's file (the test fails when there is none).
  QString LastJob() const;
  zv::Form1* form = nullptr;
  InstantGlideClock clock;
};

}  // namespace zvtest
