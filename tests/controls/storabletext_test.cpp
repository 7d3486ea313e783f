// Every box whose text goes to a file or the clipboard keeps one rule: what is
// typed or pasted keeps only the characters Windows-1252 can hold, and a box
// with a length takes no more letters than it holds. Both are told with a beep
// and a tip under the box, once per paste or run of keys.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>

#include "arranging/arranging.h"
#include "board/windowstate.h"
#include "controls/refusaltip.h"
#include "controls/storabletext.h"
#include "database/textutil.h"
#include "editing/designform.h"
#include "editing/editcard.h"
#include "editing/editing.h"
#include "mainwindow/newform.h"
#include "mainwindow/opening_support.h"
#include "output/graph.h"
#include "output/output.h"
#include "output/reportform.h"
#include "teacher/teacher.h"
#include "teacher/teacherops.h"

using namespace zv;

namespace zvtest {
namespace {

// Runs `act` on the modal window `show` puts on screen, then closes that
// window when `act` left it open, so a failing case cannot hang. A window that
// never came up while `show` ran fails the test.
void WhileShown(const std::function<void()>& show, const std::function<void(QWidget*)>& act) {
  QTimer timer;
  timer.setInterval(5);
  bool acted = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QPointer<QWidget> w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    timer.stop();
    acted = true;
    act(w);
    if (w && w->isVisible()) w->close();
  });
  timer.start();
  show();
  timer.stop();
  if (!acted) ADD_FAILURE() << "the window was not shown";
}

// Types each character (a surrogate pair as one) as a key of its own.
void Type(QWidget* box, const QString& text) {
  for (qsizetype k = 0; k < text.size(); ++k) {
    const qsizetype len = text[k].isHighSurrogate() && k + 1 < text.size() ? 2 : 1;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(k, len));
    QCoreApplication::sendEvent(box, &press);
    k += len - 1;
  }
}

void Paste(QWidget* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  if (auto* line = qobject_cast<QLineEdit*>(box))
    line->paste();
  else if (auto* area = qobject_cast<QPlainTextEdit*>(box))
    area->paste();
}

QString TextOf(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
  if (auto* area = qobject_cast<QPlainTextEdit*>(box)) return area->toPlainText();
  return QStringLiteral("<not a text box>");
}

void Empty(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) {
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(box)) {
    area->selectAll();
    QTest::keyClick(area, Qt::Key_Delete);
  }
}

// Takes the tip down; the box's caret goes back to the end of its text (a box
// may select its whole text when the focus comes back to it).
void HideTip(QWidget* box) {
  QToolTip::hideText();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->end(false);
  if (auto* area = qobject_cast<QPlainTextEdit*>(box)) area->moveCursor(QTextCursor::End);
}

void SetByProgram(QWidget* box, const QString& text) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(text);
  if (auto* area = qobject_cast<QPlainTextEdit*>(box)) area->setPlainText(text);
}

// Selects the letters from `from` up to `to`.
void Select(QWidget* box, int from, int to) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) line->setSelection(from, to - from);
  if (auto* area = qobject_cast<QPlainTextEdit*>(box)) {
    QTextCursor c = area->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    area->setTextCursor(c);
  }
}

// "Only N letters fit here." for a box as wide as its text can grow: the
// letters kept, when one more would not fit.
constexpr int kAsWideAsTheBox = -1;

struct BoxCase {
  const char* window;
  const char* box;  // its object name
  std::function<void(const std::function<void(QWidget*)>&)> open;
  bool refusesDoubleQuote = false;
  int length = 0;  // letters it holds; 0: no limit
  // Reads back what the window stores of the box's text, when the case checks it.
  std::function<QString(QWidget*)> stored = {};
  // Shows a value as stored, as the window does when it opens; the box's own
  // setText or setPlainText when not given.
  std::function<void(QWidget*, const QString&)> putStored = {};
};

class StorableTextTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    sp->documents = tempPath(QStringLiteral("Docs")) + QLatin1Char('/');
    QDir().mkpath(sp->documents);
    db = CopyFolder(Fixture(QStringLiteral("editing/pets")), tempPath(QStringLiteral("pets")));
    M.setDbPath(db);
    Form1* f = Form1::instance();
    f->resize(800, 600);
    f->LoadAllCards();
  }
  void TearDown() override {
    FieldForm::destroyInstance();
    QToolTip::hideText();
    OpeningTest::TearDown();
  }
  QString db;
};

