/*
 * Defines the model `M` and its setters, plus helpers that reset the model, name the fields and
 * clear card tables. Each setter ignores an index outside its table and, through `Assign`, signals
 * only when a value really changed. The exception is `setCardRecord`, which signals on every call.
 * Design changes go through `designEdited`, which bumps `designRevision_` before emitting
 * `designChanged`.
 */
#include "database/module1.h"

#include "database/dbfiles.h"
#include "database/teachersettings.h"

namespace zv {

Module1 M;

FieldKind ParseFieldKind(const QString& stored) {
  // Only an empty text or exactly "Abc" is text; "123", "abc" or anything else counts as a number.
  return stored.isEmpty() || stored == QLatin1String("Abc") ? FieldKind::Abc : FieldKind::Number;
}

QString FieldKindText(FieldKind kind) {
  return kind == FieldKind::Number ? QStringLiteral("123") : QStringLiteral("Abc");
}

DbAccess ParseDbAccess(const QString& stored) {
  // Only the exact text "RO" is read-only; "ro", "" or anything else is read-write.
  return stored == QLatin1String("RO") ? DbAccess::ReadOnly : DbAccess::ReadWrite;
}

QString DbAccessText(DbAccess access) {
  return access == DbAccess::ReadOnly ? QStringLiteral("RO") : QStringLiteral("RW");
}

namespace {
bool InRange(int i, int count) { return i >= 0 && i < count; }
}  // namespace

Module1::Module1() = default;

void Module1::reset() {
  // Assigning through the base reference resets `maxCards` and `maxFields` to 99 and 12.
  static_cast<SharedState&>(*this) = SharedState{};
  numCards_ = 0;
  cards_ = {};
  numFields_ = 3;
  fields_ = {};
  cardSize_ = 0;
  cardWidth_ = 80;
  cardHeight_ = 60;
  dbPath_.clear();
  designCleared_ = false;
  dbAccess_ = DbAccess::ReadWrite;
  dbAccessText_ = QStringLiteral("RW");
  folderWritable_ = true;
  mapPicturePath_ = QStringLiteral("none");
  dbVersion_ = QStringLiteral("1.0.0");
  // The count goes up rather than back to zero, so a revision noted before the reset never matches
  // the design after it.
  ++designRevision_;
}

namespace {
// Puts value into slot; true when that changed what the slot held.
template <class T>
bool Assign(T& slot, const T& value) {
  if (slot == value) return false;
  slot = value;
  return true;
}
bool Assign(QString& slot, const QString& value) {
  // `QString` equality treats null and empty as equal, so a null slot given "" still counts as a
  // change and is stored.
  if (slot == value && slot.isNull() == value.isNull()) return false;
  slot = value;
  return true;
}
}  // namespace

void Module1::setNumCards(int n) {
  if (Assign(numCards_, n)) emit cardsChanged();
}

void Module1::setCardName(int card, const QString& name) {
  if (InRange(card, kCardSlots) && Assign(cards_[card].name, name)) emit cardChanged(card);
}

void Module1::setCardData(int card, int f, const QString& value) {
  if (InRange(card, kCardSlots) && InRange(f, kFieldSlots) && Assign(cards_[card].data[f], value))
    emit cardChanged(card);
}

void Module1::setCardRecord(int card, const CardRecord& record) {
  if (!InRange(card, kCardSlots)) return;
  // `CardRecord` is compared with nothing here, so `cardChanged` is emitted even when the record
  // is the same.
  cards_[card] = record;
  emit cardChanged(card);
}

void Module1::setNumFields(int n) {
  if (Assign(numFields_, n)) designEdited();
}

void Module1::setFieldName(int f, const QString& name) {
  if (InRange(f, kFieldSlots) && Assign(fields_[f].name, name)) designEdited();
}

// Goes through the text so that `kind` and `kindText` are always set together.
void Module1::setFieldType(int f, FieldKind kind) { setFieldTypeText(f, FieldKindText(kind)); }

void Module1::setFieldTypeText(int f, const QString& text) {
  if (!InRange(f, kFieldSlots) || !Assign(fields_[f].kindText, text)) return;
  fields_[f].kind = ParseFieldKind(text);
  designEdited();
}

void Module1::setFieldHasList(int f, bool hasList) {
  if (InRange(f, kFieldSlots) && Assign(fields_[f].hasList, hasList)) designEdited();
}

void Module1::setPossAnswers(int f, int a, const QString& answer) {
  // The answer index is bounded by the field slots too, so answers 0..12 can be set.
  if (InRange(f, kFieldSlots) && InRange(a, kFieldSlots) && Assign(fields_[f].answers[a], answer)) designEdited();
}

void Module1::setFieldLabel(int f, const QString& caption) {
  // A caption is not part of the counted design: `designChanged` is emitted but the revision
  // stays.
  if (InRange(f, kFieldSlots) && Assign(fields_[f].label, caption)) emit designChanged();
}

void Module1::setFields(int numFields, const std::array<FieldRecord, kFieldSlots>& fields) {
  // Neither the count nor the fields are compared, so this always counts as an edit.
  numFields_ = numFields;
  fields_ = fields;
  designEdited();
}

void Module1::setDbPath(const QString& path) { dbPath_ = path; }

void Module1::designEdited() {
  ++designRevision_;
  emit designChanged();
}

void Module1::setCardSize(int size) {
  if (Assign(cardSize_, size)) designEdited();
}

void Module1::setDbAccess(DbAccess access) { setDbAccessText(DbAccessText(access)); }

void Module1::setDbAccessText(const QString& text) {
  if (!Assign(dbAccessText_, text)) return;
  dbAccess_ = ParseDbAccess(text);
  designEdited();
}

void Module1::setMapPicturePath(const QString& path) {
  if (!Assign(mapPicturePath_, path)) return;
  // Counted as a design change, but told through `mapPictureChanged`, not `designChanged`.
  ++designRevision_;
  emit mapPictureChanged(path);
}

QImage BlankCardPicture() {
  QImage img(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

void ResetModule1() {
  M.reset();
  ForgetStoredDesign();
  teacherSettings().reset();
}

void SetDefaultFields() {
  for (int j = 1; j <= 12; ++j) {
    M.setFieldName(j, QStringLiteral("fieldname") + QString::number(j));
    M.setFieldType(j, FieldKind::Abc);
    M.setFieldHasList(j, false);
  }
}

void ClearAllCardTables() {
  // Bounded by both `maxCards` and the 101 slots, and card 0 is skipped.
  for (int i = 1; i <= M.maxCards && i < kCardSlots; ++i) {
    CardRecord blank = M.cardRecord(i);
    // Starting at item 0 also clears the position, unlike `ClearCardData`, which starts at 1.
    for (int f = 0; f <= M.maxFields && f < kFieldSlots; ++f) blank.data[f].clear();
    blank.hidden.fill(QString());
    // `hiddenFrom` equal to `kFieldSlots` means nothing is hidden and every item is read from
    // `data`.
    blank.hiddenFrom = kFieldSlots;
    blank.name.clear();
    blank.dragged = false;
    M.setCardRecord(i, blank);
  }
}

void ClearCardData(int card) {
  if (card < 0 || card >= kCardSlots) return;
  CardRecord record = M.cardRecord(card);
  for (int f = 1; f <= M.maxFields && f < kFieldSlots; ++f) record.data[f].clear();
  record.hidden.fill(QString());
  record.hiddenFrom = kFieldSlots;
  M.setCardRecord(card, record);
}

std::array<QString, kFieldSlots> CardItemsRead(const CardRecord& card) {
  std::array<QString, kFieldSlots> items{};
  // With `hiddenFrom` 4, items 0..3 come from `data` and items 4..12 come from `hidden`.
  for (int f = 0; f < kFieldSlots; ++f) items[f] = f < card.hiddenFrom ? card.data[f] : card.hidden[f];
  return items;
}

}  // namespace zv
