// The notices that refuse a data output command that cannot run now. Each
// beeps, then shows its title and text in the main window's notice control.
#include "controls/custommsgbox.h"
#include "output/output.h"

namespace zv {

namespace {
void ShowGuardNotice(const char* title, const char* text) {
  CustomMsgBox(QString::fromLatin1(title), QString::fromLatin1(text));
}
}  // namespace

void MsgNoCardsReports() {
  ShowGuardNotice("Making Reports",
                  "Sorry! You need to add a card or enter values before you can make Reports.");
}

void MsgNoCardsGraphs() {
  ShowGuardNotice("Making Graphs",
                  "Sorry! You need to add a card or enter values before you can make Graphs.");
}

void MsgNoCardsStatistics() {
  ShowGuardNotice("Making Statistics",
                  "Sorry! You need to add a card or enter values before you can make Statistics.");
}

void MsgTooManyCardsForGraph() {
  ShowGuardNotice("Making Graphs",
                  "Sorry! You can make graphs up to 40 cards. Delete some cards and try again.");
}

}  // namespace zv
