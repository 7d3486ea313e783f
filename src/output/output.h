#pragma once
// Entry points of data output that the dispatcher calls, and its notices.
#include <optional>

#include "output/screenprint.h"

namespace zv {
// "Print...": the page set-up of the print made, nothing when the dialog was cancelled.
std::optional<PrintPageSetup> PrintCommand();
void ShowReportForm();   // "Report..."
void ShowStatistics();   // "Statistics..."
void MakeGraph();        // "Make Graph..."
void MsgNoCardsReports();
void MsgNoCardsGraphs();
void MsgNoCardsStatistics();
void MsgTooManyCardsForGraph();
// True only while a graph drawn whole is on show: graphMode 1 and the chart
// visible after a complete drawing.
bool GraphOnShow();
// "Copy Graph": the graph on show to the clipboard, with a notice.
void CopyGraph();
// An open report window takes the teacher's locks from the settings file again.
void ReapplyReportSettings();
}  // namespace zv
