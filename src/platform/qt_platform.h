#pragma once
// The real seams: Qt message boxes, the system beep, a seeded generator, the clock.
#include <QRandomGenerator>

#include "platform/platform.h"
#include "platform/soundmodule/soundmodule.h"

namespace zv {

class QtPlatform : public Platform {
 public:
  MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                       MsgButtons buttons) override;
  void notice(const QString& title, const QString& text) override;
  void beep() override;
  Result playSound(const QString& wavPath, std::function<void(const Result&)> failed) override;  // qt_sound.cpp
  double random() override { return gen_.generateDouble(); }
  void seedRandom(quint32 seed) override { gen_.seed(seed); }
  QDateTime now() override { return QDateTime::currentDateTime(); }

  QString browseForFolder(const QString& title, const QString& prompt, const QString& startFolder) override;
  QStringList drives() override;
  int driveKind(const QString& root) override;
  QString currentDriveRoot() override;
  QString documentsFolder() override;
  bool startProgram(const QString& program, const QStringList& arguments) override;
  bool shellOpen(const QString& path) override;

  QString chooseOpenFile(const OpenFileRequest& request) override;

  void clearClipboard() override;
  bool setClipboardText(const QString& text) override;
  bool setClipboardImage(const QImage& image) override;

  // qt_printers.cpp
  QStringList printerNames() override;
  QString defaultPrinterName() override;
  QString currentPrinter() override;
  void setCurrentPrinter(const QString& name) override;
  QString printJobFile() override { return {}; }

  QColor chooseColour(const QColor& initial) override;
  void openAddress(const QString& address) override;
  // qt_sound.cpp: through the sound module, loaded at the first sound
  Result startRecording(const QString& wavPath) override;
  void pauseRecording() override;
  void resumeRecording() override;
  Result stopRecording() override;
  Result startPlayback(const QString& wavPath, std::function<void(const Result&)> failed) override;
  void pausePlayback() override;
  void stopPlayback() override;

  // How the card sound (playSound) and the playback of a recording stand.
  using SoundState = zv::SoundState;
  static SoundState cardSoundState();
  static SoundState playbackState();
  // Where the sound module is looked for from the next sound on; empty: beside
  // the program (tests point it at a folder without one). A module already
  // loaded stays loaded.
  static void setSoundModuleFolder(const QString& folder);

 private:
  QRandomGenerator gen_{1};
  // The printer chosen in the program; asked of the system only when first needed
  // (the printing library reads its server's address once, on first use).
  bool currentPrinterSet_ = false;
  QString currentPrinter_;
};

}  // namespace zv
