#pragma once
// The seams to the world outside the process. Every message box, beep, random
// number, clock reading and outside program goes through the one Platform
// object, so that tests can script the answers and read back what was shown.
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

#include "database/result.h"

namespace zv {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// YesNoKeepTheirs asks whether to replace what another pupil saved: its
// default button (Enter) is No, as is Esc, so a key pressed in haste keeps
// their work.
enum class MsgButtons { Ok, YesNo, OkCancel, YesNoKeepTheirs };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// What an open-file chooser is asked for.
struct OpenFileRequest {
  QString title;
  QString filter;       // as QFileDialog takes it: "Sounds (*.wav *.snd)"
  QString startFolder;
  QString selectFile;   // a file to preselect, or empty
  bool imagePreview = false;  // show a preview pane of the picture under the pointer
};

struct ShownMessage {
  QString title;
  QString text;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // A plain system message box; returns the button pressed.
  virtual MsgAnswer messageBox(const QString& text, const QString& title, MsgIcon icon,
                               MsgButtons buttons) = 0;
  // The main window's own notice control (titles such as "Making Graphs").
  virtual void notice(const QString& title, const QString& text) = 0;
  virtual void beep() = 0;
  // Starts playing a card's WAV file and returns at once; a sound still
  // playing is replaced. Fails with why it cannot be played (no sound server
  // or loudspeaker, no sound support); a failure found later while playing
  // goes to `failed`.
  virtual Result playSound(const QString& wavPath, std::function<void(const Result&)> failed) = 0;

  // Uniform random number in [0, 1); seeded once at start-up.
  virtual double random() = 0;
  virtual void seedRandom(quint32 seed) = 0;

  virtual QDateTime now() = 0;

  // ---- folders, drives, documents and outside programs ----
  // A modal folder picker with a window title and a prompt, showing
  // `startFolder` first (the documents folder when that is empty or no folder);
  // returns the chosen folder, or the empty text when none was chosen.
  virtual QString browseForFolder(const QString& title, const QString& prompt, const QString& startFolder) = 0;
  // The root paths of the machine's mounted volumes, in the system's order.
  virtual QStringList drives() = 0;
  // The kind of a volume: 2 removable, 3 fixed, 4 network, 5 CD-ROM, 0 other.
  virtual int driveKind(const QString& root) = 0;
  // The root of the current drive, where a path without a folder begins.
  virtual QString currentDriveRoot() = 0;
  // The user's documents folder with a separator at its end, or the empty text.
  virtual QString documentsFolder() = 0;
  // Starts a program without waiting for it; false when it could not be started.
  virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
  // Opens a document with the system's own handler without waiting for it;
  // false when no program to open it could be started.
  virtual bool shellOpen(const QString& path) = 0;
  // The folder of the running executable, where the files the program ships
  // (release notes, user guide, tutorials) were put beside it.
  virtual QString executableFolder();
  // Whether files can be made in a folder from here: a read-only share or
  // mount, or a folder this account may not change, answers false. Found out
  // by trying (ProbeFolderWritable).
  virtual bool folderWritable(const QString& folder);

  // ---- files chosen by the user ----
  // A modal open-file chooser; returns the chosen file, or the empty text when cancelled.
  virtual QString chooseOpenFile(const OpenFileRequest& request) = 0;

  // ---- the clipboard ----
  virtual void clearClipboard() = 0;
  // Each returns whether the clipboard now holds what was given.
  virtual bool setClipboardText(const QString& text) = 0;
  virtual bool setClipboardImage(const QImage& image) = 0;

  // ---- printers ----
  // The installed printers by name, in the system's order, and the system's default
  // (empty when there is none).
  virtual QStringList printerNames() = 0;
  virtual QString defaultPrinterName() = 0;
  // The one printer every print goes to; at start the system's default.
  virtual QString currentPrinter() = 0;
  virtual void setCurrentPrinter(const QString& name) = 0;
  // Where the next print job goes instead of a printer: a PDF file's path, or the
  // empty text for the current printer. Only the scripted platform names files.
  virtual QString printJobFile() = 0;

  // ---- colours and addresses ----
  // A modal colour picker starting at `initial`; an invalid colour when cancelled.
  virtual QColor chooseColour(const QColor& initial) = 0;
  // Hands a web or mail address ("https://...", "mailto:...") to the desktop; reports nothing.
  virtual void openAddress(const QString& address) = 0;

  // ---- recording a sound and playing the recording back ----
  // Starts recording from the default sound input into a WAV file (16-bit mono,
  // 22,050 Hz) at `wavPath`, replacing the file, and returns at once; fails
  // with why recording cannot start (no input device, the file cannot be written).
  virtual Result startRecording(const QString& wavPath) = 0;
  // Pauses the running recording; resumeRecording goes on with it.
  virtual void pauseRecording() = 0;
  virtual void resumeRecording() = 0;
  // Ends the recording; the WAV file is complete and closed when this returns.
  // Fails with why the file could not be finished. Without a recording it
  // does nothing.
  virtual Result stopRecording() = 0;
  // Plays a WAV file and returns at once: from its start, or from where it was
  // paused when it is the file paused last. Fails with why it cannot be
  // played; a failure found later while playing goes to `failed`.
  virtual Result startPlayback(const QString& wavPath, std::function<void(const Result&)> failed) = 0;
  virtual void pausePlayback() = 0;
  // Stops the playback and lets go of its file.
  virtual void stopPlayback() = 0;
};

Platform& platform();
// Installs another implementation (tests install the scripted one). The caller
// keeps ownership; passing nullptr restores the default.
void setPlatform(Platform* p);

// Finds out by trying whether a file can be made in `folder`: a small hidden
// file is made there and removed again. Mode bits are not looked at, as a
// read-only mount, access lists and the administrator's rights all go past them.
bool ProbeFolderWritable(const QString& folder);

}  // namespace zv
