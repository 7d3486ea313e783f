#pragma once
// What the windows do with a failure the database layer reports.
#include "database/dbfiles.h"
#include "platform/platform.h"

namespace zv {

// Shows the reason of a failed read or write as an error message (a failure
// without a reason is passed over) and returns whether it worked.
inline bool ShowIfFailed(const DbResult& result) {
  if (!result.ok && !result.error.isEmpty()) ReportError(result.error);
  return result.ok;
}

}  // namespace zv
