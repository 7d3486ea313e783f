#pragma once
// The open database in memory. Cards are numbered 1..numCards and fields
// 1..numFields; slot 0 of every table holds no card and no field. Tests start
// each case from ResetModule1().
//
// `M` is the model: the database (cards, fields, the folder and its settings)
// is read through accessors and changed through setters, which tell
// listeners what changed (see the signals). What the windows share among
// themselves (current card, menus, arrangements) is the window state
// (board/windowstate.h).
#include <QImage>
#include <QObject>
#include <QString>

#include <array>


namespace zv {

constexpr int kCardSlots = 101;   // cards 0..100
constexpr int kFieldSlots = 13;   // fields 0..12
constexpr int kMenuColumns = 5;   // menu columns 0..4
constexpr int kMenuRows = 9;      // menu rows 0..8
constexpr int kPictureWidth = 159;   // a card picture
constexpr int kPictureHeight = 120;

// A field's kind as the information file writes it: "Abc" (text) or "123" (number).
enum class FieldKind { Abc, Number };
// "Abc" is a text field, and so is a field never given a kind (the empty
// text); any other text is a number field (as sort, find and the design
// dialog have always taken it).
FieldKind ParseFieldKind(const QString& stored);
QString FieldKindText(FieldKind kind);

// Whether the open database may be changed: "RW" or "RO".
enum class DbAccess { ReadWrite, ReadOnly };
// "RO" is read-only; any other text can be changed.
DbAccess ParseDbAccess(const QString& stored);
QString DbAccessText(DbAccess access);

// One field of the design.
struct FieldRecord {
  QString name;
  FieldKind kind = FieldKind::Abc;
  // The kind as the information file spelled it: written back unchanged so
  // that the stored bytes stay as they were read.
  QString kindText;
  bool hasList = false;
  std::array<QString, kFieldSlots> answers{};   // possible answers 1..12
  // The caption the card editor shows for this field (the name as the
  // information file was last read; "FieldnameN" before that).
  QString label;
};

// One card: its file name (without extension) and the items of its card
// file, item 0 being its position on the board and items 1..12 its values.
struct CardRecord {
  QString name;
  std::array<QString, kFieldSlots> data{};
  // The items past the field count (values a design with fewer fields hides)
  // as the card file held them when it was last read or written, indexed as
  // `data`, from item `hiddenFrom` on (the field count then, plus one; the
  // items before it are in `data`). They are never shown, sorted or found, so
  // they are kept apart from `data`: what was read of them is what a file
  // that has lost them since is mended from. A row not filled from its card
  // file holds every item in `data`.
  std::array<QString, kFieldSlots> hidden{};
  int hiddenFrom = kFieldSlots;
  // The pupil has dragged the card (item 0 is where they put it) since its
  // file was last written: that place is theirs until the card is saved,
  // whatever reading its file again finds there.
  bool dragged = false;
};

// The bounds of the tables.
struct SharedState {
  int maxCards = 99;
  int maxFields = 12;
};

class Module1 : public QObject, public SharedState {
  Q_OBJECT

 public:
  Module1();

  // Back to the state of a program that has just been loaded. Tells no one:
  // the windows that listen are made again by whoever resets.
  void reset();

  // ---- cards 1..numCards ----
  int numCards() const { return numCards_; }
  void setNumCards(int n);
  const QString& cardName(int card) const { return cards_[slot(card, kCardSlots)].name; }
  void setCardName(int card, const QString& name);
  // Item f of the card file: 0 the position, 1..12 the field values.
  const QString& cardData(int card, int f) const {
    return cards_[slot(card, kCardSlots)].data[slot(f, kFieldSlots)];
  }
  void setCardData(int card, int f, const QString& value);
  const CardRecord& cardRecord(int card) const { return cards_[slot(card, kCardSlots)]; }
  // Items 0..12 of one card at once (one change told).
  void setCardRecord(int card, const CardRecord& record);
  // The card file now holds the card's values and position (SaveCardFile
  // tells this).
  void noteCardSaved(int card) {
    if (card > 0 && card < kCardSlots) cards_[card].dragged = false;
    emit cardSaved(card);
  }
  // The pupil has dragged the card to the place item 0 holds (or the card
  // was laid out anew as after a drag).
  void noteCardDragged(int card) {
    if (card > 0 && card < kCardSlots) cards_[card].dragged = true;
  }