// Every box of the program that keeps the rule, opened as a pupil or a teacher reaches it.
std::vector<BoxCase> Boxes(const QString& db) {
  auto modal = [](std::function<void()> show, std::function<void(QWidget*)> before = {}) {
    return [show, before](const std::function<void(QWidget*)>& act) {
      WhileShown(show, [before, act](QWidget* w) {
        if (before) before(w);
        act(w);
      });
    };
  };
  auto reportPage = [](int page) {
    return [page](QWidget* w) { Child<QTabWidget>(w, "repTab")->setCurrentIndex(page); };
  };
  auto titlesPage = [](QWidget* w) {
    auto* ok = Child<QPushButton>(w, "OKbut");
    auto* next = Child<QPushButton>(w, "nextBut");
    while (!ok->isVisible() && next->isVisible()) next->click();
  };
  auto fieldDetails = [](const std::function<void(QWidget*)>& act) {
    FieldForm* f = FieldForm::instance();
    Child<QCheckBox>(f, "UseList")->setChecked(true);
    f->show();
    act(f);
    FieldForm::destroyInstance();
  };
  return {
      {"the card editor", "DataBox1", modal([] { OpenCardEditor(1); }), true, kAsWideAsTheBox,
       [](QWidget* w) {
         const QString card = M.cardName(W().currentCard);
         static_cast<editCard*>(w)->ok_but_Click();
         for (int c = 1; c <= M.numCards(); ++c)
           if (M.cardName(c) == card) return M.cardData(c, 1);
         return QStringLiteral("<card gone>");
       },
       [](QWidget* w, const QString& value) {
         // Stored in the card file, which the editor reads as it is filled.
         std::array<QString, kFieldSlots> values{};
         for (int f = 1; f < kFieldSlots; ++f) values[size_t(f)] = M.cardData(W().currentCard, f);
         values[1] = value;
         EXPECT_TRUE(SaveCardFile(W().currentCard, values));
         static_cast<editCard*>(w)->Fill(W().currentCard);
       }},
      {"the field details", "fieldNameBox", fieldDetails, true, 20},
      {"the field details", "possAnswer1", fieldDetails, true, 17},
      {"the report window", "design", modal(ShowReportForm, reportPage(0))},
      {"the report window", "RepBox", modal(ShowReportForm, reportPage(1))},
      // Its limit, the size its file is read back with, is far beyond what
      // this table pastes; the report tests fill it.
      {"the report window", "RTF1", modal(ShowReportForm, reportPage(2)), false, 0,
       [db](QWidget* w) {
         static_cast<reportForm*>(w)->BtnSave_Click();
         QByteArray saved = ReadBytes(db + QStringLiteral("/Questions.txt"));
         if (saved.endsWith("\r\n")) saved.chop(2);
         return FromCp1252(saved);
       }},
      {"the statistics", "display", modal(ShowStatistics)},
      {"the graph wizard", "graphTitle", modal(MakeGraph, titlesPage)},
      {"the graph wizard", "graphXTitle", modal(MakeGraph, titlesPage)},
      {"the graph wizard", "graphYTitle", modal(MakeGraph, titlesPage)},
      {"the teacher options", "WorkingDirTxt",
       modal(ShowTeacherOptions, [](QWidget* w) { Child<QRadioButton>(w, "Opt2")->click(); }), false, 0,
       [](QWidget* w) {
         static_cast<TeacherOps*>(w)->ok_but_Click();
         return GetIni(QStringLiteral("Working Dir"), QStringLiteral("Path"));
       }},
      {"the new-database wizard", "DBName",
       modal([] { NewForm::showWizard(); }, [](QWidget* w) { Child<QPushButton>(w, "N1")->click(); })},
      {"the file dialog", "SelectedFnameBox",
       [](const std::function<void(QWidget*)>& act) {
         FileForm* f = FileForm::instance();
         f->show();
         act(f);
         f->hide();
       }},
      {"the find dialog", "valBox0", modal(FindCards)},
  };
}

