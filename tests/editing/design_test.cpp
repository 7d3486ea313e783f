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
  void SetUp() override {
    OpeningTest::SetUp();
    // The main window exists before any database, as in the program: loading
    // it reads the settings (access included).
    zv::Form1::instance();
    M.dbPath = tempPath(QStringLiteral("db"));
    QDir().mkpath(M.dbPath);
  }
  QByteArray InfoFile() { return ReadBytes(M.dbPath + QStringLiteral("/db-info.zdb")); }
  static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  // Runs DesignCards with `fn` driving the dialog; fn must end it.
  void Design(std::function<void(DesignForm*)> fn) {
    WhenShown<DesignForm>(fn);
    DesignCards();
  }
  static void EditField(DesignForm* d, int f, std::function<void(FieldForm*)> fn) {
    WhenShown<FieldForm>(fn);
    Click(d->EditFieldBut[f]);
  }
};

TEST_F(DesignTest, FieldCountStaysBetweenTwoAndTwelveAndHiddenFieldsKeepTheirDesign) {
  M.numFields = 5;
  M.fieldName[4] = QStringLiteral("Legs");
  M.fieldType[4] = QStringLiteral("123");
  M.fieldHasList[5] = true;
  M.possAnswers[5][1] = QStringLiteral("Yes");
  Design([](DesignForm* d) {
    EXPECT_EQ(d->numFieldsBox->text(), QStringLiteral("5"));
    for (int i = 0; i < 3; ++i) Click(d->spinDown);
    EXPECT_EQ(M.numFields, 2);
    Click(d->spinDown);
    EXPECT_EQ(M.numFields, 2);
    EXPECT_FALSE(d->fieldName[3]->isVisibleTo(d));
    EXPECT_FALSE(d->EditFieldBut[3]->isVisibleTo(d));
    Click(d->spinUp);
    Click(d->spinUp);
    Click(d->spinUp);
    EXPECT_EQ(d->fieldName[4]->text(), QStringLiteral("Legs"));
    EXPECT_EQ(d->DataBox[4]->text(), QStringLiteral("123"));
    EXPECT_TRUE(d->pullDownBut[5]->isVisibleTo(d));
    EXPECT_FALSE(d->pullDownBut[4]->isVisibleTo(d));
    EXPECT_EQ(M.possAnswers[5][1], QStringLiteral("Yes"));
    for (int i = 0; i < 10; ++i) Click(d->spinUp);
    EXPECT_EQ(M.numFields, 12);
    EXPECT_EQ(d->numFieldsBox->text(), QStringLiteral("12"));
    Click(d->ok_but);
  });
  EXPECT_EQ(M.numFields, 12);
}

TEST_F(DesignTest, SizeOptionsShowTheDatabaseSizeGreyed) {
  for (int size = 0; size <= 2; ++size) {
    M.cardSize = size;
    Design([size](DesignForm* d) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(d->cardSizeRadio[i]->isEnabled());
        EXPECT_EQ(d->cardSizeRadio[i]->isChecked(), i == size);
      }
      Click(d->ok_but);
    });
    EXPECT_EQ(M.cardSize, size);
  }
}

TEST_F(DesignTest, OkWritesTheInformationFileAndTheAccess) {
  M.cardSize = 1;
  Design([](DesignForm* d) {
    Click(d->spinDown);
    d->ChkRD->setChecked(true);
    Click(d->ok_but);
  });
  EXPECT_EQ(DesignForm::existing()->result(), DialogResult::OK);
  EXPECT_EQ(M.dbAccess, QStringLiteral("RO"));
  EXPECT_EQ(GetIni(QStringLiteral("Database"), QStringLiteral("Status")), QStringLiteral("RO"));
  EXPECT_EQ(InfoFile(), CrLf({" 2 ", " 1 ", "\"none\"", "\"fieldname1\"", "\"Abc\"", "False", "\"fieldname2\"",
                              "\"Abc\"", "False", "RO", "VER=\"1.1.0\""}));
}

TEST_F(DesignTest, CancelWritesTheDesignAsItWasWhenTheDialogOpened) {
  M.cardSize = 1;
  M.dbAccess = QStringLiteral("RW");
  Design([](DesignForm* d) {
    Click(d->spinUp);
    EditField(d, 1, [](FieldForm* f) {
      f->fieldNameBox->setText(QStringLiteral("Changed"));
      f->UseList->setChecked(true);
      Click(f->ok_but);
    });
    EXPECT_EQ(M.fieldName[1], QStringLiteral("Changed"));
    d->ChkRD->setChecked(true);
    Click(d->cancel_but);
  });
  EXPECT_EQ(M.numFields, 3);
  EXPECT_EQ(M.fieldName[1], QStringLiteral("fieldname1"));
  EXPECT_FALSE(M.fieldHasList[1]);
  EXPECT_EQ(M.dbAccess, QStringLiteral("RW"));
  EXPECT_EQ(GetIni(QStringLiteral("Database"), QStringLiteral("Status")), QStringLiteral("<missing>"));
  EXPECT_EQ(InfoFile(), CrLf({" 3 ", " 1 ", "\"none\"", "\"fieldname1\"", "\"Abc\"", "False", "\"fieldname2\"",
                              "\"Abc\"", "False", "\"fieldname3\"", "\"Abc\"", "False", "RW", "VER=\"1.1.0\""}));
}

