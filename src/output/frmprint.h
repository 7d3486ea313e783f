#pragma once
// The print dialog "Print": what to print (the card screen, the selected card,
// the graph on show) and on which printer. Made afresh for every "Print..." and
// deleted when it closes.
#include <optional>

#include "controls/firstuse.h"
#include "controls/okcancel.h"
#include "output/screenprint.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zv {

// What the dialog prints: "Print Screen", "Print Card" or "Print Graph".
enum class PrintChoice { Screen, Card, Graph };

class FrmPrint : public ZDialog, public FirstUse<FrmPrint> {
  Q_OBJECT
 public:
  explicit FrmPrint(QWidget* parent = nullptr);
  ~FrmPrint() override;
  // FirstUse: existing() is the dialog while it exists (tests drive it from
  // inside its modal loop).

  // Fills Printercombo with the installed printers and preselects one: the
  // stored printer name when it is installed, else (with no name stored) the
  // stored list position, else the current printer.
  void LoadPrinters();
  // Offers "Print Graph" (with its explanation) or shows it disabled.
  void setGraphOffered(bool offered);
  // Shows the dialog modally: the print chosen at OK (the printer chosen is then
  // stored and current), nothing when it was cancelled, escaped or closed.
  std::optional<PrintChoice> ask();
  // The print chosen now ("Print Screen" when the dialog opens).
  PrintChoice printChoice() const { return printChoice_; }

 public slots:
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void YesBut_Click() override;
  void NoBut_Click() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Form_Load();

  QLabel* logo = nullptr;
  QLabel* lblPrint = nullptr;
  QGroupBox* styleFrame = nullptr;
  QRadioButton* Option1 = nullptr;  // "Print Screen"
  QRadioButton* Option2 = nullptr;  // "Print Card"
  QRadioButton* Option3 = nullptr;  // "Print Graph"
  QRadioButton* Option4 = nullptr;  // "Print Table (Not available in this version)"
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* ScrPrev = nullptr;
  QLabel* CardPrev = nullptr;
  QLabel* GrafPrev = nullptr;
  QLabel* printerLabel = nullptr;
  QComboBox* Printercombo = nullptr;
  QPushButton* YesBut = nullptr;
  QPushButton* NoBut = nullptr;
  PrintChoice printChoice_ = PrintChoice::Screen;
};

// File / "Print...": the dialog, then the chosen print on the chosen printer.
// (Declared for the dispatcher in output/output.h.)

// Start-up: the printer stored by name becomes the current one when it is
// still installed; otherwise the system's default stays current.
void SelectStartupPrinter();

// The graph on show, for "Print Graph": whether there is one, and its print
// (the chart drawn onto the page in its own proportion; its picture is left on
// the clipboard). Returns the page set-up of the print.
bool GraphPrintable();
PrintPageSetup PrintGraph();

}  // namespace zv
