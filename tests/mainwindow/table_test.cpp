// The table view and the view buttons.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <optional>
#include <vector>

#include "board/windowstate.h"
#include "controls/teacherlock.h"
#include "controls/picturebutton.h"
#include "database/safefile.h"
#include "database/teachersettings.h"
#include "database/textutil.h"
#include "mainwindow/tableview.h"
#include "mainwindow/mainwindow_support.h"

namespace zvtest {
namespace {

using zv::M;
using zv::W;

TEST(TableRows, RowCountIsTheWholeRowsBelowTheHeaderPlusTheHeader) {
  EXPECT_EQ(zv::TableView::TableRowCount(400, 20), 7);
  EXPECT_EQ(zv::TableView::TableRowCount(545, 28), 9);
  EXPECT_EQ(zv::TableView::TableRowCount(100, 28), 2);
  EXPECT_EQ(zv::TableView::TableRowCount(20, 28), 1);
}

class TableTest : public MainWinTest {
 protected:
  // A table whose grid is `gridHeight` high (the panel is 20 pixels taller).
  zv::Form1* TableOf(int gridHeight, int gridWidth = 600) {
    zv::Form1* f = form();
    zvtest::Child<QWidget>(f, "tablePanel")->resize(gridWidth + 41, gridHeight + 20);
    zvtest::Child<QTableWidget>(f, "Grid")->resize(gridWidth, gridHeight);
    return f;
  }
  static zv::TableView* Table(zv::Form1* f) { return zvtest::Child<zv::TableView>(f, "tablePanel"); }
  QString Cell(zv::Form1* f, int r, int c) {
    QTableWidgetItem* it = zvtest::Child<QTableWidget>(f, "Grid")->item(r, c);
    return it ? it->text() : QString();
  }
  bool HasPicture(zv::Form1* f, int r) {
    QTableWidgetItem* it = zvtest::Child<QTableWidget>(f, "Grid")->item(r, 1);
    return it && !it->data(Qt::DecorationRole).value<QPixmap>().isNull();
  }
};

TEST_F(TableTest, FiveCardsInSevenDataRowsAndScrolling) {
  // 7 data rows: 12 + 28 + 7 * 60 = 460 pixels.
  zv::Form1* f = TableOf(460);
  M.setNumCards(5);
  M.setNumFields(3);
  for (int c = 1; c <= 5; ++c) {
    M.setCardData(c, 1, QStringLiteral("name%1").arg(c));
    M.setCardData(c, 3, QStringLiteral("<i>%1</i>").arg(c));
    CardBox(f, c)->setPicture(PlainPicture(Qt::red));
  }
  M.setFieldName(1, QStringLiteral("Name"));
  M.setFieldName(3, QStringLiteral("Size"));
  f->ClearGrid();
  Table(f)->SetupTableGrid();
  Table(f)->FillTableGrid();
  EXPECT_TRUE(zvtest::Child<QWidget>(f, "tablePanel")->isVisibleTo(f));
  EXPECT_EQ(zvtest::Child<QTableWidget>(f, "Grid")->rowCount(), 8);
  EXPECT_EQ(zvtest::Child<QTableWidget>(f, "Grid")->columnCount(), 5);
  EXPECT_EQ(zvtest::Child<QScrollBar>(f, "gridScroll")->minimum(), 0);
  EXPECT_EQ(zvtest::Child<QScrollBar>(f, "gridScroll")->maximum(), 5);
  EXPECT_EQ(zvtest::Child<QScrollBar>(f, "gridScroll")->pageStep(), 6);
  EXPECT_EQ(zvtest::Child<QTableWidget>(f, "Grid")->columnWidth(0), 40);
  EXPECT_EQ(zvtest::Child<QTableWidget>(f, "Grid")->columnWidth(1), 80);
  EXPECT_EQ(zvtest::Child<QTableWidget>(f, "Grid")->columnWidth(2), (600 - 128) / 3);
  EXPECT_EQ(zvtest::Child<QTableWidget>(f, "Grid")->rowHeight(3), 60);
  EXPECT_EQ(Cell(f, 0, 2), QStringLiteral("Name"));
  EXPECT_EQ(Cell(f, 0, 4), QStringLiteral("Size"));
  EXPECT_EQ(Cell(f, 1, 0), QStringLiteral("1"));
  EXPECT_EQ(Cell(f, 5, 2), QStringLiteral("name5"));
  EXPECT_EQ(Cell(f, 5, 4), QStringLiteral("<i>5</i>"));
  EXPECT_TRUE(HasPicture(f, 5));
  for (int r : {6, 7}) {
    EXPECT_TRUE(Cell(f, r, 0).isEmpty());
    EXPECT_TRUE(Cell(f, r, 2).isEmpty());
    EXPECT_FALSE(HasPicture(f, r));
  }
  zvtest::Child<QScrollBar>(f, "gridScroll")->setValue(2);
  EXPECT_EQ(Cell(f, 1, 0), QStringLiteral("3"));
  EXPECT_EQ(Cell(f, 3, 2), QStringLiteral("name5"));
  EXPECT_TRUE(Cell(f, 4, 2).isEmpty());
  zvtest::Child<QScrollBar>(f, "gridScroll")->setValue(5);
  for (int r = 1; r < 8; ++r) {
    EXPECT_TRUE(Cell(f, r, 0).isEmpty()) << r;
    EXPECT_FALSE(HasPicture(f, r)) << r;
  }
  // Clicking a cell edits nothing.
  QTest::mouseClick(zvtest::Child<QTableWidget>(f, "Grid")->viewport(), Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_TRUE(zvtest::Child<QLineEdit>(f, "editBox")->isHidden());
  f->ClearGrid();
  EXPECT_TRUE(Cell(f, 0, 2).isEmpty());
}

TEST_F(TableTest, AnEmptyDatabaseShowsTheHeaderAndEmptyRows) {
  zv::Form1* f = TableOf(400);
  Table(f)->SetupTableGrid();
  Table(f)->FillTableGrid();
  EXPECT_EQ(zvtest::Child<QScrollBar>(f, "gridScroll")->maximum(), 0);
  EXPECT_EQ(Cell(f, 0, 2), M.fieldName(1));
  EXPECT_TRUE(Cell(f, 1, 0).isEmpty());
}

// ---- long values ----

// Values whose look in a wrapped cell does not depend on what the cell leaves
// out of them (the item view draws a word longer than its line cut at the
// cell's edge, and the lines it shows from the first).
struct ShownValue {
  const char* what;
  QString value;
};
std::vector<ShownValue> LongValues() {
  const auto a = [](int n) { return QString(n, QLatin1Char('a')); };
  // Qt lays text out in items of 4096 characters: 81,850 letters put the
  // spaces after them across an item's end, which ends a line there.
  static_assert(81850 % 4096 == 4026);
  return {
      {"a short value", QStringLiteral("Rex")},
      {"a few words", QStringLiteral("The quick brown fox jumps over the lazy dog")},
      {"one long word", a(85000)},
      {"a long word and more words", a(85000) + QStringLiteral(" bbb ccc ddd")},
      {"long words, each on a line", a(85000) + QStringLiteral(" ") + QString(85000, QLatin1Char('b')) +
                                         QStringLiteral(" ") + QString(9000, QLatin1Char('c')) + QStringLiteral(" d")},
      {"spaces after a long word across an item's end", a(81850) + QString(200, QLatin1Char(' ')) + QStringLiteral("b")},
      {"short words", QStringLiteral("lorem ipsum ").repeated(7000)},
      {"lines broken after hyphens", QStringLiteral("ab-").repeated(28000)},
      {"a long run of spaces", QStringLiteral("a") + QString(85000, QLatin1Char(' ')) + QStringLiteral("b c")},
      {"spaces, then words", QString(3000, QLatin1Char(' ')) + QStringLiteral("x y z")},
      {"line feeds", QStringLiteral("one\ntwo\nthree\nfour")},
      {"line feeds round a long word", QStringLiteral("x\n\n") + a(85000) + QStringLiteral("\nlast")},
      {"line feeds only", QString(85000, QLatin1Char('\n')) + QStringLiteral("x")},
      {"tabs", QStringLiteral("a\t").repeated(40000)},
      {"no-break spaces", (QStringLiteral("a") + QChar(0xA0)).repeated(40000)},
      {"signs that take no room", QString(85000, QChar(1)) + QStringLiteral(" bbb")},
      {"form feeds, drawn as nothing", QStringLiteral("a") + QString(85000, QLatin1Char('\f')) + QStringLiteral("b c")},
      {"carriage returns, drawn as nothing", QStringLiteral("a\rb\r").repeated(20000) + QString(9000, QLatin1Char('\r')) +
                                                QStringLiteral("c d")},
      {"vertical tabs, drawn as boxes", QStringLiteral("a") + QString(85000, QLatin1Char('\v')) + QStringLiteral("b c")},
      {"Windows-1252 letters", QString::fromUtf8("\u00e9\u20ac\u00df").repeated(28000) + QStringLiteral(" end")},
      // A word that may break only past its beginning: the lines after it
      // are its own runs of letters.
      {"a word broken after hyphens past its beginning",
       a(500) + "-" + QString(5000, 'b') + "-" + QString(5000, 'c') + "-" + QString(5000, 'd')},
      {"a word broken after slashes past its beginning",
       a(500) + "/" + QString(5000, 'b') + "/" + QString(5000, 'c') + "/" + QString(5000, 'd')},
      {"a word broken at soft hyphens past its beginning", a(500) + QChar(0xAD) + QString(5000, 'b') + QChar(0xAD) +
                                                               QString(5000, 'c') + QChar(0xAD) + QString(5000, 'd')},
  };
}

// Each cell shows a value (and the header a field name) as it shows it
// whole, pixel for pixel, though a long value is given to the cell only as
// far as the cell shows it.
TEST_F(TableTest, ACellShowsALongValueAsWholeThoughItHoldsOnlyWhatItShows) {
  zv::Form1* f = TableOf(460);
  f->resize(800, 600);
  f->show();
  auto* grid = zvtest::Child<QTableWidget>(f, "Grid");
  M.setNumCards(1);
  M.setNumFields(3);
  for (const ShownValue& c : LongValues()) {
    SCOPED_TRACE(c.what);
    for (int field = 1; field <= 3; ++field) M.setCardData(1, field, c.value);
    M.setFieldName(1, c.value);
    f->ClearGrid();
    Table(f)->SetupTableGrid();
    Table(f)->FillTableGrid();
    for (const QPoint cell : {QPoint(2, 0), QPoint(2, 1), QPoint(4, 1)}) {
      QTableWidgetItem* it = grid->item(cell.y(), cell.x());
      ASSERT_NE(it, nullptr);
      if (c.value.size() > 30000) {
        EXPECT_LT(it->text().size(), 30000) << "no more than the cell shows";
      }
      const QRect place = grid->visualItemRect(it);
      const QImage shown = grid->viewport()->grab(place).toImage();
      it->setText(c.value);
      const QImage whole = grid->viewport()->grab(place).toImage();
      EXPECT_EQ(shown, whole) << "cell " << cell.x() << ", " << cell.y();
    }
  }
  // A long word is kept no longer than a few lines of it.
  M.setCardData(1, 1, QString(85000, QLatin1Char('a')));
  Table(f)->FillTableGrid();
  EXPECT_LT(Cell(f, 1, 2).size(), 10000);
}

// ---- dropping a picture on a row ----

class DropTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    db_ = tempPath(QStringLiteral("db"));
    WriteDatabase(db_, {QStringLiteral("Name"), QStringLiteral("Colour")},
                  {{QStringLiteral("AAAAAAAA"), QStringLiteral("01000100"), {QStringLiteral("One")}, PlainPicture(Qt::red)},
                   {QStringLiteral("BBBBBBBB"), QStringLiteral("02000100"), {QStringLiteral("Two")}, PlainPicture(Qt::red)}});
    picture_ = tempPath(QStringLiteral("blue.png"));
    PlainPicture(Qt::blue).save(picture_);
    M.setDbPath(db_);
    f_ = TableOf(400);
    ASSERT_TRUE(f_->LoadAllCards());
    f_->SwitchView(QStringLiteral("table"));
  }
  // Centre of row r's picture cell.
  QPoint RowPicture(int r) { return QPoint(80, zvtest::Child<QTableWidget>(f_, "Grid")->rowViewportPosition(r) + 30); }
  QByteArray Bmp(const char* name) { return ReadBytes(db_ + QLatin1Char('/') + QLatin1String(name) + ".bmp"); }
  QString db_, picture_;
  zv::Form1* f_ = nullptr;
};

TEST_F(DropTest, APictureDroppedOnARowBecomesThatCardsPicture) {
  const QByteArray before = Bmp("AAAAAAAA");
  Table(f_)->Grid_OLEDragDrop({picture_, tempPath(QStringLiteral("other.png"))}, RowPicture(2));
  EXPECT_EQ(W().currentCard, 2);
  EXPECT_EQ(Bmp("AAAAAAAA"), before);
  const QImage saved(db_ + QStringLiteral("/BBBBBBBB.bmp"));
  EXPECT_EQ(saved.pixelColor(80, 60), QColor(Qt::blue));
  EXPECT_EQ(saved.pixelColor(0, 0), QColor(Qt::white)) << "painted at offset 1, 1";
  EXPECT_EQ(CardBox(f_, 2)->picture().pixelColor(60, 50), QColor(Qt::blue));
  EXPECT_EQ(zvtest::Child<QTableWidget>(f_, "Grid")->item(2, 1)->data(Qt::DecorationRole).value<QPixmap>().toImage().pixelColor(60, 50),
            QColor(Qt::blue));
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(DropTest, DropsOutsideAPictureCellOfACardChangeNothing) {
  const QByteArray a = Bmp("AAAAAAAA"), b = Bmp("BBBBBBBB");
  const int last = zvtest::Child<QTableWidget>(f_, "Grid")->rowCount() - 1;
  const QPoint places[] = {QPoint(20, RowPicture(1).y()), QPoint(200, RowPicture(1).y()),  // number, field
                           RowPicture(3),                                                   // no card
                           QPoint(80, zvtest::Child<QTableWidget>(f_, "Grid")->rowViewportPosition(last) + 5),             // last row
                           QPoint(80, 10)};                                                 // header
  for (QPoint p : places) Table(f_)->Grid_OLEDragDrop({picture_}, p);
  Table(f_)->Grid_OLEDragDrop({}, RowPicture(1));
  EXPECT_EQ(Bmp("AAAAAAAA"), a);
  EXPECT_EQ(Bmp("BBBBBBBB"), b);
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(DropTest, AFileThatIsNotAPictureChangesNothingAndSaysSo) {
  const QString text = tempPath(QStringLiteral("notes.png"));
  WriteBytes(text, "hello");
  const QByteArray a = Bmp("AAAAAAAA");
  const QImage shown = CardBox(f_, 1)->picture();
  Table(f_)->Grid_OLEDragDrop({text}, RowPicture(1));
  EXPECT_EQ(Bmp("AAAAAAAA"), a);
  EXPECT_EQ(CardBox(f_, 1)->picture(), shown);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("not a picture")));
}

// Dropped pictures go through the guarded loader: a 66-byte bitmap whose
// header claims 8000 x 8000 pixels is refused unread, and one of 15113 x 2304
// is made small while it is read; either way the card stays whole.
TEST_F(DropTest, AHugePictureIsRefusedOrMadeSmallWhileItIsRead) {
  const struct {
    int width, height;
    bool refused;
  } cases[] = {{8000, 8000, true}, {15113, 2304, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    sp->messages.clear();
    const QString path = tempPath(QStringLiteral("huge.bmp"));
    QImage(8, 1, QImage::Format_Mono).save(path, "BMP");
    QByteArray bytes = ReadBytes(path);
    for (auto [at, v] : {std::pair{18, c.width}, {22, c.height}}) bytes[at] = char(v & 0xFF), bytes[at + 1] = char(v >> 8);
    WriteBytes(path, bytes);
    const QByteArray before = Bmp("AAAAAAAA");
    Table(f_)->Grid_OLEDragDrop({path}, RowPicture(1));
    if (c.refused) {
      EXPECT_EQ(Bmp("AAAAAAAA"), before);
      ASSERT_EQ(sp->messages.size(), 1);
      EXPECT_TRUE(sp->messages[0].text.contains(QStringLiteral("too large"))) << sp->messages[0].text.toStdString();
    } else {
      EXPECT_NE(Bmp("AAAAAAAA"), before);
      EXPECT_TRUE(sp->messages.isEmpty());
    }
  }
}

// As in the card editor, whose picture area is greyed then.
TEST_F(DropTest, ALockedDatabaseKeepsThePictureOfTheRow) {
  ASSERT_TRUE(zv::ini::Write(zv::ini::LockDBStatus, "1"));
  const QByteArray before = Bmp("AAAAAAAA");
  Table(f_)->Grid_OLEDragDrop({picture_}, RowPicture(1));
  EXPECT_EQ(Bmp("AAAAAAAA"), before);
  EXPECT_EQ(sp->beeps, 1);
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, zv::TeacherLockText(zv::LockedChange::CardPicture));
  EXPECT_EQ(CardBox(f_, 1)->picture().pixelColor(60, 50), QColor(Qt::red));
}

// Another pupil saved a picture for the card after this window read it (the
// refresh is off): the pupil is asked, Enter keeps theirs and the card then
// shows it. A picture this window wrote itself is no one else's.
TEST_F(DropTest, APictureAnotherPupilSavedSinceTheRowWasShownIsReplacedOnlyWhenThePupilSaysYes) {
  const QByteArray theirs = BmpBytes(PlainPicture(Qt::green));
  const struct {
    const char* what;
    bool otherSaves;
    bool droppedBefore;  // this pupil's own drop came first
    std::optional<zv::MsgAnswer> answer;  // none: Enter
    bool asked;
    QColor after;
  } cases[] = {
      {"the other pupil saved, Enter", true, false, std::nullopt, true, Qt::green},
      {"the other pupil saved, Yes", true, false, zv::MsgAnswer::Yes, true, Qt::blue},
      {"the other pupil saved after this pupil's own drop, Enter", true, true, std::nullopt, true, Qt::green},
      {"only this pupil's own drop came first", false, true, std::nullopt, false, Qt::blue},
  };
  // Pictures written just before they were read (their stamps cannot tell a
  // rewrite), and pictures written long before (the clock set ahead).
  for (const bool longAgo : {false, true}) {
    std::optional<StampClockSet> later;
    if (longAgo) later.emplace([] { return QDateTime::currentMSecsSinceEpoch() * 1'000'000 + 3'600'000'000'000; });
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (longAgo ? ", written long before" : ", written just before"));
      ASSERT_TRUE(f_->LoadAllCards());
      f_->SwitchView(QStringLiteral("table"));
      if (c.droppedBefore) Table(f_)->Grid_OLEDragDrop({picture_}, RowPicture(1));
      // Another picture of the same size, as the program writes them.
      if (c.otherSaves) WriteBytes(db_ + QStringLiteral("/AAAAAAAA.bmp"), theirs);
      sp->messages.clear();
      sp->answers.clear();
      if (c.answer) sp->answers = {*c.answer};
      Table(f_)->Grid_OLEDragDrop({picture_}, RowPicture(1));
      ASSERT_EQ(sp->messages.size(), c.asked ? 1 : 0);
      if (c.asked) { EXPECT_EQ(sp->messages[0].buttons, zv::MsgButtons::YesNoKeepTheirs); }
      EXPECT_EQ(QImage::fromData(Bmp("AAAAAAAA")).pixelColor(80, 60), c.after);
      EXPECT_EQ(CardBox(f_, 1)->picture().pixelColor(60, 50), c.after) << "the card shows what the folder holds";
      // Put back for the next case.
      WriteBytes(db_ + QStringLiteral("/AAAAAAAA.bmp"), BmpBytes(PlainPicture(Qt::red)));
    }
  }
}