TEST_F(DesignTest, ReadOnlyBoxFollowsTheOpenDatabaseAndTheTeachersSetting) {
  // The box shows the database's access at every opening, also after a Cancel.
  M.dbAccess = QStringLiteral("RO");
  for (int round = 0; round < 2; ++round) {
    Design([](DesignForm* d) {
      EXPECT_TRUE(d->ChkRD->isChecked());
      EXPECT_TRUE(d->ChkRD->isEnabled());
      Click(d->cancel_but);
    });
  }
  Design([](DesignForm* d) { Click(d->ok_but); });
  EXPECT_EQ(M.dbAccess, QStringLiteral("RO"));
  // The teacher's [RO] Status is read at each opening: "RO" locks the box.
  SetIni(QStringLiteral("RO"), QStringLiteral("Status"), QStringLiteral("RO"));
  M.dbAccess = QStringLiteral("RW");
  Design([](DesignForm* d) {
    EXPECT_FALSE(d->ChkRD->isEnabled());
    EXPECT_FALSE(d->LblRO->isEnabled());
    EXPECT_FALSE(d->ChkRD->isChecked());
    Click(d->ok_but);
  });
  EXPECT_EQ(M.dbAccess, QStringLiteral("RW"));
  EXPECT_EQ(M.roOption, QStringLiteral("RO"));
}

// ---- the field details dialog ----

TEST_F(DesignTest, FieldDialogStoresNameTypeAndListOnOkOnly) {
  M.fieldHasList[2] = true;
  for (int k = 1; k <= 12; ++k) M.possAnswers[2][k] = QStringLiteral("a%1").arg(k);
  Design([](DesignForm* d) {
    EditField(d, 1, [](FieldForm* f) {
      EXPECT_EQ(f->fieldNameBox->text(), QStringLiteral("fieldname1"));
      EXPECT_FALSE(f->UseList->isChecked());
      EXPECT_FALSE(f->AnswerHolder->isVisibleTo(f));
      Click(f->BtnClear);
      QTest::keyClicks(f->fieldNameBox, QStringLiteral("Age"));
      f->fieldType->setCurrentIndex(1);
      QTest::keyClick(f->UseList, Qt::Key_Space);
      EXPECT_TRUE(f->AnswerHolder->isVisibleTo(f));
      QTest::keyClicks(f->possAnswer[1], QStringLiteral("7"));
      Click(f->ok_but);
    });
    EXPECT_EQ(d->fieldName[1]->text(), QStringLiteral("Age"));
    EXPECT_EQ(d->DataBox[1]->text(), QStringLiteral("123"));
    EXPECT_TRUE(d->pullDownBut[1]->isVisibleTo(d));
    // A list field after one without: its twelve answers are shown.
    EditField(d, 2, [](FieldForm* f) {
      EXPECT_TRUE(f->UseList->isChecked());
      EXPECT_EQ(f->possAnswer[12]->text(), QStringLiteral("a12"));
      // Unticking empties the boxes; Cancel stores nothing.
      QTest::keyClick(f->UseList, Qt::Key_Space);
      EXPECT_EQ(f->possAnswer[1]->text(), QString());
      f->fieldNameBox->setText(QString());
      Click(f->cancel_but);
    });
    Click(d->ok_but);
  });
  EXPECT_EQ(M.fieldName[1], QStringLiteral("Age"));
  EXPECT_EQ(M.fieldType[1], QStringLiteral("123"));
  EXPECT_TRUE(M.fieldHasList[1]);
  EXPECT_EQ(M.possAnswers[1][1], QStringLiteral("7"));
  EXPECT_EQ(M.possAnswers[1][2], QString());
  EXPECT_EQ(M.fieldName[2], QStringLiteral("fieldname2"));
  EXPECT_TRUE(M.fieldHasList[2]);
  EXPECT_EQ(M.possAnswers[2][12], QStringLiteral("a12"));
}

