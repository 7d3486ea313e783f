// The card design dialog and the field details dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include "controls/refusaltip.h"
#include "editing/editing.h"
#include "mainwindow/opening_support.h"

using namespace zv;

namespace zvtest {
namespace {

class DesignTest : public OpeningTest {
 protected:
  // The main window is created before the database path is set, and the folder is made so that
  // SaveDbInfo and InfoFile have somewhere to write and read.
  void SetUp() override {
    OpeningTest::SetUp();
    // The main window exists before any database, as in the program: loading
    // it reads the settings (access included).
    zv::Form1::instance();
    M.setDbPath(tempPath(QStringLiteral("db")));
    QDir().mkpath(M.dbPath());
  }
  // The bytes are read raw, so tests compare the exact CRLF layout with CrLf lists.
  QByteArray InfoFile() { return ReadBytes(M.dbPath() + QStringLiteral("/db-info.zdb")); }
  static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // A click on the dialog's button of that name ("ok_but", "spinUp").
  static void Click(const QWidget* dialog, const char* button) { Click(Child<QAbstractButton>(dialog, button)); }
  // The field dialog's name box and its answer box k (1 to 12).
  static QLineEdit* NameBox(const FieldForm* f) { return Child<QLineEdit>(f, "fieldNameBox"); }
  static QLineEdit* Answer(const FieldForm* f, int k) { return Child<QLineEdit>(f, "possAnswer", k); }
  // Runs DesignCards with `fn` driving the dialog; fn must end it.
  void Design(std::function<void(DesignForm*)> fn) {
    // The handler is registered first because DesignCards does not return until the dialog ends; a
    // handler that leaves the dialog open would block the test.
    WhenShown<DesignForm>(fn);
    DesignCards();
  }
  // The field dialog opens from the f-th EditFieldBut of an already shown design dialog, so this
  // is called from inside a Design handler.
  static void EditField(DesignForm* d, int f, std::function<void(FieldForm*)> fn) {
    WhenShown<FieldForm>(fn);
    Click(Child<QPushButton>(d, "EditFieldBut", f));
  }
};

// Starting from 5 fields, three spinDown clicks reach 2 and a fourth stays at 2. Three spinUp
// clicks bring back fields 3 to 5 with the design they had while hidden.
TEST_F(DesignTest, FieldCountStaysBetweenTwoAndTwelveAndHiddenFieldsKeepTheirDesign) {
  M.setNumFields(5);
  M.setFieldName(4, QStringLiteral("Legs"));
  M.setFieldType(4, FieldKind::Number);
  M.setFieldHasList(5, true);
  M.setPossAnswers(5, 1, QStringLiteral("Yes"));
  Design([](DesignForm* d) {
    EXPECT_EQ(Child<QLabel>(d, "numFieldsBox")->text(), QStringLiteral("5"));
    for (int i = 0; i < 3; ++i) Click(d, "spinDown");
    EXPECT_EQ(M.numFields(), 2);
    Click(d, "spinDown");
    EXPECT_EQ(M.numFields(), 2);
    EXPECT_FALSE(Child<QLabel>(d, "fieldName", 3)->isVisibleTo(d));
    EXPECT_FALSE(Child<QPushButton>(d, "EditFieldBut", 3)->isVisibleTo(d));
    Click(d, "spinUp");
    Click(d, "spinUp");
    Click(d, "spinUp");
    EXPECT_EQ(Child<QLabel>(d, "fieldName", 4)->text(), QStringLiteral("Legs"));
    EXPECT_EQ(Child<QLabel>(d, "DataBox", 4)->text(), QStringLiteral("123"));
    EXPECT_TRUE(Child<QPushButton>(d, "pullDownBut", 5)->isVisibleTo(d));
    EXPECT_FALSE(Child<QPushButton>(d, "pullDownBut", 4)->isVisibleTo(d));
    EXPECT_EQ(M.possAnswers(5, 1), QStringLiteral("Yes"));
    // From 5, ten clicks would make 15; the count stops at 12, so the last three clicks change
    // nothing.
    for (int i = 0; i < 10; ++i) Click(d, "spinUp");
    EXPECT_EQ(M.numFields(), 12);
    EXPECT_EQ(Child<QLabel>(d, "numFieldsBox")->text(), QStringLiteral("12"));
    Click(d, "ok_but");
  });
  EXPECT_EQ(M.numFields(), 12);
}

TEST_F(DesignTest, SizeOptionsShowTheDatabaseSizeGreyed) {
  // Each size is saved before the dialog opens, because the dialog shows the size as a load reads
  // it. All three radios stay disabled and only the matching one is checked.
  for (int size = 0; size <= 2; ++size) {
    M.setCardSize(size);
    ASSERT_TRUE(SaveDbInfo());  // the database's size, as a load reads it
    Design([size](DesignForm* d) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Child<QRadioButton>(d, "cardSizeRadio", i)->isEnabled());
        EXPECT_EQ(Child<QRadioButton>(d, "cardSizeRadio", i)->isChecked(), i == size);
      }
      Click(d, "ok_but");
    });
    EXPECT_EQ(M.cardSize(), size);
  }
}

