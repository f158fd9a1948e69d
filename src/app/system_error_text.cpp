#include "app/system_error_text.h"

#include <cstdio>

#include "base/text.h"

namespace pos {

std::wstring systemErrorText(Platform& platform, LangId languageId, Win32Error code) {
    const std::wstring message = platform.errors.message(code, languageId ? languageId : 0x0409);
    if (message.empty()) return {};
    // Trace line for a debugger or console; the user sees the log line.
    std::fprintf(stdout, "Error: %s", wideToUtf8(message).c_str());
    return message + L"(" + decimal(code) + L")\n";
}

std::wstring fileNameOfPath(std::wstring_view path) {
    const auto slash = path.find_last_of(L'\\');
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

}  // namespace pos
