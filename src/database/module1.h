#pragma once
// The open database in memory and the values every window shares. Cards are
// numbered 1..numCards and fields 1..numFields; slot 0 of every table holds no
// card and no field. Tests start each case from ResetModule1().
#include <QImage>
#include <QString>

#include <array>

#include "database/menustate.h"

namespace zv {

constexpr int kCardSlots = 101;   // cards 0..100
constexpr int kFieldSlots = 13;   // fields 0..12
constexpr int kMenuColumns = 5;   // menu columns 0..4
constexpr int kMenuRows = 9;      // menu rows 0..8
constexpr int kPictureWidth = 159;   // the card picture buffer
constexpr int kPictureHeight = 120;

// What the database side asks of the windows when it changes something they
// show. The main window installs one; without it these calls do nothing.
class DbView {
 public:
  virtual ~DbView() = default;
  // The hover text of card image `card`.
  virtual void setCardHoverText(int /*card*/, const QString& /*text*/) {}
  // The card editor's field label `field` (1..12).
  virtual void setEditorFieldLabel(int /*field*/, const QString& /*text*/) {}
  // The design dialog's read-only box.
  virtual void setReadOnlyBox(bool /*ticked*/) {}
  // The main window's background picture: a file's path, or "none" for no picture.
  virtual void setMapPicture(const QString& /*path*/) {}
};

struct Module1 {
  // --- cards ---
  int numCards = 0;
  int maxCards = 99;
  std::array<QString, kCardSlots> cardName{};
  std::array<std::array<QString, kFieldSlots>, kCardSlots> cardData{};
  int currentCard = 0;

  // --- fields ---
  int numFields = 3;
  int maxFields = 12;
  std::array<QString, kFieldSlots> fieldName{};
  std::array<QString, kFieldSlots> fieldType{};
  std::array<bool, kFieldSlots> fieldHasList{};
  std::array<std::array<QString, kFieldSlots>, kFieldSlots> possAnswers{};
  int answersPerList = 12;

  // --- the database ---
  int cardSize = 0;
  int cardWidth = 80;
  int cardHeight = 60;
  QString dbPath;
  // True once the field design in memory was reset without a database's own
  // design being read or made in its place: nothing may then write it into
  // the folder dbPath names.
  bool designCleared = false;
  QString dbAccess = QStringLiteral("RW");
  QString mapPicturePath = QStringLiteral("none");
  QString dbVersion = QStringLiteral("1.0.0");

  // --- transfer buffers shared with the card editor ---
  // The field values of the card being saved (the editor's value boxes 1..12).
  std::array<QString, kFieldSlots> dataBox{};
  // The card picture: what the editor shows and edits, what thumbnails are
  // drawn from and what SaveCardPicture writes.
  QImage cardPicture;

  // --- dialogs, menus, arrangements ---
  int selectedField = 0;
  QString sortOrder = QStringLiteral("ABC");
  int openMenu = -1;
  // The rows offered on the menu bar, by command (captions: mainwindow/commands.h).
  MenuStates menuState;
  int graphMode = 0;
  // Group labels 1..numGroups carry the values of the last grouping.
  int numGroups = 0;
  // True while cards glide in an arrangement: commands, drags, double-clicks,
  // view buttons, the waste bin and the refresh box then do nothing.
  bool arrangementRunning = false;
  double animationStep = 1;
  double marginFactor = 0.08;

  // --- settings mirrored at start-up ---
  QString teacherKey;
  bool caseSensitive = false;

  // --- card arranging: glides, sort, group ---
  // The step last chosen on the speed panel, or the one saved by Pause.
  double savedStep = 0;
  // The stop flag: while set every glide ends at once and places nothing.
  bool animationSkip = false;
  // Cards that reached their place in the last sort (or Venn view).
  std::array<bool, kCardSlots> cardPlaced{};

  // --- screen ---
  double twipsPerPixelX = 15;
  int twipsPerPixelY = 15;
  double dragX = 0;
  double dragY = 0;

  // --- the table view's drop target (grid row and column) ---
  int gridRow = 0;
  int gridCol = 0;

  // --- opening databases: the icon file dialog and the design dialog ---
  QString upLevel = QStringLiteral("False");   // [UpLevel] Status as the file dialog read it
  QString roOption = QStringLiteral("RW");     // [RO] Status as the design dialog read it

  DbView* view = nullptr;
  DbView& ui();

  // --- card editing ---
  // The teacher's sound setting ([Sound] Status as a number); 1 lets the card
  // editor offer its sound page. The editor reads it each time it is created.
  int soundEnabled = 0;
  // Captions of the card editor's field labels 1..12, kept here because the
  // editor window only exists while it is open (see DbView::setEditorFieldLabel).
  std::array<QString, kFieldSlots> editorFieldLabel{};
};

extern Module1 M;

// Back to the state of a program that has just been loaded.
void ResetModule1();

// A blank card picture (white, 159 x 120).
QImage BlankCardPicture();

// Fields 1..12 get the names fieldname1..fieldname12, type "Abc" and no list.
void SetDefaultFields();
// Cards 1..maxCards lose values, position and name. The windows add the card
// image steps to this (see Form1::ClearAllCards).
void ClearAllCardTables();
// Fields 1..maxFields of one card become empty; its position and name stay.
void ClearCardData(int card);

}  // namespace zv
