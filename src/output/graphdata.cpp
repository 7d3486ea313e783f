#include "output/graphdata.h"

#include <algorithm>
#include <numeric>

#include "database/module1.h"
#include "database/textutil.h"

namespace zv {

GraphTable GD;

void GraphTable::clearCategories() {
  graphLabels = {QString()};
  graphCounts = {0.0};
  catCount = 0;
}

void CountFieldValues(int field) {
  GD.clearCategories();
  if (field < 1 || field >= kFieldSlots) return;
  for (int c = 1; c <= M.numCards() && c < kCardSlots; ++c) {
    const QString& v = M.cardData(c, field);
    int found = 0;
    for (int i = 1; i <= GD.catCount; ++i)
      if (GD.graphLabels[i] == v) {
        found = i;
        break;
      }
    if (found) {
      GD.graphCounts[found] += 1;
    } else {
      GD.graphLabels.append(v);
      GD.graphCounts.append(1);
      ++GD.catCount;
    }
  }
}

void LoadCardValues(int field) {
  GD.clearCategories();
  if (field < 1 || field >= kFieldSlots) return;
  for (int c = 1; c <= M.numCards() && c < kCardSlots; ++c) {
    GD.graphLabels.append(M.cardData(c, 1));
    GD.graphCounts.append(NumberValue(M.cardData(c, field)));
    ++GD.catCount;
  }
}

void FindMaxCount() {
  GD.graphMax = GD.catCount >= 1 ? GD.graphCounts[1] : 0;
  for (int i = 2; i <= GD.catCount; ++i) GD.graphMax = std::max(GD.graphMax, GD.graphCounts[i]);
}

void SortGraphCategories(int field, bool showAllData) {
  const bool textOrder =
      showAllData || field < 1 || field >= kFieldSlots || M.fieldType(field) != FieldKind::Number;
  const int n = GD.catCount;
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 1);
  if (textOrder) {
    std::vector<QByteArray> keys(n + 1);
    for (int i = 1; i <= n; ++i) keys[i] = ToCp1252(GD.graphLabels[i]);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      // Character codes as unsigned bytes: upper case before lower, "10" before "9".
      return std::lexicographical_compare(
          keys[a].begin(), keys[a].end(), keys[b].begin(), keys[b].end(),
          [](char x, char y) { return uchar(x) < uchar(y); });
    });
  } else {
    std::vector<double> keys(n + 1);
    for (int i = 1; i <= n; ++i) keys[i] = NumberValue(GD.graphLabels[i]);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  }
  QVector<QString> labels{QString()};
  QVector<double> counts{0.0};
  for (int i : order) {
    labels.append(GD.graphLabels[i]);
    counts.append(GD.graphCounts[i]);
  }
  GD.graphLabels = labels;
  GD.graphCounts = counts;
}

}  // namespace zv
