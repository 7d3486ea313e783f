#pragma once
// The entry points the command dispatcher calls, one place for all of them.
// Each defaults to its subsystem's function; tests put recorders in their place.
#include <functional>

namespace zv {

struct MenuEntryPoints {
  std::function<void()> HidePullDown;
  std::function<void()> DeleteAnswersFile;
  std::function<void()> StartNewDatabase;
  std::function<void()> OpenDatabase;
  std::function<void()> PrintCommand;
  std::function<void()> AddCard;
  std::function<void()> DesignCards;
  std::function<void()> ArrangeCards;
  std::function<void()> FindCards;
  std::function<void()> SortCommand;
  std::function<void()> GroupCommand;
  std::function<void()> MakeGraph;
  std::function<void()> ShowReportForm;
  std::function<void()> ShowStatistics;
  std::function<void()> ShowHelp;
};

// The table in use.
MenuEntryPoints& menuEntryPoints();
// The table with every subsystem's own entry point.
MenuEntryPoints DefaultMenuEntryPoints();
// Calls one entry point of the table in use, when it has one.
void CallEntryPoint(std::function<void()> MenuEntryPoints::*entry);

}  // namespace zv