TEST_F(StorableTextTest, EveryBoxRefusesWhatTheFilesCannotHoldAndSaysWhenATextIsCut) {
  const QString chinese = QString::fromUtf8("\xe6\xbc\xa2");
  const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
  const QString accents = QString::fromUtf8("\xc3\xa9\xe2\x82\xac");  // é and the euro sign have a place
  const QString long150(150, QLatin1Char('n'));

  for (const BoxCase& c : Boxes(db)) {
    SCOPED_TRACE(std::string(c.window) + ", " + c.box);
    bool reached = false;
    c.open([&](QWidget* window) {
      reached = true;
      auto* box = Child<QWidget>(window, QString::fromLatin1(c.box));
      if (!box) return;
      box->setFocus();

      // A paste keeps what the files can hold: one beep, one tip.
      Empty(box);
      sp->beeps = 0;
      Paste(box, QStringLiteral("a") + accents + chinese + emoji + QStringLiteral("b"));
      EXPECT_EQ(TextOf(box), QStringLiteral("a") + accents + QStringLiteral("b"));
      EXPECT_EQ(sp->beeps, 1);
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text(), RefusalText(Refusal::Character));

      // Typed: a run of refused keys beeps once; a key taken ends the run.
      Empty(box);
      sp->beeps = 0;
      Type(box, QStringLiteral("x") + chinese + emoji + QStringLiteral("y") + chinese);
      EXPECT_EQ(TextOf(box), QStringLiteral("xy"));
      EXPECT_EQ(sp->beeps, 2);

      // A double quote, where the database's files cannot keep one.
      Empty(box);
      sp->beeps = 0;
      Type(box, QStringLiteral("say \"\"hi"));
      EXPECT_EQ(TextOf(box), c.refusesDoubleQuote ? QStringLiteral("say hi") : QStringLiteral("say \"\"hi"));
      EXPECT_EQ(sp->beeps, c.refusesDoubleQuote ? 1 : 0);
      if (c.refusesDoubleQuote) { EXPECT_EQ(QToolTip::text(), RefusalText(Refusal::DoubleQuote)); }

      // 150 letters pasted: a box with a length keeps what fits and says how much.
      Empty(box);
      HideTip(box);
      sp->beeps = 0;
      Paste(box, long150);
      const QString kept = TextOf(box);
      if (c.length == 0) {
        EXPECT_EQ(kept, long150);
        EXPECT_EQ(sp->beeps, 0);
        EXPECT_FALSE(QToolTip::isVisible());
      } else {
        const int fits = c.length == kAsWideAsTheBox ? int(kept.size()) : c.length;
        EXPECT_EQ(kept, long150.left(fits));
        if (c.length == kAsWideAsTheBox) {
          const QFontMetrics m(box->font());
          EXPECT_LT(m.horizontalAdvance(kept), box->width());
          EXPECT_GE(m.horizontalAdvance(kept + QLatin1Char('n')), box->width());
          EXPECT_EQ(sp->beeps, 150 - fits) << "this box beeps for each letter it cuts";
        } else {
          EXPECT_EQ(sp->beeps, 1);
        }
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), CutText(fits));
        // More keys in the same run: no tip again.
        HideTip(box);
        const int beepsBefore = sp->beeps;
        Type(box, QStringLiteral("nn"));
        EXPECT_EQ(TextOf(box), kept);
        EXPECT_FALSE(QToolTip::isVisible()) << "the tip came again within one run";
        EXPECT_EQ(sp->beeps, beepsBefore + (c.length == kAsWideAsTheBox ? 2 : 0));
        // A letter taken back ends the run: the next one cut is told again.
        QTest::keyClick(box, Qt::Key_Backspace);
        Type(box, QStringLiteral("nn"));
        EXPECT_EQ(TextOf(box), kept);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), CutText(fits));

        // A few MB pasted: cut to the room the box has before its letters are
        // looked at one by one.
        Empty(box);
        HideTip(box);
        sp->beeps = 0;
        if (c.length == kAsWideAsTheBox) {
          // Measured letter by letter only up to a letter per pixel of the
          // box: it beeps for those, not for every letter pasted.
          Paste(box, QString(3'000'000, QLatin1Char('n')));
          EXPECT_LE(sp->beeps, box->width() - fits);
        } else {
          // The letters that fit, one more, then only letters that cannot be
          // kept: none of those is looked at once the box is full, so only
          // the cut is told.
          Paste(box, kept + QStringLiteral("n") + QString(3'000'000, chinese[0]));
          EXPECT_EQ(sp->beeps, 1);
        }
        EXPECT_EQ(TextOf(box), kept);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), CutText(fits));
      }

      // Letters that cannot be kept are left out before a paste is cut to the
      // box's room: more of them than it has room for, then the 150 letters,
      // still bring in what fits of those letters.
      Empty(box);
      sp->beeps = 0;
      Paste(box, QString(5000, chinese[0]) + long150);
      EXPECT_EQ(TextOf(box), kept);
      EXPECT_EQ(sp->beeps, 1 + (c.length == kAsWideAsTheBox ? 150 - int(kept.size()) : 0));
      EXPECT_EQ(QToolTip::text(), kept.size() < long150.size()
                                      ? RefusalText(Refusal::Character) + QLatin1Char('\n') + CutText(int(kept.size()))
                                      : RefusalText(Refusal::Character));

      // A stored value longer than the box holds: a paste in place of part of
      // it replaces that part and keeps what fits, the value growing no longer.
      const QString a100(100, QLatin1Char('a')), c100(100, QLatin1Char('c'));
      const QString stored300 = a100 + QString(100, QLatin1Char('b')) + c100;
      const auto putStored = [&](const QString& value) {
        if (c.putStored)
          c.putStored(window, value);
        else
          SetByProgram(box, value);
      };
      putStored(stored300);
      sp->beeps = 0;
      Select(box, 100, 200);
      Paste(box, QStringLiteral("Hello world"));
      EXPECT_EQ(TextOf(box), a100 + QStringLiteral("Hello world") + c100);
      EXPECT_EQ(sp->beeps, 0);
      // Taken whole, it ended the run: a cut is told again.
      putStored(stored300);
      Select(box, 100, 200);
      Paste(box, long150);
      if (c.length == 0) {
        EXPECT_EQ(TextOf(box), a100 + long150 + c100);
        EXPECT_EQ(sp->beeps, 0);
      } else {
        EXPECT_EQ(TextOf(box), a100 + long150.left(100) + c100);
        EXPECT_EQ(sp->beeps, 1);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), CutText(c.length == kAsWideAsTheBox ? 300 : c.length));
      }

      // Text the program puts in is taken as it is.
      sp->beeps = 0;
      SetByProgram(box, emoji + long150);
      EXPECT_EQ(TextOf(box), emoji + long150);
      EXPECT_EQ(sp->beeps, 0);

      // What the window stores is what the box kept.
      if (c.stored) {
        Empty(box);
        Paste(box, QStringLiteral("Tom") + emoji + accents);
        EXPECT_EQ(c.stored(window), QStringLiteral("Tom") + accents);
      }
    });
    EXPECT_TRUE(reached) << "the box was never reached, so nothing of it was tested";
  }
}

