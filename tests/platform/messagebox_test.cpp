// The real message box: a question whether to replace what another pupil
// saved answers No to Enter and to Esc, so a key pressed in haste keeps
// their work; a plain Yes/No question keeps Yes as its Enter.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/qt_platform.h"
#include "support/test_support.h"

using zvtest::ZvTest;

namespace {

// Shows the box and presses `key` in it once it is up.
zv::MsgAnswer AnswerWithKey(zv::MsgButtons buttons, Qt::Key key) {
  bool pressed = false;
  QTimer::singleShot(0, [&pressed, key] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    pressed = true;
    QTest::keyClick(box, key);
  });
  zv::QtPlatform real;
  const zv::MsgAnswer answer = real.messageBox(QStringLiteral("Do you want to keep your values?"),
                                               QStringLiteral("This card has changed"), zv::MsgIcon::Question, buttons);
  EXPECT_TRUE(pressed) << "the box never came up";
  return answer;
}

}  // namespace

TEST_F(ZvTest, EnterAndEscOnAQuestionAboutAnotherPupilsWorkKeepIt) {
  const struct {
    zv::MsgButtons buttons;
    Qt::Key key;
    zv::MsgAnswer answer;
  } cases[] = {
      {zv::MsgButtons::YesNoKeepTheirs, Qt::Key_Return, zv::MsgAnswer::No},
      {zv::MsgButtons::YesNoKeepTheirs, Qt::Key_Enter, zv::MsgAnswer::No},
      {zv::MsgButtons::YesNoKeepTheirs, Qt::Key_Escape, zv::MsgAnswer::No},
      {zv::MsgButtons::YesNo, Qt::Key_Return, zv::MsgAnswer::Yes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.key)));
    EXPECT_EQ(AnswerWithKey(c.buttons, c.key), c.answer);
  }
}
