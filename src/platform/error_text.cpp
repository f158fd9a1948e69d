#include "platform/error_text.h"

#include <cstdio>

#include "base/text.h"

namespace pos {

std::wstring systemErrorText(ErrorTexts& errors, std::uint16_t languageId, Win32Error code) {
    const std::wstring message = errors.message(code, languageId ? languageId : 0x0409);
    if (message.empty()) return {};
    // Trace line for a debugger or console; the user sees the log line.
    std::fprintf(stdout, "Error: %s", wideToUtf8(message).c_str());
    return message + L"(" + decimal(code) + L")\n";
}

}  // namespace pos
