// Where a worker job reports: the texts of the current language, the install
// log and the system's reason for an error code. The application context
// implements it over the main window; tests record what arrives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"

namespace pos {

class InstallLog {
public:
    virtual ~InstallLog() = default;
    // A text of the current language; a format's "%s" filled with arg.
    [[nodiscard]] virtual std::wstring text(std::wstring_view id) const = 0;
    [[nodiscard]] std::wstring text(std::wstring_view id, std::wstring_view arg) const {
        return fillFormat(text(id), arg);
    }
    // One log line, in red or not; clear empties the log instead.
    virtual void append(std::wstring_view line, bool red, bool clear) = 0;
    // The system's message for a Win32 error code, as the log shows it.
    [[nodiscard]] virtual std::wstring errorText(std::uint32_t code) const = 0;
};

}  // namespace pos
