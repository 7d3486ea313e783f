// The clues viewer: the database's questions above the other windows.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include "controls/picturebutton.h"
#include "database/module1.h"
#include "database/safefile.h"
#include "mainwindow/form1.h"
#include "teacher/teacher.h"
#include "teacher/teacher_support.h"

using namespace zv;

namespace zvtest {
namespace {

// Fixture for the clues viewer: it builds a database folder and finds the viewer and its widgets
// by their object names.
class CluesTest : public TeacherTest {
 protected:
  // Builds a database named Pets in the temporary area, points M at it, and returns the path M
  // reports, so each test works on the same folder the program reads.
  QString db() {
    M.setDbPath(MakeDatabase(tempPath(QStringLiteral("Pets")), 1));
    return M.dbPath();
  }
  // Returns the open viewer, or null once it has closed; several checks below depend on it
  // becoming null.
  static frmQuestion* viewer() { return frmQuestion::existing(); }
  static QPlainTextEdit* text(const frmQuestion* v) { return Child<QPlainTextEdit>(v, "RTF1"); }
  static QPushButton* ok(const frmQuestion* v) { return Child<QPushButton>(v, "cmdOK"); }
};

TEST_F(CluesTest, ShowsTheQuestionsFileOrSaysThereAreNone) {
  const struct {
    const char* what;
    bool database;
    int kind;  // 0 file, 1 none, 2 a folder of that name
    QByteArray bytes;
    const char* shown;
  } cases[] = {
      {"questions", true, 0, "Which pet is oldest?\r\nCaf\xE9 or tea?\r\n", "Which pet is oldest?\nCaf\u00e9 or tea?\n"},
      {"empty", true, 0, "", ""},
      {"missing", true, 1, {}, "No Information Setup!"},
      {"unreadable", true, 2, {}, "No Information Setup!"},
      {"no database", false, 1, {}, "No Information Setup!"},
  };
  // Each case first clears the database path, so a folder left by the previous case cannot be
  // read.
  for (const auto& c : cases) {
    M.setDbPath(QString());
    if (c.database) {
      const QString folder = db();
      // MakeDatabase may leave a Questions.txt behind, so it is removed; only the case's kind then
      // decides what exists there.
      QFile::remove(folder + QStringLiteral("/Questions.txt"));
      if (c.kind == 0) WriteBytes(folder + QStringLiteral("/Questions.txt"), c.bytes);
      // A directory with the file's name exists but cannot be read as text; it must give the same
      // message as a missing file.
      if (c.kind == 2) QDir(folder).mkpath(QStringLiteral("Questions.txt"));
    }
    ShowClues();
    ASSERT_NE(viewer(), nullptr) << c.what;
    // The expected text shows Windows line ends turned into plain newlines, and the non-ASCII byte
    // read as a single-byte character rather than as UTF-8.
    EXPECT_EQ(text(viewer())->toPlainText(), QString::fromUtf8(c.shown)) << c.what;
    EXPECT_TRUE(text(viewer())->isReadOnly());
    // The viewer is deleted after each case; otherwise the next ShowClues would raise the open
    // window without reading the file again, as a later test shows.
    delete viewer();
    QDir(tempPath(QStringLiteral("Pets"))).removeRecursively();
  }
}

// A "Questions.txt" that is a link or larger than a notes file may be is not
// read: the viewer says why instead. One at the limit is shown whole.
TEST_F(CluesTest, ALinkOrAnOversizedQuestionsFileIsNotShown) {
  const qint64 limit = kMaxTextFileBytes;
  const QString outside = tempPath(QStringLiteral("outside.txt"));
  // Builds exactly `limit` bytes: lines of 99 'q' plus a newline, then the remainder. For example,
  // a limit of 1050 gives 10 such lines and 50 more 'q', and the ASSERT checks the total.
  const QByteArray atLimit = (QByteArray(99, 'q') + '\n').repeated(limit / 100) + QByteArray(limit % 100, 'q');
  ASSERT_EQ(atLimit.size(), limit);
  enum class Kind { LinkToAFile, LinkToNothing, AtTheLimit, OverTheLimit, FiftyMegabytes };
  const struct {
    const char* what;
    Kind kind;
  } cases[] = {
      {"a link to a file outside", Kind::LinkToAFile},
      {"a link to nothing", Kind::LinkToNothing},
      {"a file at the limit", Kind::AtTheLimit},
      {"one byte over the limit", Kind::OverTheLimit},
      {"50 MB", Kind::FiftyMegabytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    M.setDbPath(QString());
    const QString folder = db();
    const QString questions = folder + QStringLiteral("/Questions.txt");
    QFile::remove(questions);
    // The outside file is removed for every case, so in the link-to-nothing case the link really
    // points at nothing.
    QFile::remove(outside);
    QString shown;
    switch (c.kind) {
      case Kind::LinkToAFile:
        WriteBytes(outside, "Outside questions\r\n");
        // Both link cases create the same link; only the first gives it an existing target.
        [[fallthrough]];
      case Kind::LinkToNothing:
        ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(questions).constData()), 0);
        // The expected text comes from FileReadMessage itself, so this test follows that message's
        // wording rather than repeating it.
        shown = FileReadMessage(FileRead::Link, questions);
        break;
      case Kind::AtTheLimit:
        WriteBytes(questions, atLimit);
        // Latin-1 conversion is exact here, because the content is only 'q' and newlines.
        shown = QString::fromLatin1(atLimit);
        break;
      case Kind::OverTheLimit:
      case Kind::FiftyMegabytes: {
        QFile f(questions);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Growing the file by resize writes no data, so even 50 MB costs almost nothing on disk.
        // Only the reported size has to exceed the limit.
        ASSERT_TRUE(f.resize(c.kind == Kind::OverTheLimit ? limit + 1 : qint64(50) << 20));  // sparse
        shown = TooLargeToShowMessage(questions);
        break;
      }
    }
    ShowClues();
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(text(viewer())->toPlainText(), shown);
    delete viewer();
    // Showing the viewer must leave the link's target alone: the outside file still exists only in
    // the case that created it.
    EXPECT_EQ(QFile::exists(outside), c.kind == Kind::LinkToAFile);
    QDir(tempPath(QStringLiteral("Pets"))).removeRecursively();
  }
}

TEST_F(CluesTest, OpensTopLeftAboveTheOthersAndModeless) {
  db();
  Form1::instance()->show();
  // Through the main window's clue button.
  zvtest::Child<zv::PictureButton>(Form1::instance(), "cmdQuestion")->show();
  QTest::mouseClick(zvtest::Child<zv::PictureButton>(Form1::instance(), "cmdQuestion"), Qt::LeftButton);
  // A QPointer becomes null when its object is deleted, so later checks can tell a closed but
  // living window from a destroyed one.
  QPointer<frmQuestion> v = viewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  EXPECT_FALSE(v->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Database Clues"));
  EXPECT_EQ(v->pos(), QPoint(0, 0));
  EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(ok(v)->isDefault());
  EXPECT_EQ(ok(v)->text(), QStringLiteral("OK"));
  // Moved away and closed: the next one opens at the corner again, released from the top.
  v->move(300, 200);
  v->close();
  EXPECT_FALSE(v->isVisible());
  ASSERT_FALSE(v.isNull());
  // After closing, the old window has lost its stay-on-top flag and viewer() no longer returns it,
  // even though the object still exists.
  EXPECT_FALSE(v->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(viewer(), nullptr);
  ShowClues();
  ASSERT_NE(viewer(), nullptr);
  // A new window is built, and it opens at the corner again instead of at 300,200, so no position
  // is carried over.
  EXPECT_NE(viewer(), v.data());
  EXPECT_EQ(viewer()->pos(), QPoint(0, 0));
}

TEST_F(CluesTest, ASecondClickRaisesTheSameWindowWithoutReading) {
  const QString folder = db();
  WriteBytes(folder + QStringLiteral("/Questions.txt"), "first\r\n");
  ShowClues();
  frmQuestion* first = viewer();
  // The file is changed while the viewer is open; if the second call read it again, the text would
  // no longer be "first".
  WriteBytes(folder + QStringLiteral("/Questions.txt"), "saved meanwhile\r\n");
  first->move(100, 100);
  ShowClues();
  EXPECT_EQ(viewer(), first);
  EXPECT_EQ(text(first)->toPlainText(), QStringLiteral("first\n"));
  EXPECT_EQ(first->pos(), QPoint(100, 100));
  EXPECT_TRUE(first->isVisible());
}

TEST_F(CluesTest, LayoutFollowsTheWindowsSizeDownToZero) {
  ShowClues();
  frmQuestion* v = viewer();
  // The sizes below are outer sizes, frame included.
  const QSize frame = v->frameGeometry().size() - v->size();
  const struct {
    QSize size;
    QRect text, ok;
  } cases[] = {
      {{474, 221}, {8, 8, 447, 127}, {184, 148, 105, 33}},
      {{700, 500}, {8, 8, 673, 406}, {297, 427, 105, 33}},
      {{60, 80}, {8, 8, 33, 0}, {0, 21, 105, 33}},         // too small: zero sizes
      {{10, 10}, {8, 8, 0, 0}, {0, 21, 105, 33}},
  };
  for (const auto& c : cases) {
    // resize sets the inner size, so the frame is subtracted from the outer sizes listed above.
    v->resize(c.size - frame);
    EXPECT_EQ(text(v)->geometry(), c.text) << c.size.width();
    EXPECT_EQ(ok(v)->geometry(), c.ok) << c.size.width();
  }
}

TEST_F(CluesTest, OkClosesAndGivesTheMainWindowTheFocus) {
  Form1* f = Form1::instance();
  f->show();
  ShowClues();
  QPointer<frmQuestion> v = viewer();
  // Making the viewer the active window first means that, when it closes, focus has to move back
  // to the main window.
  QApplication::setActiveWindow(v);
  QTest::mouseClick(ok(v), Qt::LeftButton);
  // After the click the viewer may already be gone or only hidden; both count as closed.
  EXPECT_TRUE(v.isNull() || !v->isVisible());
  EXPECT_EQ(viewer(), nullptr);
  // Activation arrives through the event loop, so the check is polled instead of tested once.
  QTRY_VERIFY(f->isActiveWindow());
  // Flushing deferred deletes shows that the closed viewer was scheduled with deleteLater and is
  // then destroyed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(v.isNull());
}

}  // namespace
}  // namespace zvtest
