#pragma once
// What a reader, a writer or an outside service reports: done, or the
// sentence that tells the pupil why not. The layers below the windows return
// it; the windows decide whether and how to show it (controls/showerror.h).
// A value a call makes comes back through an out-parameter beside it.
#include <QString>

namespace zv {

// A result nobody looks at, dropped or kept in a variable never read, is a
// compiler warning (an error where warnings are: scripts/test).
struct [[nodiscard, gnu::warn_unused]] Result {
  bool ok = true;
  QString message;  // why it failed; may be empty for a failure nobody needs to be told of

  static Result Ok() { return {}; }
  static Result Failed(const QString& why) { return {false, why}; }
  explicit operator bool() const { return ok; }
};

}  // namespace zv
