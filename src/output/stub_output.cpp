// Placeholders until graphs, statistics, reports and printing are built.
#include "output/output.h"
namespace zv {
void PrintCommand() {}
void ShowReportForm() {}
void ShowStatistics() {}
void MakeGraph() {}
}  // namespace zv
