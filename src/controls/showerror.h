#pragma once
// How a window shows a failure a layer below returned.
#include "database/result.h"

namespace zv {

// The common error handler: a beep, then the failure's message in a message
// box titled "Error" with the critical icon. A failure without a message is
// passed over. Returns whether it worked (result.ok).
bool ShowIfFailed(const Result& result);

}  // namespace zv
