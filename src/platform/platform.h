#pragma once
// The seams to the world outside the process. Every message box, beep, random
// number, clock reading and outside program goes through the one Platform
// object, so that tests can script the answers and read back what was shown.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zv {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, YesNo, OkCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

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

  // Uniform random number in [0, 1); seeded once at start-up.
  virtual double random() = 0;
  virtual void seedRandom(quint32 seed) = 0;

  virtual QDateTime now() = 0;

  // Opens a document, page or program with the system's "Open" action and
  // does not wait. Returns false when the system could not open it.
  virtual bool openDocument(const QString& path) = 0;
};

Platform& platform();
// Installs another implementation (tests install the scripted one). The caller
// keeps ownership; passing nullptr restores the default.
void setPlatform(Platform* p);

// The common error handler: a beep, then the failure's own description in a
// message box titled "Error" with the critical icon.
void ReportError(const QString& description);

}  // namespace zv
