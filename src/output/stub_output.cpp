// Placeholders until statistics, reports and printing are built.
#include "database/module1.h"
#include "output/output.h"
namespace zv {
void PrintCommand() {}
void ShowReportForm() {}
void ShowStatistics() {}
}  // namespace zv
