// A class folder's card files read with their information file, as opening a
// database reads them; a card saved and read again; two pupils' saves of one
// card merged as the card editor merges them. The input is the information
// file, then two zero bytes and a card file, then two zero bytes and another
// pupil's save of that card, then two zero bytes and this pupil's (parts
// missing at the end are empty files).
//
// A card's items are its position (0), the values of the fields its design
// shows (1..field count) and the values its file holds past them, which the
// design hides: the card's row keeps those apart (CardItemsRead gives all
// of them), and every check below covers shown and hidden values alike.
//
// What must hold for every input (a broken rule traps):
// - the design read keeps its field count within 2..12, and a design saved
//   reads back as it was;
// - a card read shows no items past the field count, and its row holds every
//   item the file holds, hidden ones included, as any reader of it reads
//   them; saved (told what was read, as the card editor saves), it reads back
//   as it was read, the hidden values kept, and the row holds what was written;
// - the merge takes each field from the one pupil who changed it, holds this
//   pupil's value in a field both changed to different values and names it,
//   and never names any other field; the place is this pupil's when they
//   moved the card, else the stored one;
// - a card file read again (told what was read before) holds its own items or
//   those read before, all its own unless the read tells of a loss; an item
//   read before that the file no longer holds is kept and the loss told;
// - a saved card cut anywhere keeps at a reload every item it lost, shown or
//   hidden, tells of the loss and is damaged exactly when it lost one (to the
//   card editor, which shows only the shown ones, exactly when it lost one of
//   those); saved again, it writes every item as it was before the cut.
// Run it with a short time limit and inputs the size of real files:
//
//   build-fuzz/fuzz/zorvane_cardfile_fuzz corpus/cardfile -timeout=2 -max_len=8192
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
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
  const zv::StoredCard stored = zv::ReadStoredCard(1);
  const zv::StoredCard every = zv::ReadStoredCard(1, zv::kLastItem);
  const zv::CardValues itemsRead = zv::CardItemsRead(zv::M.cardRecord(1));
  Check(stored.itemsHeld <= n + 1);
  Check(every.itemsHeld >= stored.itemsHeld && (every.itemsHeld <= n + 1 || stored.itemsHeld == n + 1));
  for (int f = 0; f < zv::kFieldSlots; ++f) {
    if (f > n) Check(stored.values[size_t(f)].isEmpty() && zv::M.cardData(1, f).isEmpty());
    if (f <= n) Check(stored.values[size_t(f)] == zv::M.cardData(1, f));
    if (f <= n) Check(every.values[size_t(f)] == stored.values[size_t(f)]);
    Check(itemsRead[size_t(f)] == every.values[size_t(f)]);  // hidden values are read too
  }
  (void)stored.damaged(stored.values, n);
  (void)stored.filledFrom(every.values, n);
  zv::CardValues values{};
  for (int f = 0; f <= n; ++f) values[size_t(f)] = zv::M.cardData(1, f);
  Check(bool(zv::SaveCardFile(1, values, nullptr, -1, &itemsRead)));
  QByteArray saved;
  Check(bool(zv::ReadRegularFile(card, zv::kMaxTextFileBytes, &saved)));
  zv::CardValues after{};
  const int heldAfter = zv::ReadCardItems(saved, zv::kLastItem, &after);
  // The shown values as given, what the design hides as it was read: every
  // item the file held stays, and the row holds what was written.
  Check(heldAfter == std::max(n + 1, every.itemsHeld));
  const zv::CardValues savedRow = zv::CardItemsRead(zv::M.cardRecord(1));
  for (int f = 0; f < zv::kFieldSlots; ++f) {
    Check(after[size_t(f)] == (f <= n ? values[size_t(f)] : itemsRead[size_t(f)]));
    Check(savedRow[size_t(f)] == after[size_t(f)]);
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

  // The other pupil's file read again as a reload reads it, told what was
  // read before (the card as saved): each item is the file's or the one read
  // before, all are the file's when the load tells of nothing, and an item
  // read before that the file no longer holds is kept and told of.
  Write(card, parts[2]);
  const zv::StoredCard again = zv::ReadStoredCard(1, zv::kLastItem);
  const bool told = !zv::LoadCardFile(1, nullptr, nullptr, nullptr, &savedRow);
  const zv::CardValues reread = zv::CardItemsRead(zv::M.cardRecord(1));
  for (int f = 0; f < zv::kFieldSlots; ++f) {
    const QString& now = reread[size_t(f)];
    Check(now == again.values[size_t(f)] || now == savedRow[size_t(f)]);
    if (!told) Check(now == again.values[size_t(f)]);
    if (f >= again.itemsHeld && !savedRow[size_t(f)].isEmpty()) Check(told && now == savedRow[size_t(f)]);
  }

  // The card as saved, cut anywhere (a copy broken off, a full disc): an item
  // it lost, shown or hidden, is kept from before at a reload and asked about
  // at a save (damaged), and a cut that loses nothing is whole. Saved again,
  // told what the reload kept, it holds every item as saved before the cut.
  const qsizetype at = parts[3].size() >= 2
                           ? (uchar(parts[3][0]) | uchar(parts[3][1]) << 8) % (saved.size() + 1)
                           : saved.size() / 2;
  Write(card, saved.left(at));
  const zv::StoredCard cut = zv::ReadStoredCard(1, zv::kLastItem);
  bool lost = false, lostShown = false;
  for (int f = 0; f < zv::kFieldSlots; ++f) {
    const bool differs = cut.values[size_t(f)] != savedRow[size_t(f)];
    lost = lost || differs;
    lostShown = lostShown || (f <= n && differs);
  }
  Check(cut.damaged(savedRow, zv::kLastItem) == lost);
  Check(cut.damaged(savedRow, n) == lostShown);
  Check(bool(zv::LoadCardFile(1, nullptr, nullptr, nullptr, &savedRow)) == !lost);
  const zv::CardValues kept = zv::CardItemsRead(zv::M.cardRecord(1));
  for (int f = 0; f < zv::kFieldSlots; ++f) Check(kept[size_t(f)] == savedRow[size_t(f)]);
  Check(bool(zv::SaveCardFile(1, values, nullptr, -1, &kept)));
  QByteArray resaved;
  Check(bool(zv::ReadRegularFile(card, zv::kMaxTextFileBytes, &resaved)));
  zv::CardValues mended{};
  (void)zv::ReadCardItems(resaved, zv::kLastItem, &mended);
  const zv::CardValues row = zv::CardItemsRead(zv::M.cardRecord(1));
  for (int f = 0; f < zv::kFieldSlots; ++f)
    Check(mended[size_t(f)] == savedRow[size_t(f)] && row[size_t(f)] == mended[size_t(f)]);
  return 0;
}
