// Message boxes on Windows: the system's box, which may be shown from any
// thread (its owner may belong to another thread).
#pragma once

#include "toolkit/message_box.h"

namespace pos::tk::win32 {

class Win32MessageBoxes final : public MessageBoxes {
public:
    int show(WindowHandle owner, const std::wstring& text, const std::wstring& caption, std::uint32_t flags) override;
};

}  // namespace pos::tk::win32
