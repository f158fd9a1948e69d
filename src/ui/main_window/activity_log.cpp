/*
 * Builds each log line's character format and timestamp and appends the line to a rich edit pane,
 * scrolling it to the end.
 */
#include "ui/main_window/activity_log.h"

#include "base/text.h"

namespace pos {

tk::CharFormat logLineFormat(bool red) {
    tk::CharFormat f;
    f.mask = tk::cfm::kBold | tk::cfm::kItalic | tk::cfm::kUnderline | tk::cfm::kColor | tk::cfm::kFace |
             tk::cfm::kSize;
    // Bold, italic and underline are in the mask with no effect bits, so each append clears them.
    f.effects = 0;
    // 240 twips is 12 points, at 20 twips per point.
    f.heightTwips = 240;
    f.color = red ? kLogRed : kLogBlack;
    return f;
}

std::wstring logTimestamp(const LocalTime& t) {
    // For example, 9:05:03 and 7 ms gives "09:05:03.007:".
    return zeroPadded(t.hour, 2) + L":" + zeroPadded(t.minute, 2) + L":" + zeroPadded(t.second, 2) + L"." +
           zeroPadded(t.milliseconds, 3) + L":";
}

void appendLogLine(tk::RichEditPane* pane, const UiTextMessage& line, Clock& clock) {
    if (!pane) return;
    if (line.clear) {
        pane->setText(L"");
        return;
    }
    pane->setSelectionCharFormat(logLineFormat(line.red != 0), tk::kScfSelectionWord);
    const LocalTime now = clock.localTime();
    // An empty line gets no timestamp but still a line break, a blank and a CRLF.
    if (!line.text.empty()) pane->appendText(logTimestamp(now));
    pane->appendText(L"\n");
    pane->appendText(L" ");
    pane->appendText(line.text);
    pane->appendText(L"\r\n");
    pane->scrollToEnd();
}

}  // namespace pos
