// A class folder's card files read with their information file, as opening a
// database reads them; a card saved and read again; two pupils' saves of one
// card merged as the card editor merges them. The input is the information
// file, then two zero bytes and a card file, then two zero bytes and another
// pupil's save of that card, then two zero bytes and this pupil's (parts
// missing at the end are empty files).
//
// What must hold for every input (a broken rule traps):
// - the design read keeps its field count within 2..12, and a design saved
//   reads back as it was;
// - a card reads no items past the field count, and saved it reads back as
//   it was read, the items a lowered field count hides kept as they were;
// - the merge takes each field from the one pupil who changed it, holds this
//   pupil's value in a field both changed to different values and names it,
//   and never names any other field; the place is this pupil's when they
//   moved the card, else the stored one;
// - a card file read again holds its own values or those read before, all
//   its own unless the read tells of a loss;
// - a saved card cut anywhere keeps at a reload every value it lost, tells
//   of the loss and is damaged exactly when it lost a value.
// Run it with a short time limit and inputs the size of real files:
//
//   build-fuzz/fuzz/zorvane_cardfile_fuzz corpus/cardfile -timeout=2 -max_len=8192
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

#include "database/dbfiles.h"
#include "database/module1.h"
#include "database/safefile.h"
#include "fuzz_support.h"

