// Modal message boxes. The Win32 backend shows the skinned message window
// (or the system's box); the headless backend records each box and answers
// with a result the test chose.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/window/window_handle.h"

namespace pos::tk {

namespace mb {
inline constexpr std::uint32_t kOk = 0x00000000;
inline constexpr std::uint32_t kIconInformation = 0x00000040;
}  // namespace mb

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a box owned by `owner` (may be null) and returns the button
    // pressed (1 = OK). Safe to call from any thread, as MessageBoxW is.
    virtual int show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                     std::uint32_t flags) = 0;
};

}  // namespace pos::tk