// A picture read just after it was written, rewritten by the other pupil
// within one tick of a coarse file system clock: its stamp stays the same,
// its content tells.
TEST_F(DropTest, AnotherPupilsPictureIsAskedAboutAlsoWhenItsRewriteLeftItsStampAlone) {
  const QString path = db_ + QStringLiteral("/AAAAAAAA.bmp");
  MappedFile mapped(path);
  // Written through the mapping once, so that writing it again there leaves its times alone.
  ASSERT_TRUE(mapped.write(BmpBytes(PlainPicture(Qt::red))));
  const zv::FileStamp written = zv::StampOf(path);
  const StampClockJustAfter justAfter(written);
  ASSERT_TRUE(f_->LoadAllCards());
  f_->SwitchView(QStringLiteral("table"));
  ASSERT_TRUE(mapped.write(BmpBytes(PlainPicture(Qt::green))));
  ASSERT_EQ(zv::StampOf(path), written) << "the rewrite this test needs, one its stamp misses, was not made";
  Table(f_)->Grid_OLEDragDrop({picture_}, RowPicture(1));
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(QImage::fromData(Bmp("AAAAAAAA")).pixelColor(80, 60), QColor(Qt::green));
}

// The question about another pupil's picture is a window opened for one
// card: while it is open a tick of the automatic refresh reads nothing, so
// Yes gives the dropped picture to the card of the row it was dropped on,
// though another pupil added a card meanwhile whose name sorts before it
// (a reading would have given that row's number to another card).
TEST_F(DropTest, YesGivesThePictureToTheDroppedOnCardThoughAnotherPupilAddedOneWhileTheQuestionWasOpen) {
  f_->SetAutoRefresh(QStringLiteral("On"));
  WriteBytes(db_ + QStringLiteral("/BBBBBBBB.bmp"), BmpBytes(PlainPicture(Qt::green)));  // theirs, since it was shown
  const QByteArray aBefore = Bmp("AAAAAAAA");
  bool ticked = false;
  sp->answers = {zv::MsgAnswer::Yes};
  sp->whileShown = [&](const zv::ShownMessage&) {
    if (ticked) return;
    ticked = true;
    for (const char* ext : {".zcd", ".bmp"})
      ASSERT_TRUE(QFile::copy(db_ + QStringLiteral("/AAAAAAAA") + ext, db_ + QStringLiteral("/AAAAAAA0") + ext));
    f_->waitForPictures();
    f_->refreshTimer_Timer();
  };
  Table(f_)->Grid_OLEDragDrop({picture_}, RowPicture(2));
  sp->whileShown = nullptr;
  f_->SetAutoRefresh(QStringLiteral("Off"));
  ASSERT_TRUE(ticked);
  EXPECT_EQ(Bmp("AAAAAAAA"), aBefore) << "another card's picture was replaced";
  EXPECT_EQ(QImage::fromData(Bmp("BBBBBBBB")).pixelColor(80, 60), QColor(Qt::blue)) << "the dropped-on card";
}