// The opening design has 3 fields, so one spinDown leaves 2. The info file holds the field count,
// the card size and a quoted line, then a name, type text and list flag for each field, then the
// access and a version line.
TEST_F(DesignTest, OkWritesTheInformationFileAndTheAccess) {
  M.setCardSize(1);
  Design([](DesignForm* d) {
    Click(d, "spinDown");
    Child<QCheckBox>(d, "ChkRD")->setChecked(true);
    Click(d, "ok_but");
  });
  // The dialog is still reachable through existing() after it closes, so its result can be
  // checked.
  EXPECT_EQ(DesignForm::existing()->result(), DialogResult::OK);
  EXPECT_EQ(M.dbAccessText(), QStringLiteral("RO"));
  // Ticking ChkRD writes "RO" both into the info file and into the settings' Database Status.
  EXPECT_EQ(GetIni(QStringLiteral("Database"), QStringLiteral("Status")), QStringLiteral("RO"));
  EXPECT_EQ(InfoFile(), CrLf({" 2 ", " 1 ", "\"none\"", "\"fieldname1\"", "\"Abc\"", "False", "\"fieldname2\"",
                              "\"Abc\"", "False", "RO", "VER=\"1.1.0\""}));
}

// Changes made inside the dialog reach the model at once: the field dialog's OK renames field 1
// there. Cancel puts back 3 fields, the old name, no list and RW access, and rewrites the info
// file from that design.
TEST_F(DesignTest, CancelWritesTheDesignAsItWasWhenTheDialogOpened) {
  M.setCardSize(1);
  M.setDbAccess(DbAccess::ReadWrite);
  Design([](DesignForm* d) {
    Click(d, "spinUp");
    EditField(d, 1, [](FieldForm* f) {
      NameBox(f)->setText(QStringLiteral("Changed"));
      Child<QCheckBox>(f, "UseList")->setChecked(true);
      Click(f, "ok_but");
    });
    EXPECT_EQ(M.fieldName(1), QStringLiteral("Changed"));
    Child<QCheckBox>(d, "ChkRD")->setChecked(true);
    Click(d, "cancel_but");
  });
  EXPECT_EQ(M.numFields(), 3);
  EXPECT_EQ(M.fieldName(1), QStringLiteral("fieldname1"));
  EXPECT_FALSE(M.fieldHasList(1));
  EXPECT_EQ(M.dbAccessText(), QStringLiteral("RW"));
  // Cancel writes no Status to the settings at all.
  EXPECT_EQ(GetIni(QStringLiteral("Database"), QStringLiteral("Status")), QStringLiteral("<missing>"));
  EXPECT_EQ(InfoFile(), CrLf({" 3 ", " 1 ", "\"none\"", "\"fieldname1\"", "\"Abc\"", "False", "\"fieldname2\"",
                              "\"Abc\"", "False", "\"fieldname3\"", "\"Abc\"", "False", "RW", "VER=\"1.1.0\""}));
}