TEST_F(DesignTest, EveryOpeningOfTheFieldDialogStartsInTheNameWithItSelected) {
  M.fieldName[2] = QStringLiteral("Legs");
  Design([](DesignForm* d) {
    for (int f : {1, 2, 1}) {
      EditField(d, f, [f](FieldForm* ff) {
        QCoreApplication::processEvents();
        EXPECT_EQ(ff->focusWidget(), ff->fieldNameBox) << f;
        EXPECT_EQ(ff->fieldNameBox->selectedText(), M.fieldName[f]) << f;
        // The pupil last left the dialog from another box.
        ff->fieldType->setFocus();
        Click(f == 2 ? ff->cancel_but : ff->ok_but);
      });
    }
    Click(d->cancel_but);
  });
}

TEST_F(DesignTest, FieldDialogTypingRules) {
  M.fieldName[1] = QStringLiteral("A stored name longer than twenty");
  M.fieldHasList[1] = true;
  M.possAnswers[1][1] = QStringLiteral("an answer longer than 17");
  Design([this](DesignForm* d) {
    EditField(d, 1, [this](FieldForm* f) {
      // Stored texts are never cut; typing stops at the limits.
      EXPECT_EQ(f->fieldNameBox->text(), QStringLiteral("A stored name longer than twenty"));
      EXPECT_EQ(f->possAnswer[1]->text(), QStringLiteral("an answer longer than 17"));
      f->fieldNameBox->clear();
      QTest::keyClicks(f->fieldNameBox, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
      EXPECT_EQ(f->fieldNameBox->text(), QStringLiteral("abcdefghijklmnopqrst"));
      QTest::keyClicks(f->possAnswer[2], QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
      EXPECT_EQ(f->possAnswer[2]->text(), QStringLiteral("abcdefghijklmnopq"));
      // A double quote or a character the files cannot hold is refused aloud:
      // a beep and a tip saying why, once per run of refused keys.
      const struct {
        QLineEdit* box;
        QString typed;
        QString kept;
        int beeps;
        Refusal why;
      } refusals[] = {
          {f->possAnswer[3], QStringLiteral("say \"\"hi"), QStringLiteral("say hi"), 1, Refusal::DoubleQuote},
          {f->possAnswer[5], QString::fromUtf8("a\xe6\xbc\xa2\xf0\x9f\x98\x80" "b\xe6\xbc\xa2"), QStringLiteral("ab"), 2,
           Refusal::Character},
          {f->fieldNameBox, QStringLiteral("\"x\""), QStringLiteral("x"), 2, Refusal::DoubleQuote},
      };
      for (const auto& r : refusals) {
        sp->beeps = 0;
        r.box->clear();
        for (QChar c : r.typed) {
          if (c.isLowSurrogate()) continue;
          const QString piece = c.isHighSurrogate() ? r.typed.mid(r.typed.indexOf(c), 2) : QString(c);
          QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, piece);
          QCoreApplication::sendEvent(r.box, &press);
        }
        EXPECT_EQ(r.box->text(), r.kept) << r.typed.toStdString();
        EXPECT_EQ(sp->beeps, r.beeps) << r.typed.toStdString();
        EXPECT_EQ(QToolTip::text(), RefusalText(r.why)) << r.typed.toStdString();
      }
      f->fieldNameBox->setText(QStringLiteral("abcdefghijklmnopqrst"));
      // A number list takes digits, full stops and a minus at the front; Backspace works.
      f->fieldType->setCurrentIndex(1);
      QTest::keyClicks(f->possAnswer[4], QStringLiteral("1.5-2x3"));
      EXPECT_EQ(f->possAnswer[4]->text(), QStringLiteral("1.523"));
      QTest::keyClick(f->possAnswer[4], Qt::Key_Backspace);
      EXPECT_EQ(f->possAnswer[4]->text(), QStringLiteral("1.52"));
      QTest::keyClicks(f->possAnswer[6], QStringLiteral("-0.5-"));
      EXPECT_EQ(f->possAnswer[6]->text(), QStringLiteral("-0.5"));
      f->possAnswer[6]->setCursorPosition(0);
      QTest::keyClicks(f->possAnswer[6], QStringLiteral("-"));
      EXPECT_EQ(f->possAnswer[6]->text(), QStringLiteral("-0.5"));
      // Text already in a box stays when the type changes.
      EXPECT_EQ(f->possAnswer[3]->text(), QStringLiteral("say hi"));
      Click(f->ok_but);
    });
    Click(d->ok_but);
  });
  EXPECT_EQ(M.fieldName[1], QStringLiteral("abcdefghijklmnopqrst"));
  EXPECT_EQ(M.possAnswers[1][1], QStringLiteral("an answer longer than 17"));
  EXPECT_EQ(M.possAnswers[1][4], QStringLiteral("1.52"));
  EXPECT_EQ(M.possAnswers[1][6], QStringLiteral("-0.5"));
}

}  // namespace
}  // namespace zvtest