// The table shows the cards as they were read: after a tick of the automatic
// refresh has read a card another pupil added, a picture dropped on the row
// that shows "Two" goes to the card "Two", not to the card that reading gave
// that row's number.
TEST_F(DropTest, APictureDroppedOnARowGoesToTheCardTheRowShowsAfterATickRenumberedTheCards) {
  f_->SetAutoRefresh(QStringLiteral("On"));
  for (const char* ext : {".zcd", ".bmp"})
    ASSERT_TRUE(QFile::copy(db_ + QStringLiteral("/AAAAAAAA") + ext, db_ + QStringLiteral("/AAAAAAA0") + ext));
  f_->waitForPictures();
  f_->refreshTimer_Timer();
  f_->SetAutoRefresh(QStringLiteral("Off"));
  ASSERT_EQ(M.cardName(2), "AAAAAAAA") << "the tick read the new card";
  // The card the row shows ("One" is AAAAAAAA and AAAAAAA0, "Two" BBBBBBBB).
  const QString shown = Cell(f_, 2, 2);
  ASSERT_TRUE(shown == QLatin1String("One") || shown == QLatin1String("Two")) << shown.toStdString();
  const char* meant = shown == QLatin1String("Two") ? "BBBBBBBB" : "AAAAAAAA";
  const char* other = shown == QLatin1String("Two") ? "AAAAAAAA" : "BBBBBBBB";
  const QByteArray otherBefore = Bmp(other);
  Table(f_)->Grid_OLEDragDrop({picture_}, RowPicture(2));
  EXPECT_EQ(Bmp(other), otherBefore) << "the row showed " << shown.toStdString() << ", another card took the picture";
  EXPECT_EQ(QImage::fromData(Bmp(meant)).pixelColor(80, 60), QColor(Qt::blue));
}

