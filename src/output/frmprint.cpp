/*
 * Builds the print dialog, runs it and starts the print it returns. The constructor lays out the
 * style options with their explanations and previews, the printer list and OK/Cancel, then calls
 * Form_Load. Form_Load checks "Print Screen", offers "Print Card" only when the current card
 * exists, and fills the printer list. The option slots keep printChoice_ in step with the radio
 * buttons, and ask returns it only when the dialog closed with OK, which also stores the chosen
 * printer by position and name and makes it current. PrintCommand makes a new dialog for every
 * print, offers the graph only when one can be printed, and calls the print for the choice.
 */
#include "output/frmprint.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "board/cardboard.h"
#include "board/windowstate.h"
#include "controls/showerror.h"
#include "database/module1.h"
#include "database/settings.h"
#include "output/output.h"
#include "output/screenprint.h"
#include "platform/platform.h"

namespace zv {

namespace {
// A card number counts only from 1 to the number of cards, and below kCardSlots; 0, or a number
// past the last card, fails.
bool HasCard(int card) { return card >= 1 && card <= M.numCards() && card < kCardSlots; }

// The wrapping explanation under an option, anchored top-left, placed in the group box's own
// coordinates.
QLabel* Explanation(const QString& text, const QRect& place, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setGeometry(place);
  return l;
}

// A framed, centred box for an option's picture; the one for "Print Card" stays empty until
// Form_Load puts the card's picture in it.
QLabel* Preview(const QRect& place, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setGeometry(place);
  l->setAlignment(Qt::AlignCenter);
  l->setFrameShape(QFrame::Box);
  return l;
}
}  // namespace

FrmPrint::FrmPrint(QWidget* parent) : ZDialog(parent) {
  setWindowTitle(QStringLiteral("Print"));
  setFixedSize(480, 426);

  logo = new QLabel(this);
  logo->setGeometry(16, 10, 48, 48);
  logo->setPixmap(QIcon(QStringLiteral(":/printing/printer.svg")).pixmap(48, 48));
  lblPrint = new QLabel(QStringLiteral("Print"), this);
  lblPrint->setGeometry(76, 16, 300, 36);
  QFont big(QStringLiteral("Arial"), 16);
  big.setBold(true);
  lblPrint->setFont(big);

  styleFrame = new QGroupBox(QStringLiteral("Style"), this);
  styleFrame->setGeometry(16, 66, 448, 250);
  // The three previews share one column, 62 pixels apart, so each sits level with its option: 20,
  // 82 and 144 from the group box's top.
  const QRect previewPlace(356, 20, 80, 54);
  Option1 = new QRadioButton(QStringLiteral("Print Screen"), styleFrame);
  Option1->setGeometry(12, 22, 330, 22);
  Label1 = Explanation(QStringLiteral("This option allows you to print the cards as they are on the screen"),
                       QRect(32, 44, 310, 32), styleFrame);
  ScrPrev = Preview(previewPlace, styleFrame);
  ScrPrev->setPixmap(QIcon(QStringLiteral(":/printing/screen_preview.svg")).pixmap(72, 48));

  Option2 = new QRadioButton(QStringLiteral("Print Card"), styleFrame);
  Option2->setGeometry(12, 84, 330, 22);
  Label2 = Explanation(QStringLiteral("This option allows you to print a selected card"),
                       QRect(32, 106, 310, 32), styleFrame);
  CardPrev = Preview(previewPlace.translated(0, 62), styleFrame);

  Option3 = new QRadioButton(QStringLiteral("Print Graph"), styleFrame);
  Option3->setGeometry(12, 146, 330, 22);
  Label3 = Explanation(QStringLiteral("This option allows you to print a selected Graph"),
                       QRect(32, 168, 310, 32), styleFrame);
  GrafPrev = Preview(previewPlace.translated(0, 124), styleFrame);
  GrafPrev->setPixmap(QIcon(QStringLiteral(":/printing/graph_preview.svg")).pixmap(72, 48));

  // Disabled here and never enabled in this file, so it cannot be chosen and has no slot.
  Option4 = new QRadioButton(QStringLiteral("Print Table (Not available in this version)"), styleFrame);
  Option4->setGeometry(12, 212, 424, 22);
  Option4->setEnabled(false);

  printerLabel = new QLabel(QStringLiteral("Printer:"), this);
  printerLabel->setGeometry(16, 330, 70, 26);
  Printercombo = new QComboBox(this);
  Printercombo->setEditable(false);
  Printercombo->setGeometry(88, 330, 376, 26);

  YesBut = new QPushButton(QStringLiteral("OK"), this);
  YesBut->setGeometry(120, 370, 100, 44);
  NoBut = new QPushButton(QStringLiteral("Cancel"), this);
  NoBut->setGeometry(260, 370, 100, 44);
  setOkCancel(YesBut, NoBut);

  // Only the three usable options report clicks; their slots set printChoice_, which ask hands
  // back after OK.
  connect(Option1, &QRadioButton::clicked, this, &FrmPrint::Option1_Click);
  connect(Option2, &QRadioButton::clicked, this, &FrmPrint::Option2_Click);
  connect(Option3, &QRadioButton::clicked, this, &FrmPrint::Option3_Click);
  // The object names let each widget be found by name, as the tests that drive the dialog need.
  const std::pair<QWidget*, const char*> names[] = {
      {logo, "logo"},       {lblPrint, "lblPrint"},         {styleFrame, "styleFrame"}, {Option1, "Option1"},
      {Option2, "Option2"}, {Option3, "Option3"},           {Option4, "Option4"},       {Label1, "Label1"},
      {Label2, "Label2"},   {Label3, "Label3"},             {ScrPrev, "ScrPrev"},       {CardPrev, "CardPrev"},
      {GrafPrev, "GrafPrev"}, {printerLabel, "printerLabel"}, {Printercombo, "Printercombo"},
      {YesBut, "YesBut"},   {NoBut, "NoBut"}};
  for (const auto& [w, name] : names) w->setObjectName(QString::fromLatin1(name));
  // Form_Load runs only from the constructor; since PrintCommand makes a new dialog for every
  // print, each showing starts from "Print Screen" and the stored printer.
  Form_Load();
}

FrmPrint::~FrmPrint() = default;

void FrmPrint::Form_Load() {
  Option1->setChecked(true);
  // The checked button and printChoice_ are set together: setChecked does not emit clicked, so
  // Option1_Click would not set it.
  printChoice_ = PrintChoice::Screen;
  // The selected card's picture; with no card there is nothing to print.
  const bool card = HasCard(W().currentCard);
  // The picture is scaled to the box less 4 pixels each way (80×54 gives 76×50) so the frame stays
  // clear; with no board or an empty picture the box stays empty, yet "Print Card" is still
  // offered.
  if (card) {
    if (const CardBoard* board = CardBoard::existing()) {
      const QImage pic = board->picture(W().currentCard);
      if (!pic.isNull())
        CardPrev->setPixmap(QPixmap::fromImage(pic.scaled(CardPrev->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation)));
    }
  }
  Option2->setEnabled(card);
  Label2->setEnabled(card);
  LoadPrinters();
}

void FrmPrint::LoadPrinters() {
  Printercombo->clear();
  const QStringList names = platform().printerNames();
  Printercombo->addItems(names);
  // The fallback is the current printer's position, or -1 when it is not listed. With A, B, C and
  // B current: 1; a stored name C gives 2; a stored name D keeps 1; with no name stored, a
  // position of 5 keeps 1 and -1 gives -1.
  int index = names.lastIndexOf(platform().currentPrinter());
  const QString storedName = ini::Read(ini::PrinterDeviceName);
  if (!storedName.isEmpty()) {
    // A name no longer installed leaves the current printer selected.
    if (names.contains(storedName)) index = int(names.indexOf(storedName));
  } else {
    // Older settings hold only the list position: -1 selects nothing; a value
    // that is not a position in the list leaves the current printer selected.
    bool ok = false;
    const int position = ini::Read(ini::PrinterName).trimmed().toInt(&ok);
    if (ok && position >= -1 && position < names.size()) index = position;
  }
  // An index of -1 leaves the list with no printer selected.
  Printercombo->setCurrentIndex(index);
}

void FrmPrint::setGraphOffered(bool offered) {
  Option3->setEnabled(offered);
  Label3->setEnabled(offered);
}

// The choice is read only after the modal run ended with OK; it is whatever option was last
// clicked.
std::optional<PrintChoice> FrmPrint::ask() {
  if (ModalDialog() != DialogResult::OK) return std::nullopt;
  return printChoice_;
}

void FrmPrint::Option1_Click() { printChoice_ = PrintChoice::Screen; }
void FrmPrint::Option2_Click() { printChoice_ = PrintChoice::Card; }
void FrmPrint::Option3_Click() { printChoice_ = PrintChoice::Graph; }

// Both are written in one call: the position, which LoadPrinters reads only when no name is
// stored, and the name, empty when nothing is selected.
void FrmPrint::YesBut_Click() {
  result_ = DialogResult::OK;
  const int index = Printercombo->currentIndex();
  const QString name = index >= 0 ? Printercombo->itemText(index) : QString();
  const Result stored = ini::WriteAll({{&ini::PrinterName, QString::number(index)}, {&ini::PrinterDeviceName, name}});
  // The printer becomes current only if it is still installed when OK is pressed; a failure to
  // store is reported, but result_ is already OK and the dialog closes all the same.
  if (index >= 0 && platform().printerNames().contains(name)) platform().setCurrentPrinter(name);
  if (!stored)
    ShowIfFailed(Result::Failed(
        QStringLiteral("The printer chosen could not be saved in Zorvane's settings.\n%1").arg(stored.message)));
  close();
}

void FrmPrint::NoBut_Click() {
  result_ = DialogResult::Cancel;
  close();
}

void FrmPrint::keyPressEvent(QKeyEvent* e) {
  // Esc closes the dialog as its close box does: nothing is stored or printed.
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  ZDialog::keyPressEvent(e);
}

std::optional<PrintPageSetup> PrintCommand() {
  // The unique_ptr deletes the dialog when the command returns, whatever was chosen.
  const std::unique_ptr<FrmPrint> dialog(new FrmPrint(CardBoard::mainWindow()));
  // "Print Graph" is offered only when graphMode is 1 and GraphPrintable agrees; otherwise it
  // shows disabled.
  dialog->setGraphOffered(W().graphMode == 1 && GraphPrintable());
  const std::optional<PrintChoice> choice = dialog->ask();
  if (!choice) return std::nullopt;
  switch (*choice) {
    case PrintChoice::Screen:
      return PrintCardScreen();
    case PrintChoice::Card:
      // The current card, the same one whose presence Form_Load checked before offering this
      // option.
      return PrintCards(W().currentCard);
    case PrintChoice::Graph:
      return PrintGraph();
  }
  // Reached only by a value outside the three choices; nothing is printed.
  return std::nullopt;
}

// Unlike LoadPrinters, a stored list position alone is ignored here: with no name stored, the
// system's default stays current.
void SelectStartupPrinter() {
  const QString name = ini::Read(ini::PrinterDeviceName);
  if (name.isEmpty()) return;
  if (platform().printerNames().contains(name)) platform().setCurrentPrinter(name);
}

}  // namespace zv