TEST_F(DesignTest, ReadOnlyBoxFollowsTheOpenDatabaseAndTheTeachersSetting) {
  // The box shows the database's access at every opening, also after a Cancel.
  M.setDbAccess(DbAccess::ReadOnly);
  ASSERT_TRUE(SaveDbInfo());
  // There are two Cancel rounds, so the second opening reads the access again rather than keeping
  // what the first round left.
  for (int round = 0; round < 2; ++round) {
    Design([](DesignForm* d) {
      EXPECT_TRUE(Child<QCheckBox>(d, "ChkRD")->isChecked());
      EXPECT_TRUE(Child<QCheckBox>(d, "ChkRD")->isEnabled());
      Click(d, "cancel_but");
    });
  }
  Design([](DesignForm* d) { Click(d, "ok_but"); });
  EXPECT_EQ(M.dbAccessText(), QStringLiteral("RO"));
  // The teacher's [RO] Status is read at each opening: "RO" locks the box.
  SetIni(QStringLiteral("RO"), QStringLiteral("Status"), QStringLiteral("RO"));
  // The database is RW, so the locked box shows unticked, and OK keeps RW.
  M.setDbAccess(DbAccess::ReadWrite);
  ASSERT_TRUE(SaveDbInfo());
  Design([](DesignForm* d) {
    EXPECT_FALSE(Child<QCheckBox>(d, "ChkRD")->isEnabled());
    EXPECT_FALSE(Child<QLabel>(d, "LblRO")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(d, "ChkRD")->isChecked());
    Click(d, "ok_but");
  });
  EXPECT_EQ(M.dbAccessText(), QStringLiteral("RW"));
}

// ---- the field details dialog ----

TEST_F(DesignTest, FieldDialogStoresNameTypeAndListOnOkOnly) {
  M.setFieldHasList(2, true);
  // Field 2 starts with a list of answers a1 to a12, so the check further on can see whether
  // unticking and Cancel cleared them.
  for (int k = 1; k <= 12; ++k) M.setPossAnswers(2, k, QStringLiteral("a%1").arg(k));
  Design([](DesignForm* d) {
    EditField(d, 1, [](FieldForm* f) {
      EXPECT_EQ(NameBox(f)->text(), QStringLiteral("fieldname1"));
      EXPECT_FALSE(Child<QCheckBox>(f, "UseList")->isChecked());
      EXPECT_FALSE(Child<QWidget>(f, "AnswerHolder")->isVisibleTo(f));
      // BtnClear empties the name box, so the typed text becomes the whole name.
      Click(f, "BtnClear");
      QTest::keyClicks(NameBox(f), QStringLiteral("Age"));
      // Index 1 is the number kind, which the design dialog shows as "123".
      Child<QComboBox>(f, "fieldType")->setCurrentIndex(1);
      // Space toggles the checkbox from the keyboard, and the answer boxes appear.
      QTest::keyClick(Child<QCheckBox>(f, "UseList"), Qt::Key_Space);
      EXPECT_TRUE(Child<QWidget>(f, "AnswerHolder")->isVisibleTo(f));
      QTest::keyClicks(Answer(f, 1), QStringLiteral("7"));
      Click(f, "ok_but");
    });
    EXPECT_EQ(Child<QLabel>(d, "fieldName", 1)->text(), QStringLiteral("Age"));
    EXPECT_EQ(Child<QLabel>(d, "DataBox", 1)->text(), QStringLiteral("123"));
    EXPECT_TRUE(Child<QPushButton>(d, "pullDownBut", 1)->isVisibleTo(d));
    // A list field after one without: its twelve answers are shown.
    EditField(d, 2, [](FieldForm* f) {
      EXPECT_TRUE(Child<QCheckBox>(f, "UseList")->isChecked());
      EXPECT_EQ(Answer(f, 12)->text(), QStringLiteral("a12"));
      // Unticking empties the boxes; Cancel stores nothing.
      QTest::keyClick(Child<QCheckBox>(f, "UseList"), Qt::Key_Space);
      EXPECT_EQ(Answer(f, 1)->text(), QString());
      NameBox(f)->setText(QString());
      Click(f, "cancel_but");
    });
    Click(d, "ok_but");
  });
  EXPECT_EQ(M.fieldName(1), QStringLiteral("Age"));
  EXPECT_EQ(M.fieldTypeText(1), QStringLiteral("123"));
  EXPECT_TRUE(M.fieldHasList(1));
  EXPECT_EQ(M.possAnswers(1, 1), QStringLiteral("7"));
  // Only answer 1 was typed, so answer 2 stays empty.
  EXPECT_EQ(M.possAnswers(1, 2), QString());
  // The field 2 dialog emptied its boxes and cleared the name, but it ended with Cancel, so field
  // 2 keeps its name, list and answers.
  EXPECT_EQ(M.fieldName(2), QStringLiteral("fieldname2"));
  EXPECT_TRUE(M.fieldHasList(2));
  EXPECT_EQ(M.possAnswers(2, 12), QStringLiteral("a12"));
}