// The card editor's value boxes and every other one-line box find what a
// change brought in the same way: a letter typed into a run of the same
// letters is one letter added, never the kept text counted twice.
TEST(ChangeBetween, FindsWhatAChangeBroughtInBetweenTheTextKeptInFrontAndBehind) {
  const struct {
    const char* before;
    const char* now;
    qsizetype front, back;
    const char* added;
  } cases[] = {
      {"", "Cat", 0, 0, "Cat"},           // typed into an empty box
      {"Ct", "Cat", 1, 1, "a"},           // typed in the middle
      {"aa", "aaa", 2, 0, "a"},           // into a run: front and back never overlap
      {"Cat", "Ca", 2, 0, ""},            // a letter taken away
      {"Cat", "Dog", 0, 0, "Dog"},        // all replaced
      {"Cat", "Cot", 1, 1, "o"},          // one replaced
      {"Cat", "Cat", 3, 0, ""},           // nothing changed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.now);
    const TextChange change = ChangeBetween(QString::fromLatin1(c.before), QString::fromLatin1(c.now));
    EXPECT_EQ(change.front, c.front);
    EXPECT_EQ(change.back, c.back);
    EXPECT_EQ(change.added, QString::fromLatin1(c.added));
  }
}

}  // namespace
}  // namespace zvtest
