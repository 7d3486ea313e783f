// The notices that refuse reports, graphs and statistics.
#include <QTimer>

#include "database/module1.h"
#include "output/graph.h"
#include "output/output.h"
#include "support/test_support.h"

using zvtest::ZvTest;

// Each notice is raised twice to show a repeat is not suppressed. Every call adds one notice with
// that title and text plus one beep, and never a plain message.
TEST_F(ZvTest, GuardNoticesBeepAndShowTheirTitleAndText) {
  struct Case {
    void (*notice)();
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {zv::MsgNoCardsReports, "Making Reports",
       "Sorry! You need to add a card or enter values before you can make Reports."},
      {zv::MsgNoCardsGraphs, "Making Graphs",
       "Sorry! You need to add a card or enter values before you can make Graphs."},
      {zv::MsgNoCardsStatistics, "Making Statistics",
       "Sorry! You need to add a card or enter values before you can make Statistics."},
      {zv::MsgTooManyCardsForGraph, "Making Graphs",
       "Sorry! You can make graphs up to 40 cards. Delete some cards and try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // sp keeps its records across cases, so they are cleared before each one.
    sp->notices.clear();
    sp->beeps = 0;
    // Twice in a row: the same notice again.
    c.notice();
    c.notice();
    ASSERT_EQ(sp->notices.size(), 2);
    for (const auto& n : sp->notices) {
      EXPECT_EQ(n.title, QString::fromLatin1(c.title));
      EXPECT_EQ(n.text, QString::fromLatin1(c.text));
    }
    EXPECT_EQ(sp->beeps, 2);
    EXPECT_TRUE(sp->messages.isEmpty());
  }
}

TEST_F(ZvTest, MakeGraphRefusesADatabaseWithoutCards) {
  // With zero cards MakeGraph stops at the Graphs notice and beeps once.
  zv::M.setNumCards(0);
  zv::MakeGraph();
  ASSERT_EQ(sp->notices.size(), 1);
  EXPECT_EQ(sp->notices[0].title, QStringLiteral("Making Graphs"));
  EXPECT_EQ(sp->notices[0].text,
            QStringLiteral("Sorry! You need to add a card or enter values before you can make Graphs."));
  EXPECT_EQ(sp->beeps, 1);
  sp->notices.clear();
  zv::M.setNumCards(1);
  zv::M.setNumFields(2);
  bool opened = false;
  // The zero-delay timer only fires while an event loop runs. opened can be true after MakeGraph
  // returns only if it fired while the wizard was showing. Closing the wizard there is what lets
  // MakeGraph finish.
  QTimer::singleShot(0, [&] {
    opened = zv::graphWiz::existing() && zv::graphWiz::existing()->isVisible();
    if (zv::graphWiz::existing()) zv::graphWiz::existing()->close();
  });
  zv::MakeGraph();
  EXPECT_TRUE(opened) << "with a card the graph wizard opens";
  EXPECT_TRUE(sp->notices.isEmpty());
}