// Another pupil deleted the card a row shows, and a tick of the automatic
// refresh read the folder (the table still shows the row): a picture dropped
// on that row goes to no card, though that reading gave the row's number to
// another card; every card's picture stays as it was, and the pupil is told.
TEST_F(DropTest, APictureDroppedOnARowWhoseCardAnotherPupilDeletedGoesToNoCardAndThePupilIsTold) {
  f_->SetAutoRefresh(QStringLiteral("On"));
  for (const char* ext : {".zcd", ".bmp"}) ASSERT_TRUE(QFile::remove(db_ + QStringLiteral("/AAAAAAAA") + ext));
  f_->waitForPictures();
  f_->refreshTimer_Timer();
  f_->SetAutoRefresh(QStringLiteral("Off"));
  ASSERT_EQ(M.numCards(), 1) << "the tick read the folder";
  ASSERT_EQ(M.cardName(1), "BBBBBBBB");
  ASSERT_EQ(Cell(f_, 1, 2), QLatin1String("One")) << "the table shows the row as it was filled";
  const QByteArray bBefore = Bmp("BBBBBBBB");
  const QImage bShown = CardBox(f_, 1)->picture();
  Table(f_)->Grid_OLEDragDrop({picture_}, RowPicture(1));
  EXPECT_EQ(Bmp("BBBBBBBB"), bBefore) << "the card the reading numbered 1 took the picture";
  EXPECT_EQ(CardBox(f_, 1)->picture(), bShown);
  EXPECT_FALSE(QFile::exists(db_ + QStringLiteral("/AAAAAAAA.bmp"))) << "the deleted card's picture was made again";
  ASSERT_EQ(sp->messages.size(), 1);
  EXPECT_EQ(sp->messages[0].text, "Someone else has deleted this card, so it has not been given the picture.");
  EXPECT_EQ(Cell(f_, 1, 2), QLatin1String("Two")) << "the table shows the cards as they are now";
}

