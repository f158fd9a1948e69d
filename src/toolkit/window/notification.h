// A notification: what happened (a type string such as "click") and the
// control it happened to. Handlers compare the sender's name case-blind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pos::tk {

class Control;

namespace notify {
inline constexpr std::wstring_view kClick = L"click";
inline constexpr std::wstring_view kItemSelect = L"itemselect";  // wParam new index, lParam old index
inline constexpr std::wstring_view kItemClick = L"itemclick";
inline constexpr std::wstring_view kWindowInit = L"windowinit";
inline constexpr std::wstring_view kTextChanged = L"textchanged";
inline constexpr std::wstring_view kSelectChanged = L"selectchanged";
inline constexpr std::wstring_view kSetFocus = L"setfocus";
inline constexpr std::wstring_view kKillFocus = L"killfocus";
inline constexpr std::wstring_view kReturn = L"return";
}  // namespace notify

struct Notification {
    std::wstring type;
    Control* sender = nullptr;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;

    [[nodiscard]] bool is(std::wstring_view t) const noexcept { return type == t; }
    // Is the sender named so (case-blind)? False without a sender.
    [[nodiscard]] bool senderIs(std::wstring_view name) const noexcept;
};

class NotifyReceiver {
public:
    virtual ~NotifyReceiver() = default;
    virtual void notify(Notification& n) = 0;
};

}  // namespace pos::tk