  // ---- fields 1..numFields ----
  int numFields() const { return numFields_; }
  void setNumFields(int n);
  const QString& fieldName(int f) const { return field(f).name; }
  void setFieldName(int f, const QString& name);
  FieldKind fieldType(int f) const { return field(f).kind; }
  // The kind as it is stored ("Abc", "123", or what the file held).
  const QString& fieldTypeText(int f) const { return field(f).kindText; }
  void setFieldType(int f, FieldKind kind);
  // As read from the information file: parsed once, kept to be written back.
  void setFieldTypeText(int f, const QString& text);
  bool fieldHasList(int f) const { return field(f).hasList; }
  void setFieldHasList(int f, bool hasList);
  const QString& possAnswers(int f, int a) const { return field(f).answers[slot(a, kFieldSlots)]; }
  void setPossAnswers(int f, int a, const QString& answer);
  // The caption of the card editor's field label f.
  const QString& fieldLabel(int f) const { return field(f).label; }
  void setFieldLabel(int f, const QString& caption);
  const FieldRecord& field(int f) const { return fields_[slot(f, kFieldSlots)]; }
  // The whole design at once (the design dialog puts back what it found).
  const std::array<FieldRecord, kFieldSlots>& fields() const { return fields_; }
  void setFields(int numFields, const std::array<FieldRecord, kFieldSlots>& fields);

  // ---- the database ----
  const QString& dbPath() const { return dbPath_; }
  void setDbPath(const QString& path);
  // 0 small, 1 large, 2 text only; cardWidth/cardHeight are the card images' size.
  int cardSize() const { return cardSize_; }
  void setCardSize(int size);
  int cardWidth() const { return cardWidth_; }
  int cardHeight() const { return cardHeight_; }
  void setCardWidth(int width) { cardWidth_ = width; }
  void setCardHeight(int height) { cardHeight_ = height; }
  DbAccess dbAccess() const { return dbAccess_; }
  // The access as stored ("RW", "RO" or what the file held).
  const QString& dbAccessText() const { return dbAccessText_; }
  void setDbAccess(DbAccess access);
  void setDbAccessText(const QString& text);
  // Whether files can be made in the open database's folder from here, as
  // found when it was opened. A folder that cannot be written is only looked
  // at: no card is added, changed or deleted and the design stays.
  bool folderWritable() const { return folderWritable_; }
  void setFolderWritable(bool writable) { folderWritable_ = writable; }
  // The main window's background picture: a file's path, or "none".
  const QString& mapPicturePath() const { return mapPicturePath_; }
  void setMapPicturePath(const QString& path);
  // Counts the changes of what the information file holds (field count,
  // fields, card size, access, map picture): equal counts, equal designs.
  quint64 designRevision() const { return designRevision_; }
  // The information file's version as last read or written.
  const QString& dbVersion() const { return dbVersion_; }
  void setDbVersion(const QString& version) { dbVersion_ = version; }
  // True once the field design in memory was reset without a database's own
  // design being read or made in its place: nothing may then write it into
  // the folder dbPath names.
  bool designCleared() const { return designCleared_; }
  void setDesignCleared(bool cleared) { designCleared_ = cleared; }

 signals:
  // How many cards there are changed (a card added, taken away, or a database read).
  void cardsChanged();
  // One card's name, position or values changed in memory.
  void cardChanged(int card);
  // One card's values were written to its card file (what the board shows of
  // a card follows this).
  void cardSaved(int card);
  // The field design, the card size or the access changed.
  void designChanged();
  // The background picture's path changed (a path, or "none").
  void mapPictureChanged(const QString& path);

 private:
  static int slot(int i, int count) { return i >= 0 && i < count ? i : 0; }
  // A change of what the information file holds: counted and told.
  void designEdited();

  int numCards_ = 0;
  std::array<CardRecord, kCardSlots> cards_{};
  int numFields_ = 3;
  std::array<FieldRecord, kFieldSlots> fields_{};
  int cardSize_ = 0;
  int cardWidth_ = 80;
  int cardHeight_ = 60;
  QString dbPath_;
  bool designCleared_ = false;
  DbAccess dbAccess_ = DbAccess::ReadWrite;
  QString dbAccessText_ = QStringLiteral("RW");
  bool folderWritable_ = true;
  QString mapPicturePath_ = QStringLiteral("none");
  QString dbVersion_ = QStringLiteral("1.0.0");
  quint64 designRevision_ = 0;
};

extern Module1 M;

// Back to the state of a program that has just been loaded: the model, the
// teacher settings it was read with (see teacherSettings()) and the design
// last read from or written to an information file (none).
void ResetModule1();

// A blank card picture (white, 159 x 120).
QImage BlankCardPicture();

// Fields 1..12 get the names fieldname1..fieldname12, type "Abc" and no list.
void SetDefaultFields();
// Cards 1..maxCards lose values, position and name. The windows add the card
// image steps to this (see Form1::ClearAllCards).
void ClearAllCardTables();
// Fields 1..maxFields of one card become empty, and the values it hides;
// its position and name stay.
void ClearCardData(int card);
// What was read of a card, items 0..12: its position and the values of its
// shown fields as the tables hold them, then the values its file held past
// the field count it was read with (whatever the count is now).
std::array<QString, kFieldSlots> CardItemsRead(const CardRecord& card);

}  // namespace zv
