// The real opener hands web and mail addresses to the desktop's handlers exactly.
#include <QDesktopServices>
#include <QUrl>

#include <gtest/gtest.h>

#include "platform/qt_platform.h"
#include "teacher/teacherops.h"

namespace {

// Catcher records every address it is handed, in order, so the test can compare what the desktop
// delivered with what was sent.
class Catcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> seen;
 public slots:
  void open(const QUrl& url) { seen.append(url); }
};

}  // namespace

TEST(OpenAddress, TheDesktopGetsTheExactAddress) {
  Catcher catcher;
  // With this object registered for both schemes, an address opened through the desktop services
  // reaches the `open` slot and launches nothing; the slot name passed here must match the
  // declared slot.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
  zv::QtPlatform real;
  const QString web = QStringLiteral("https://") + zv::MakerAddresses::host() + QStringLiteral("/downloads.html");
  const QString mail = QStringLiteral("mailto:") + zv::MakerAddresses::mail() +
                       QStringLiteral("?subject=Zorvane%20Bug%20Report");
  real.openAddress(web);
  real.openAddress(mail);
  // The handlers are removed before any assertion, because a failing ASSERT returns at once and
  // would leave them registered for later tests.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
  ASSERT_EQ(catcher.seen.size(), 2);
  // The comparison uses the fully encoded form, so the address must arrive unaltered, with the %20
  // in the mail subject still escaped.
  EXPECT_EQ(catcher.seen[0].toString(QUrl::FullyEncoded), web);
  EXPECT_EQ(catcher.seen[1].toString(QUrl::FullyEncoded), mail);
}

#include "addresses_test.moc"
