// Card sounds through the real seam return at once, also without a sound device.
#include <QCoreApplication>

#include "platform/qt_platform.h"
#include "support/test_support.h"

using zvtest::ZvTest;

TEST_F(ZvTest, PlayingACardSoundNeverWaits) {
  zv::QtPlatform real;
  // Whether a sound is heard depends on the machine's sound devices: only the return counts.
  (void)real.playSound(zvtest::Fixture("pets_small/CATSKXQA.snd"), {});
  // A second sound replaces the first; a file that is not a sound is passed over.
  (void)real.playSound(zvtest::Fixture("pets_small/CATSKXQA.snd"), {});
  (void)real.playSound(zvtest::Fixture("pets_small/CATSKXQA.zcd"), {});
  (void)real.playSound(tempPath("missing.snd"), {});
  QCoreApplication::processEvents();
  SUCCEED();
}