TEST_F(DropTest, OnATextOnlyDatabaseTheDroppedPictureIsNotSaved) {
  M.setCardSize(2);
  QFile::remove(db_ + QStringLiteral("/AAAAAAAA.bmp"));
  Table(f_)->Grid_OLEDragDrop({picture_}, RowPicture(1));
  EXPECT_FALSE(QFile::exists(db_ + QStringLiteral("/AAAAAAAA.bmp")));
  EXPECT_EQ(CardBox(f_, 1)->picture().pixelColor(60, 20), QColor(Qt::white));
}

// ---- view buttons ----

TEST_F(MainWinTest, ViewButtonsReloadSwitchAndPressThemselves) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("01000100")});
  zv::Form1* f = form();
  f->resize(800, 600);
  f->show();
  M.setDbPath(db);
  f->EnableDatabaseCommands();
  W().graphMode = 1;
  zvtest::Child<QPushButton>(f, "cmdCopyGraph")->show();
  zvtest::Child<zv::Chart>(f, "MSChart")->show();
  QTest::mouseClick(zvtest::Child<zv::PictureButton>(f, "btnTable"), Qt::LeftButton);
  EXPECT_EQ(M.numCards(), 1) << "the folder is read again";
  EXPECT_TRUE(zvtest::Child<zv::PictureButton>(f, "btnTable")->pressed());
  EXPECT_FALSE(zvtest::Child<zv::PictureButton>(f, "btnCards")->pressed());
  EXPECT_TRUE(zvtest::Child<QWidget>(f, "tablePanel")->isVisible());
  EXPECT_FALSE(zvtest::Child<zv::Chart>(f, "MSChart")->isVisible());
  EXPECT_FALSE(zvtest::Child<QPushButton>(f, "cmdCopyGraph")->isVisible());
  EXPECT_EQ(W().graphMode, 0);
  EXPECT_EQ(zvtest::Child<QTableWidget>(f, "Grid")->item(1, 2)->text(), QStringLiteral("Card 1"));

  // Another card arrives; the card view button reloads and hides the table.
  WriteDatabase(db, {QStringLiteral("Name"), QStringLiteral("Colour")},
                {{QStringLiteral("CARD0002"), QString(), {QStringLiteral("Two")}, PlainPicture(Qt::green)}});
  M.setDbPath(db);
  QTest::mouseClick(zvtest::Child<zv::PictureButton>(f, "btnCards"), Qt::LeftButton);
  EXPECT_EQ(M.numCards(), 2);
  EXPECT_TRUE(zvtest::Child<zv::PictureButton>(f, "btnCards")->pressed());
  EXPECT_FALSE(zvtest::Child<zv::PictureButton>(f, "btnTable")->pressed());
  EXPECT_FALSE(zvtest::Child<QWidget>(f, "tablePanel")->isVisible());
  EXPECT_TRUE(CardBox(f, 2)->isVisible());
  EXPECT_TRUE(sp->messages.isEmpty());
}

