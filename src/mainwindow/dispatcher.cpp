// The command dispatcher of the drawn menu bar, and the clearing of the
// overlays an arrangement leaves on the card view.
#include "mainwindow/dispatcher.h"

#include <QLabel>

#include <exception>

#include "arranging/arranging.h"
#include "database/dbfiles.h"
#include "database/textutil.h"
#include "editing/editing.h"
#include "mainwindow/form1.h"
#include "mainwindow/overlaylayer.h"
#include "mainwindow/menuparts.h"
#include "output/output.h"
#include "platform/platform.h"
#include "teacher/teacher.h"

namespace zv {

namespace {
constexpr int kMaxGraphCards = 40;

void RunGuarded(const std::function<void()>& f) {
  if (f) f();
}
}  // namespace

MenuEntryPoints DefaultMenuEntryPoints() {
  MenuEntryPoints e;
  e.HidePullDown = [] {
    if (Form1* f = Form1::existing()) f->HidePullDown();
  };
  e.DeleteAnswersFile = [] { zv::DeleteAnswersFile(); };
  e.StartNewDatabase = [] {
    if (Form1* f = Form1::existing()) f->StartNewDatabase();
  };
  e.OpenDatabase = [] {
    if (Form1* f = Form1::existing()) f->OpenDatabase();
  };
  e.PrintCommand = [] { zv::PrintCommand(); };
  e.AddCard = [] { zv::AddCard(); };
  e.DesignCards = [] { zv::DesignCards(); };
  e.ArrangeCards = [] { zv::ArrangeCards(); };
  e.FindCards = [] { zv::FindCards(); };
  e.SortCommand = [] { zv::SortCommand(); };
  e.GroupCommand = [] { zv::GroupCommand(); };
  e.MakeGraph = [] { zv::MakeGraph(); };
  e.ShowReportForm = [] { zv::ShowReportForm(); };
  e.ShowStatistics = [] { zv::ShowStatistics(); };
  e.ShowHelp = [] { zv::ShowHelp(); };
  return e;
}

MenuEntryPoints& menuEntryPoints() {
  static MenuEntryPoints table = DefaultMenuEntryPoints();
  return table;
}

void Form1::DoMenuCommand(int row) {
  if (M.arrangementRunning) return;
  if (M.openMenu < 0 || M.openMenu >= kMenuColumns || row < 0 || row >= kMenuRows) return;
  MenuEntryPoints& ep = menuEntryPoints();

  SetAutoRefresh(QStringLiteral("OFF"));
  RunGuarded(ep.HidePullDown);
  const QString text = M.menuText[M.openMenu][row];
  if (text != QLatin1String("Print...")) ClearOverlays();
  // A greyed row (its icon or strip was clicked) is refused; the panel stays open.
  if (row >= int(menuCaption.size()) || !menuCaption[row]->isEnabled()) return;
  CloseMenu();

  // A failure an entry point lets through is shown by the common handler and
  // the program goes on.
  try {
    if (text == QLatin1String("New")) {
      UpdateTitle();
      RunGuarded(ep.DeleteAnswersFile);
      M.graphMode = 0;
      ClearDatabase();
      RunGuarded(ep.StartNewDatabase);
    } else if (text == QLatin1String("Open...")) {
      RunGuarded(ep.DeleteAnswersFile);
      M.graphMode = 0;
      RunGuarded(ep.OpenDatabase);
    } else if (text == QLatin1String("Print...")) {
      RunGuarded(ep.PrintCommand);
    } else if (text == QLatin1String("Exit")) {
      M.graphMode = 0;
      RunGuarded(ep.DeleteAnswersFile);
      close();
    } else if (text == QLatin1String("Add Card...")) {
      M.graphMode = 0;
      RunGuarded(ep.AddCard);
    } else if (text == QLatin1String("Delete Card")) {
      M.graphMode = 0;
      ShowDeleteBin();
    } else if (text == QLatin1String("Design Cards...")) {
      M.graphMode = 0;
      RunGuarded(ep.DesignCards);
    } else if (text == QLatin1String("Arrange Cards...")) {
      M.graphMode = 0;
      RunGuarded(ep.ArrangeCards);
    } else if (text == QLatin1String("Find...")) {
      M.graphMode = 0;
      RunGuarded(ep.FindCards);
    } else if (text == QLatin1String("Sort...") || text == QLatin1String("Group...")) {
      M.graphMode = 0;
      RunGuarded(text == QLatin1String("Sort...") ? ep.SortCommand : ep.GroupCommand);
      SetBackColourFromBColReported();
    } else if (text == QLatin1String("Make Graph...")) {
      M.graphMode = 1;
      if (M.numCards > kMaxGraphCards)
        MsgTooManyCardsForGraph();
      else
        RunGuarded(ep.MakeGraph);
    } else if (text == QLatin1String("Report...")) {
      M.graphMode = 0;
      if (M.numCards <= 0)
        MsgNoCardsReports();
      else
        RunGuarded(ep.ShowReportForm);
    } else if (text == QLatin1String("Statistics...")) {
      M.graphMode = 0;
      if (M.numCards <= 0)
        MsgNoCardsStatistics();
      else
        RunGuarded(ep.ShowStatistics);
    } else if (text == QLatin1String("Help")) {
      M.graphMode = 0;
      RunGuarded(ep.ShowHelp);
    } else if (text == QLatin1String("Data Map...")) {
      M.graphMode = 0;
      platform().beep();
      platform().messageBox(
          QStringLiteral("This feature is currently not available. It will be in the final release."),
          QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
    }
    // "Save", "Save As...", "Undo", "Cut", "Copy", "Paste", "Select All" and
    // any other text: nothing.
  } catch (const std::exception& e) {
    ReportError(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ReportError(QStringLiteral("An unexpected error stopped this command."));
  }
}

bool Form1::SetBackColourFromBCol(QString* error) {
  qint64 number = 0;
  if (!ParseColourNumber(BCol, &number)) {
    if (error) *error = QStringLiteral("The background colour setting \"%1\" is not a colour number.").arg(BCol);
    return false;
  }
  ApplyBackgroundColour(BCol);
  return true;
}

void Form1::SetBackColourFromBColReported() {
  QString error;
  if (SetBackColourFromBCol(&error)) return;
  if (reportedBCol_ && *reportedBCol_ == BCol) return;
  reportedBCol_ = BCol;
  ReportError(error);
}

void Form1::ClearOverlays() {
  overlays_->clear(M.numGroups);
  // A background setting that is not a colour number is reported; the
  // overlays are hidden all the same.
  SetBackColourFromBColReported();
}

}  // namespace zv
