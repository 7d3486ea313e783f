/*
 * Builds the tables graphs are drawn from: CountFieldValues tallies the distinct values of a field
 * and LoadCardValues takes one category per card, then FindMaxCount and SortGraphCategories work
 * on a table in place. Every table keeps an empty slot 0, so categories run from 1 to catCount,
 * and SortGraphCategories puts that slot back when it rebuilds the vectors.
 */
#include "output/graphdata.h"

#include <QHash>

#include <algorithm>
#include <numeric>

#include "database/module1.h"
#include "database/textutil.h"

namespace zv {

void GraphTable::clearCategories() {
  // Slot 0 is restored so later appends still land at slot catCount + 1; graphMax is left as it
  // was.
  graphLabels = {QString()};
  graphCounts = {0.0};
  catCount = 0;
}

GraphTable CountFieldValues(int field) {
  GraphTable t;
  // A field outside 1..kFieldSlots-1 gives a table with no categories.
  if (field < 1 || field >= kFieldSlots) return t;
  // Each value is looked up once by its hash, not held against every category
  // before it: values that share a long beginning cost their length, not their
  // length times the categories.
  QHash<QString, int> slotOf;
  for (int c = 1; c <= M.numCards() && c < kCardSlots; ++c) {
    const QString& v = M.cardData(c, field);
    // A value not seen before is inserted with 0, and since real slots start at 1, a 0 here means
    // a new category.
    int& slot = slotOf[v];
    if (slot) {
      t.graphCounts[slot] += 1;
    } else {
      // The label is appended as slot catCount + 1 because slot 0 is already taken, so the stored
      // number is its index in both vectors.
      slot = t.catCount + 1;
      t.graphLabels.append(v);
      t.graphCounts.append(1);
      ++t.catCount;
    }
  }
  return t;
}

GraphTable LoadCardValues(int field) {
  GraphTable t;
  if (field < 1 || field >= kFieldSlots) return t;
  for (int c = 1; c <= M.numCards() && c < kCardSlots; ++c) {
    t.graphLabels.append(M.cardData(c, 1));
    t.graphCounts.append(NumberValue(M.cardData(c, field)));
    ++t.catCount;
  }
  return t;
}

void FindMaxCount(GraphTable& t) {
  // Starting from slot 1 rather than 0 lets a table of only negative values have a negative
  // maximum.
  t.graphMax = t.catCount >= 1 ? t.graphCounts[1] : 0;
  for (int i = 2; i <= t.catCount; ++i) t.graphMax = std::max(t.graphMax, t.graphCounts[i]);
}

void SortGraphCategories(GraphTable& t, int field, bool showAllData) {
  // A field outside the slot range is ordered as text, so M.fieldType is never asked about it.
  const bool textOrder =
      showAllData || field < 1 || field >= kFieldSlots || M.fieldType(field) != FieldKind::Number;
  const int n = t.catCount;
  std::vector<int> order(n);
  // order holds slot numbers 1..n, and keys is sized n + 1 so it can be indexed by slot.
  std::iota(order.begin(), order.end(), 1);
  if (textOrder) {
    std::vector<QByteArray> keys(n + 1);
    for (int i = 1; i <= n; ++i) keys[i] = ToCp1252(t.graphLabels[i]);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      // Character codes as unsigned bytes: upper case before lower, "10" before "9".
      return std::lexicographical_compare(
          keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end(),
          [](char x, char y) { return uchar(x) < uchar(y); });
    });
  } else {
    std::vector<double> keys(n + 1);
    for (int i = 1; i <= n; ++i) keys[i] = NumberValue(t.graphLabels[i]);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  }
  // The rebuilt vectors start with the empty slot 0 so the slots keep counting from 1.
  QVector<QString> labels{QString()};
  QVector<double> counts{0.0};
  for (int i : order) {
    labels.append(t.graphLabels[i]);
    counts.append(t.graphCounts[i]);
  }
  t.graphLabels = labels;
  t.graphCounts = counts;
}

}  // namespace zv
