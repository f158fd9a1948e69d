// Shows one install log line in the log pane, on the main thread: a
// timestamp, a line break, a blank and the text, red or black.
#pragma once

#include <string>

#include "platform/clock.h"
#include "toolkit/controls/rich_edit_pane.h"
#include "ui/window_messages.h"

namespace pos {

inline constexpr std::uint32_t kLogRed = 0x000000FF;    // RGB(255, 0, 0) as a COLORREF
inline constexpr std::uint32_t kLogBlack = 0x00000000;

// The format set before every append: plain 12-point text in the line's colour.
[[nodiscard]] tk::CharFormat logLineFormat(bool red);
// "%02d:%02d:%02d.%03d:"
[[nodiscard]] std::wstring logTimestamp(const LocalTime& time);

// A missing pane ignores the request.
void appendLogLine(tk::RichEditPane* pane, const UiTextMessage& line, Clock& clock);

}  // namespace pos
