// The timed copy of the product ends once its first window has painted;
// the hook is set before the entry runs, on the thread that runs it.
#include "toolkit/win32/automation/win32_automation.h"

namespace {

[[maybe_unused]] const bool timed = pos::tk::win32::endProcessAfterFirstPaint();

}  // namespace