TEST_F(DesignTest, FieldDialogAnswersWithTheFieldAsLeftAtOkAndNothingOtherwise) {
  FieldRecord field;
  field.name = QStringLiteral("Colour");
  field.hasList = true;
  for (int k = 1; k <= 12; ++k) field.answers[k] = QStringLiteral("c%1").arg(k);
  const struct {
    const char* what;
    std::function<void(FieldForm*)> act;
    bool answered;
    // The field that comes back, when one does.
    const char* name = nullptr;
    FieldKind kind = FieldKind::Abc;
    bool hasList = false;
    const char* answer2 = nullptr;  // its answer 2
  } cases[] = {
      {"OK at once", [](FieldForm* f) { Click(f, "ok_but"); }, true, "Colour", FieldKind::Abc, true, "c2"},
      {"a new name, numbers, a changed answer",
       [](FieldForm* f) {
         NameBox(f)->setText(QStringLiteral("Age"));
         Child<QComboBox>(f, "fieldType")->setCurrentIndex(1);
         Answer(f, 2)->setText(QStringLiteral("7"));
         Click(f, "ok_but");
       },
       true, "Age", FieldKind::Number, true, "7"},
      // Without a list the field keeps the answers it had: they no longer count.
      {"the list unticked",
       [](FieldForm* f) {
         QTest::keyClick(Child<QCheckBox>(f, "UseList"), Qt::Key_Space);
         Click(f, "ok_but");
       },
       true, "Colour", FieldKind::Abc, false, "c2"},
      {"Cancel", [](FieldForm* f) { NameBox(f)->clear(), Click(f, "cancel_but"); }, false},
      {"the close box", [](FieldForm* f) { f->close(); }, false},
      {"Esc", [](FieldForm* f) { QTest::keyClick(NameBox(f), Qt::Key_Escape); }, false},
  };
  for (const auto& c : cases) {
    WhenShown<FieldForm>(c.act);
    // The dialog is called directly with a record and returns a value only on OK. Cancel, the
    // close box and Esc all return nothing.
    const std::optional<FieldRecord> edited = FieldForm::instance()->EditField(field);
    ASSERT_EQ(edited.has_value(), c.answered) << c.what;
    if (!edited) continue;
    EXPECT_EQ(edited->name, QString::fromLatin1(c.name)) << c.what;
    EXPECT_EQ(edited->kind, c.kind) << c.what;
    EXPECT_EQ(edited->hasList, c.hasList) << c.what;
    EXPECT_EQ(edited->answers[2], QString::fromLatin1(c.answer2)) << c.what;
    // In every answered case, answers the case did not touch come back as they went in, including
    // when the list is unticked.
    EXPECT_EQ(edited->answers[12], QStringLiteral("c12")) << c.what;
  }
  // The dialog itself leaves the design alone: its caller stores the answer.
  EXPECT_EQ(M.fieldName(1), QStringLiteral("fieldname1"));
  EXPECT_FALSE(M.fieldHasList(1));
}

TEST_F(DesignTest, EveryOpeningOfTheFieldDialogStartsInTheNameWithItSelected) {
  M.setFieldName(2, QStringLiteral("Legs"));
  Design([](DesignForm* d) {
    // The order 1, 2, 1 means the third opening follows a Cancel that left focus on the type box.
    // Each opening must still start in the name box with the name selected.
    for (int f : {1, 2, 1}) {
      EditField(d, f, [f](FieldForm* ff) {
        // Pending focus events are processed before focus is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(ff->focusWidget(), NameBox(ff)) << f;
        EXPECT_EQ(NameBox(ff)->selectedText(), M.fieldName(f)) << f;
        // The pupil last left the dialog from another box.
        Child<QComboBox>(ff, "fieldType")->setFocus();
        Click(ff, f == 2 ? "cancel_but" : "ok_but");
      });
    }
    Click(d, "cancel_but");
  });
}

