#pragma once
// The table a graph is drawn from, and the statistics' tally: one text and one
// number per category. Slots are numbered from 1 (slot 0 holds nothing), as the
// card tables are. Counts and values are doubles; the table takes any number of
// categories (the graph command refuses more than kMaxGraphCategories).
#include <QString>
#include <QVector>

namespace zv {

constexpr int kMaxGraphCategories = 40;

struct GraphTable {
  QVector<QString> graphLabels{QString()};
  QVector<double> graphCounts{0.0};
  int catCount = 0;
  double graphMax = 0;

  // Empties the categories.
  void clearCategories();
};

// One category per distinct value of field `field` over cards 1..numCards, in the
// order the values first occur; values compare whole (case counts, nothing
// trimmed; the empty value is a category of its own). Each count is its cards.
GraphTable CountFieldValues(int field);
// One category per card: its value of `field` as a number, labelled with its field 1.
GraphTable LoadCardValues(int field);
// graphMax: the largest number of slots 1..catCount (0 when there are none).
void FindMaxCount(GraphTable& table);
// Orders the categories ascending, keeping equal ones in their order: by the
// labels' character codes for a text field or "Show All Data" (`showAllData`), by
// the labels' number values for a number field counted in groups.
void SortGraphCategories(GraphTable& table, int field, bool showAllData);

}  // namespace zv
