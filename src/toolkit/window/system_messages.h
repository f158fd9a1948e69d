// The system window messages and values the toolkit deals in, by number, so
// that portable code can name them without the Windows headers.
#pragma once

#include <cstdint>

namespace pos::tk::wm {

inline constexpr std::uint32_t kCreate = 0x0001;
inline constexpr std::uint32_t kDestroy = 0x0002;
inline constexpr std::uint32_t kSize = 0x0005;
inline constexpr std::uint32_t kClose = 0x0010;
inline constexpr std::uint32_t kQueryEndSession = 0x0011;
inline constexpr std::uint32_t kEndSession = 0x0016;
inline constexpr std::uint32_t kShowWindow = 0x0018;
inline constexpr std::uint32_t kNcDestroy = 0x0082;
inline constexpr std::uint32_t kKeyDown = 0x0100;
inline constexpr std::uint32_t kCommand = 0x0111;
inline constexpr std::uint32_t kSysCommand = 0x0112;
inline constexpr std::uint32_t kTimer = 0x0113;
inline constexpr std::uint32_t kDeviceChange = 0x0219;
inline constexpr std::uint32_t kDpiChanged = 0x02E0;
inline constexpr std::uint32_t kUser = 0x0400;
// The toolkit's own: frees the controls removed during a notification.
inline constexpr std::uint32_t kFreeDiscarded = 0x8001;  // WM_APP + 1

inline constexpr std::uintptr_t kScClose = 0xF060;
inline constexpr std::uintptr_t kScMinimize = 0xF020;
inline constexpr std::uintptr_t kScMaximize = 0xF030;
inline constexpr std::uintptr_t kScRestore = 0xF120;

inline constexpr unsigned kKeyEscape = 0x1B;
inline constexpr unsigned kKeyReturn = 0x0D;
inline constexpr unsigned kKeyF9 = 0x78;

// The OK button of a system dialog (IDOK), as kCommand carries it.
inline constexpr std::uintptr_t kIdOk = 1;

// Window styles the program passes at creation.
inline constexpr std::uint32_t kWsPopup = 0x80000000;
inline constexpr std::uint32_t kWsVisible = 0x10000000;
inline constexpr std::uint32_t kWsClipSiblings = 0x04000000;
inline constexpr std::uint32_t kWsClipChildren = 0x02000000;
inline constexpr std::uint32_t kWsCaption = 0x00C00000;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000;
inline constexpr std::uint32_t kWsOverlappedWindow = 0x00CF0000;
inline constexpr std::uint32_t kWsExToolWindow = 0x00000080;
inline constexpr std::uint32_t kWsExTopmost = 0x00000008;

}  // namespace pos::tk::wm