TEST_F(DesignTest, FieldDialogTypingRules) {
  M.setFieldName(1, QStringLiteral("A stored name longer than twenty"));
  M.setFieldHasList(1, true);
  M.setPossAnswers(1, 1, QStringLiteral("an answer longer than 17"));
  Design([this](DesignForm* d) {
    EditField(d, 1, [this](FieldForm* f) {
      // Stored texts are never cut; typing stops at the limits.
      EXPECT_EQ(NameBox(f)->text(), QStringLiteral("A stored name longer than twenty"));
      EXPECT_EQ(Answer(f, 1)->text(), QStringLiteral("an answer longer than 17"));
      NameBox(f)->clear();
      QTest::keyClicks(NameBox(f), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
      // The name box takes at most 20 typed characters and the answer boxes 17. Longer stored
      // texts are shown whole.
      EXPECT_EQ(NameBox(f)->text(), QStringLiteral("abcdefghijklmnopqrst"));
      QTest::keyClicks(Answer(f, 2), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
      EXPECT_EQ(Answer(f, 2)->text(), QStringLiteral("abcdefghijklmnopq"));
      // A double quote or a character the files cannot hold is refused aloud:
      // a beep and a tip saying why, once per run of refused keys.
      const struct {
        QLineEdit* box;
        QString typed;
        QString kept;
        int beeps;
        Refusal why;
      } refusals[] = {
          {Answer(f, 3), QStringLiteral("say \"\"hi"), QStringLiteral("say hi"), 1, Refusal::DoubleQuote},
          {Answer(f, 5), QString::fromUtf8("a\xe6\xbc\xa2\xf0\x9f\x98\x80" "b\xe6\xbc\xa2"), QStringLiteral("ab"), 2,
           Refusal::Character},
          {NameBox(f), QStringLiteral("\"x\""), QStringLiteral("x"), 2, Refusal::DoubleQuote},
      };
      // Each character is sent as a text-only key press. One beep means one run of refused keys:
      // the two adjacent quotes in "say \"\"hi" make one run. In the other two cases a kept
      // character separates the refused ones, so each gives two beeps.
      for (const auto& r : refusals) {
        sp->beeps = 0;
        r.box->clear();
        for (QChar c : r.typed) {
          // A surrogate pair goes out as a single event from its high half, so the low half is
          // skipped.
          if (c.isLowSurrogate()) continue;
          const QString piece = c.isHighSurrogate() ? r.typed.mid(r.typed.indexOf(c), 2) : QString(c);
          QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, piece);
          QCoreApplication::sendEvent(r.box, &press);
        }
        EXPECT_EQ(r.box->text(), r.kept) << r.typed.toStdString();
        EXPECT_EQ(sp->beeps, r.beeps) << r.typed.toStdString();
        EXPECT_EQ(QToolTip::text(), RefusalText(r.why)) << r.typed.toStdString();
      }
      // A valid name is set again before OK, and that is the name stored afterwards.
      NameBox(f)->setText(QStringLiteral("abcdefghijklmnopqrst"));
      // A number list takes digits, full stops and a minus at the front; Backspace works.
      Child<QComboBox>(f, "fieldType")->setCurrentIndex(1);
      // In a number box, a minus that is not at the front and the "x" are refused, so "1.5-2x3"
      // keeps "1.523"; Backspace then drops the last digit.
      QTest::keyClicks(Answer(f, 4), QStringLiteral("1.5-2x3"));
      EXPECT_EQ(Answer(f, 4)->text(), QStringLiteral("1.523"));
      QTest::keyClick(Answer(f, 4), Qt::Key_Backspace);
      EXPECT_EQ(Answer(f, 4)->text(), QStringLiteral("1.52"));
      QTest::keyClicks(Answer(f, 6), QStringLiteral("-0.5-"));
      // The trailing minus is refused. A minus typed at the front when one is already there is
      // refused too, so the text stays "-0.5".
      EXPECT_EQ(Answer(f, 6)->text(), QStringLiteral("-0.5"));
      Answer(f, 6)->setCursorPosition(0);
      QTest::keyClicks(Answer(f, 6), QStringLiteral("-"));
      EXPECT_EQ(Answer(f, 6)->text(), QStringLiteral("-0.5"));
      // Text already in a box stays when the type changes.
      EXPECT_EQ(Answer(f, 3)->text(), QStringLiteral("say hi"));
      Click(f, "ok_but");
    });
    Click(d, "ok_but");
  });
  EXPECT_EQ(M.fieldName(1), QStringLiteral("abcdefghijklmnopqrst"));
  // Answer 1 went through OK untouched, so its stored text, longer than 17 characters, is kept as
  // it was.
  EXPECT_EQ(M.possAnswers(1, 1), QStringLiteral("an answer longer than 17"));
  EXPECT_EQ(M.possAnswers(1, 4), QStringLiteral("1.52"));
  EXPECT_EQ(M.possAnswers(1, 6), QStringLiteral("-0.5"));
}

}  // namespace
}  // namespace zvtest