namespace {

// The input's parts, split at each pair of zero bytes.
QList<QByteArray> Parts(const QByteArray& input, int count) {
  QList<QByteArray> parts;
  qsizetype from = 0;
  while (parts.size() < count - 1) {
    const qsizetype at = input.indexOf(QByteArrayView("\0\0", 2), from);
    if (at < 0) break;
    parts.append(input.mid(from, at - from));
    from = at + 2;
  }
  parts.append(input.mid(from));
  while (parts.size() < count) parts.append(QByteArray());
  return parts;
}

void Check(bool rule) {
  if (!rule) __builtin_trap();
}

struct Design {
  int numFields = 0, cardSize = 0;
  QString map;
  zv::DbAccess access = zv::DbAccess::ReadWrite;
  std::array<zv::FieldRecord, zv::kFieldSlots> fields{};
  static Design Now() {
    Design d;
    d.numFields = zv::M.numFields();
    d.cardSize = zv::M.cardSize();
    d.map = zv::M.mapPicturePath();
    d.access = zv::M.dbAccess();
    d.fields = zv::M.fields();
    return d;
  }
  bool operator==(const Design& o) const {
    if (numFields != o.numFields || cardSize != o.cardSize || map != o.map || access != o.access) return false;
    for (int f = 1; f <= numFields; ++f) {
      const zv::FieldRecord &a = fields[size_t(f)], &b = o.fields[size_t(f)];
      if (a.name != b.name || a.kindText != b.kindText || a.hasList != b.hasList) return false;
      if (a.hasList && a.answers != b.answers) return false;
    }
    return true;
  }
};

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::fuzz::EnsureQuietApplication();
  const QList<QByteArray> parts = Parts(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), 4);
  const QString folder = zv::fuzz::ScratchFolder();
  const QString info = folder + QStringLiteral("/db-info.zdb");
  const QString card = folder + QStringLiteral("/FUZZCARD.zcd");
  zv::ResetModule1();
  zv::M.setDbPath(folder);
  zv::M.setNumCards(1);
  zv::M.setCardName(1, QStringLiteral("FUZZCARD"));
  (void)zv::ListCardFiles();  // the folder as a load lists it

  // The design.
  Write(info, parts[0]);
  (void)zv::LoadDbInfo();  // a damaged file reads as far as it goes
  const int n = zv::M.numFields();
  Check(n >= 2 && n <= 12);
  const Design read = Design::Now();
  Check(bool(zv::SaveDbInfo()));
  Check(bool(zv::LoadDbInfo()));
  Check(Design::Now() == read);

  // The card, read, saved and read again.
  Write(card, parts[1]);
  (void)zv::LoadCardFile(1);
  zv::CardValues before{};
  const int heldBefore = zv::ReadCardItems(parts[1], zv::kFieldSlots - 1, &before);
  const zv::StoredCard stored = zv::ReadStoredCard(1);
  Check(stored.itemsHeld <= n + 1);
  for (int f = 0; f < zv::kFieldSlots; ++f) {
    if (f > n) Check(stored.values[size_t(f)].isEmpty());
    if (f <= n) Check(stored.values[size_t(f)] == zv::M.cardData(1, f));
  }
  (void)stored.damaged(stored.values, n);
  (void)stored.filledFrom(before, n);
  zv::CardValues values{};
  for (int f = 0; f <= n; ++f) values[size_t(f)] = zv::M.cardData(1, f);
  Check(bool(zv::SaveCardFile(1, values)));
  QByteArray saved;
  Check(bool(zv::ReadRegularFile(card, zv::kMaxTextFileBytes, &saved)));
  zv::CardValues after{};
  const int heldAfter = zv::ReadCardItems(saved, zv::kFieldSlots - 1, &after);
  for (int f = 0; f <= n; ++f) Check(after[size_t(f)] == values[size_t(f)]);
  // What the design hides stays, when the file held every field shown.
  if (heldBefore > n + 1) {
    Check(heldAfter == heldBefore);
    for (int f = n + 1; f < heldBefore; ++f) Check(after[size_t(f)] == before[size_t(f)]);
  }

  // Two pupils' saves merged.
  zv::CardValues theirs{}, mine{};
  zv::ReadCardItems(parts[2], n, &theirs);
  zv::ReadCardItems(parts[3], n, &mine);
  const bool moved = mine[0] != values[0];
  const zv::CardMerge merge = zv::MergeCardValues(values, mine, theirs, n, moved);
  Check(merge.values[0] == (moved ? mine[0] : theirs[0]));
  for (int f = 1; f <= n; ++f) {
    const QString &b = values[size_t(f)], &m = mine[size_t(f)], &t = theirs[size_t(f)];
    const bool both = m != b && t != b && m != t;
    Check(merge.conflicts.contains(f) == both);
    Check(merge.values[size_t(f)] == (t == b ? m : m == b ? t : m));
  }
  for (int f = n + 1; f < zv::kFieldSlots; ++f) Check(merge.values[size_t(f)].isEmpty() && !merge.conflicts.contains(f));

  // The other pupil's file read again as a reload reads it: each value is
  // the file's or the one read before, and all are the file's when the load
  // tells of nothing.
  Write(card, parts[2]);
  const zv::StoredCard again = zv::ReadStoredCard(1);
  const bool told = !zv::LoadCardFile(1, nullptr, nullptr, nullptr, &values);
  for (int f = 0; f <= n; ++f) {
    const QString& now = zv::M.cardData(1, f);
    Check(now == again.values[size_t(f)] || now == values[size_t(f)]);
    if (!told) Check(now == again.values[size_t(f)]);
  }

  // The card as saved, cut anywhere (a copy broken off, a full disc): a value
  // it lost is kept from before at a reload and asked about at a save
  // (damaged), and a cut that loses nothing is whole.
  const qsizetype at = parts[3].size() >= 2
                           ? (uchar(parts[3][0]) | uchar(parts[3][1]) << 8) % (saved.size() + 1)
                           : saved.size() / 2;
  Write(card, saved.left(at));
  const zv::StoredCard cut = zv::ReadStoredCard(1);
  bool lost = false;
  for (int f = 0; f <= n; ++f) lost = lost || cut.values[size_t(f)] != values[size_t(f)];
  Check(cut.damaged(values, n) == lost);
  Check(bool(zv::LoadCardFile(1, nullptr, nullptr, nullptr, &values)) == !lost);
  for (int f = 0; f <= n; ++f) Check(zv::M.cardData(1, f) == values[size_t(f)]);
  return 0;
}
