// The menu table and the entry points of its commands.
#include "mainwindow/commands.h"

#include <algorithm>
#include <array>
#include <exception>

#include "board/windowstate.h"
#include "controls/showerror.h"
#include "controls/teacherlock.h"
#include "database/module1.h"
#include "mainwindow/dispatcher.h"
#include "mainwindow/form1.h"
#include "output/output.h"
#include "platform/platform.h"

namespace zv {

namespace {

constexpr int kMaxGraphCards = 40;

void Call(std::function<void()> MenuEntryPoints::*entry) { CallEntryPoint(entry); }

using E = MenuEntryPoints;

// The graph flag goes to 0, then the entry point runs.
void GraphOffThen(std::function<void()> MenuEntryPoints::*entry) {
  W().graphMode = 0;
  Call(entry);
}

// Adding, deleting and designing cards: the graph flag goes to 0, then the
// command runs unless the teacher has locked the database.
void GraphOffUnlessLocked(const std::function<void()>& command) {
  W().graphMode = 0;
  if (!RefusedByTeacherLock()) command();
}

// Sort and group: afterwards the background colour is set from the setting.
void ArrangeThenColour(Form1& f, std::function<void()> MenuEntryPoints::*entry) {
  GraphOffThen(entry);
  f.SetBackColourFromBCol();
}

// Reports and statistics need a card: with none their notice is shown instead.
void WithCards(void (*noCardsNotice)(), std::function<void()> MenuEntryPoints::*entry) {
  W().graphMode = 0;
  if (M.numCards() <= 0)
    noCardsNotice();
  else
    Call(entry);
}

constexpr std::array<Command, kCommandCount> kCommands{{
    // id, caption, icon, column, row, keeps the arranged screen, entry point
    {CommandId::New, "New", 0, 0, 0, false,
     [](Form1& f) {
       f.UpdateTitle();
       Call(&E::DeleteAnswersFile);
       W().graphMode = 0;
       f.ClearDatabase();
       Call(&E::StartNewDatabase);
     }},
    {CommandId::Open, "Open...", 1, 0, 1, false,
     [](Form1&) {
       Call(&E::DeleteAnswersFile);
       W().graphMode = 0;
       Call(&E::OpenDatabase);
     }},
    // Printing keeps the arranged screen with its labels and titles.
    {CommandId::Print, "Print...", 2, 0, 2, true, [](Form1&) { Call(&E::PrintCommand); }},
    {CommandId::Exit, "Exit", 3, 0, 3, false,
     [](Form1& f) {
       W().graphMode = 0;
       Call(&E::DeleteAnswersFile);
       f.close();
     }},

    {CommandId::AddCard, "Add Card...", 6, 1, 0, false,
     [](Form1&) { GraphOffUnlessLocked([] { Call(&E::AddCard); }); }},
    {CommandId::DeleteCard, "Delete Card", 7, 1, 1, false,
     [](Form1& f) { GraphOffUnlessLocked([&f] { f.ShowDeleteBin(); }); }},
    {CommandId::DesignCards, "Design Cards...", 8, 1, 2, false,
     [](Form1&) { GraphOffUnlessLocked([] { Call(&E::DesignCards); }); }},
    {CommandId::ArrangeCards, "Arrange Cards...", 9, 1, 3, false, [](Form1&) { GraphOffThen(&E::ArrangeCards); }},
    {CommandId::Find, "Find...", 10, 1, 4, false, [](Form1&) { GraphOffThen(&E::FindCards); }},

    {CommandId::Sort, "Sort...", 12, 2, 0, false,
     [](Form1& f) { ArrangeThenColour(f, &E::SortCommand); }},
    {CommandId::Group, "Group...", 13, 2, 1, false,
     [](Form1& f) { ArrangeThenColour(f, &E::GroupCommand); }},
    // The flag is set also when the notice is shown instead of the graph.
    {CommandId::MakeGraph, "Make Graph...", 14, 2, 2, false,
     [](Form1&) {
       W().graphMode = 1;
       if (M.numCards() > kMaxGraphCards)
         MsgTooManyCardsForGraph();
       else
         Call(&E::MakeGraph);
     }},
    {CommandId::Report, "Report...", 15, 2, 3, false,
     [](Form1&) { WithCards(MsgNoCardsReports, &E::ShowReportForm); }},
    {CommandId::Statistics, "Statistics...", 16, 2, 4, false,
     [](Form1&) { WithCards(MsgNoCardsStatistics, &E::ShowStatistics); }},

    {CommandId::Help, "Help", 18, 3, 0, false, [](Form1&) { GraphOffThen(&E::ShowHelp); }},

    {CommandId::DataMap, "Data Map...", -1, kNoPlace, 0, false,
     [](Form1&) {
       W().graphMode = 0;
       platform().beep();
       platform().messageBox(
           QStringLiteral("This feature is currently not available. It will be in the final release."),
           QStringLiteral("Information"), MsgIcon::Information, MsgButtons::Ok);
     }},
    {CommandId::Save, "Save", -1, kNoPlace, 0, false, nullptr},
    {CommandId::SaveAs, "Save As...", -1, kNoPlace, 0, false, nullptr},
    {CommandId::Undo, "Undo", -1, kNoPlace, 0, false, nullptr},
    {CommandId::Cut, "Cut", -1, kNoPlace, 0, false, nullptr},
    {CommandId::Copy, "Copy", -1, kNoPlace, 0, false, nullptr},
    {CommandId::Paste, "Paste", -1, kNoPlace, 0, false, nullptr},
    {CommandId::SelectAll, "Select All", -1, kNoPlace, 0, false, nullptr},
}};

// The table lists every id once, in id order; places and icons fit the bar.
constexpr bool TableIsSound() {
  for (int i = 0; i < kCommandCount; ++i) {
    const Command& c = kCommands[i];
    if (int(c.id) != i) return false;
    if (c.icon >= 6 * kMenuColumns) return false;
    if (c.column == kNoPlace) continue;
    if (c.column < 0 || c.column >= kMenuColumns || c.row < 0 || c.row >= kPanelRows) return false;
    for (int j = 0; j < i; ++j)
      if (kCommands[j].column == c.column && kCommands[j].row == c.row) return false;
  }
  return true;
}
static_assert(TableIsSound(), "the menu table must list each id once, in order, at a free place");

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command& CommandOf(CommandId id) { return kCommands[std::size_t(id)]; }

const Command* CommandAt(int column, int row) {
  if (column == kNoPlace) return nullptr;
  for (const Command& c : kCommands)
    if (c.column == column && c.row == row) return &c;
  return nullptr;
}

QString menuText(int column, int row) {
  const Command* c = CommandAt(column, row);
  return c ? QString::fromLatin1(c->caption) : QString();
}

int menuLast(int column) {
  int last = 0;
  if (column == kNoPlace) return last;
  for (const Command& c : kCommands)
    if (c.column == column) last = std::max(last, c.row);
  return last;
}

void RunCommand(Form1& form, CommandId id) {
  const Command& c = CommandOf(id);
  if (!c.run) return;
  // A failure an entry point lets through is shown by the common handler and
  // the program goes on.
  try {
    c.run(form);
  } catch (const std::exception& e) {
    const QString what = QString::fromLocal8Bit(e.what());
    ShowIfFailed(Result::Failed(what.isEmpty() ? QStringLiteral("An unexpected error stopped this command.") : what));
  } catch (...) {
    ShowIfFailed(Result::Failed(QStringLiteral("An unexpected error stopped this command.")));
  }
}

}  // namespace zv
