// The command dispatcher of the drawn menu bar, and the clearing of the
// overlays an arrangement leaves on the card view.
#include "mainwindow/dispatcher.h"

#include <QLabel>

#include "arranging/arranging.h"
#include "board/overlaylayer.h"
#include "board/windowstate.h"
#include "database/dbfiles.h"
#include "database/settings.h"
#include "database/teachersettings.h"
#include "database/textutil.h"
#include "editing/editing.h"
#include "mainwindow/commands.h"
#include "mainwindow/form1.h"
#include "mainwindow/menuparts.h"
#include "output/output.h"
#include "platform/platform.h"
#include "teacher/teacher.h"

namespace zv {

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

void CallEntryPoint(std::function<void()> MenuEntryPoints::*entry) {
  const std::function<void()>& f = menuEntryPoints().*entry;
  if (f) f();
}

void Form1::DoMenuCommand(int row) {
  if (W().arrangementRunning) return;
  if (W().openMenu < 0 || W().openMenu >= kMenuColumns || row < 0 || row >= kMenuRows) return;

  SetAutoRefresh(QStringLiteral("OFF"));
  CallEntryPoint(&MenuEntryPoints::HidePullDown);
  const Command* command = CommandAt(W().openMenu, row);
  if (!command || !command->keepsOverlays) ClearOverlays();
  // A greyed row (its icon or strip was clicked) is refused; the panel stays open.
  if (row >= int(menuCaption.size()) || !menuCaption[row]->isEnabled()) return;
  CloseMenu();
  if (command) RunCommand(*this, command->id);
}

void Form1::SetBackColourFromBCol() {
  // A setting that is no colour number (one written by hand) gives the
  // default colour, without a word: the teacher options show it as it stands.
  qint64 number = 0;
  const QString& BCol = teacherSettings().BCol();
  ApplyBackgroundColour(ParseColourNumber(BCol, &number) ? BCol
                                                          : QString::fromLatin1(ini::BackgroundColour.defaultValue));
}

void Form1::ClearOverlays() {
  overlays_->clear(W().numGroups);
  SetBackColourFromBCol();
}

}  // namespace zv