TEST_F(MainWinTest, NoCardImageShowsBesideOrUnderTheTable) {
  const QString db = CardsFolder(QStringLiteral("db"), {QStringLiteral("00000100"), QStringLiteral("02000400")});
  zv::Form1* f = form();
  f->resize(800, 600);
  f->show();
  M.setDbPath(db);
  f->EnableDatabaseCommands();
  f->LoadAllCards();
  zv::teacherSettings().setBCol(QStringLiteral("16711935"));  // magenta
  QTest::mouseClick(zvtest::Child<zv::PictureButton>(f, "btnTable"), Qt::LeftButton);
  ASSERT_TRUE(zvtest::Child<QWidget>(f, "tablePanel")->isVisible());
  // Cards in the panel's left margin and under its bottom edge, and a narrow window.
  for (QSize size : {QSize(800, 600), QSize(900, 700)}) {
    f->resize(size);
    CardBox(f, 1)->setPos(0, 100);
    CardBox(f, 2)->setPos(200, size.height() - 30);
    const QImage shot = f->grab().toImage();
    for (QPoint p : {QPoint(3, 120), QPoint(10, 150), QPoint(210, size.height() - 5)})
      EXPECT_EQ(shot.pixelColor(p), QColor(255, 0, 255)) << p.x() << "," << p.y();
  }
  // Back in the card view the cards show again.
  QTest::mouseClick(zvtest::Child<zv::PictureButton>(f, "btnCards"), Qt::LeftButton);
  CardBox(f, 1)->setPos(0, 100);
  EXPECT_FALSE(f->findChild<QWidget*>(QStringLiteral("tableCover"))->isVisible());
  EXPECT_TRUE(CardBox(f, 1)->isVisible());
  EXPECT_NE(f->grab(QRect(10, 150, 1, 1)).toImage().pixelColor(0, 0), QColor(255, 0, 255));
}

TEST_F(MainWinTest, SwitchViewTakesTheDefaultBackgroundWhenItsSettingIsNotANumber) {
  zv::Form1* f = form();
  zv::teacherSettings().setBCol(QStringLiteral("16711680"));
  f->SwitchView(QStringLiteral("table"));
  EXPECT_EQ(f->backgroundColour(), QColor(0, 0, 255));
  zv::teacherSettings().setBCol(QStringLiteral("light blue"));
  f->SwitchView(QStringLiteral("card"));
  const QColor fallback = zv::ColourFromText(QStringLiteral("&H8000000F"), Qt::black);
  EXPECT_EQ(f->backgroundColour(), fallback);
  EXPECT_FALSE(zvtest::Child<QWidget>(f, "tablePanel")->isVisibleTo(f));
  // The window is painted in it, and nobody is told.
  f->resize(800, 600);
  EXPECT_EQ(f->grab(QRect(700, 500, 1, 1)).toImage().pixelColor(0, 0), fallback);
  EXPECT_TRUE(sp->messages.isEmpty());
}

}  // namespace
}  // namespace zvtest
