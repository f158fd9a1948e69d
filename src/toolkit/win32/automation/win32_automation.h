// What the demo, its tour, the benchmarks and the tests need to drive the
// program's own windows as a user or the system would, and to show them: a
// ticker on the UI thread that keeps running in every message loop of the
// thread (a popup's, a system message box's), the visible windows of the
// program and the skinned window behind a handle, a PNG of a window as the
// screen shows it, device-interface changes sent as the system sends them,
// keys that act in every window of the program, and the end of a timed
// start at the first paint. A target of its own (pos_toolkit_win32_automation)
// that the product does not link: each piece hooks itself in from outside,
// and nothing of the toolkit calls it.
// No Windows header: portable code of a Win32-only program may include it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/geometry.h"
#include "toolkit/window/device_notifications.h"
#include "toolkit/window/window_handle.h"

namespace pos::tk {
class WindowImplBase;
}

namespace pos::tk::win32 {

// Runs `tick` on the calling thread every `milliseconds`, from whichever
// message loop the thread is in; 0 when no timer could be made. The ticker
// lives until stopThreadTicker.
std::uintptr_t startThreadTicker(unsigned milliseconds, std::function<void()> tick);
void stopThreadTicker(std::uintptr_t id);

// The visible top-level windows of the program, on every thread (a worker's
// system message box too), topmost first.
[[nodiscard]] std::vector<WindowHandle> visibleProgramWindows();
// The skinned window that owns a handle; null for any other window. Use it
// on the window's own thread.
[[nodiscard]] WindowImplBase* skinnedWindow(WindowHandle window);
// The window class name ("#32770" for a system message box).
[[nodiscard]] std::wstring windowClassName(WindowHandle window);
// The window's title bar text (a system message box's caption).
[[nodiscard]] std::wstring windowText(WindowHandle window);
// Where the first child window of that class (a native edit's "EDIT") sits
// in the window's client area; empty when the window has no such child.
[[nodiscard]] Rect childWindowRect(WindowHandle window, std::wstring_view className);

// Brings the window to the top, lets it paint, and saves what the screen
// shows of it as a PNG file (GDI+'s encoder). On failure, error says why.
[[nodiscard]] bool saveWindowPng(WindowHandle window, const std::wstring& path, std::wstring& error);

// Sends WM_DEVICECHANGE (dbt::kDeviceArrival or dbt::kDeviceRemoveComplete)
// with the header the system builds to every window registered for the
// interface class, waiting for each as a send does; true when one was.
bool deliverDeviceInterfaceChange(std::uintptr_t event, const InterfaceClass& interfaceClass,
                                  std::wstring_view devicePath);

// A key (virtual-key code) that runs `action` when pressed in any window of
// the calling thread (the UI thread), instead of reaching that window; an
// empty action frees the key. The key is caught by a message hook of the
// thread, whichever loop takes it off the queue.
void setApplicationKey(unsigned virtualKey, std::function<void()> action);

// From now on the process ends (exit code 0, windows left open) as soon as
// the first skinned window of the calling thread has painted: the start-up
// benchmark's timed copy of the product calls it before the entry runs.
// False when the hook could not be set.
bool endProcessAfterFirstPaint();

}  // namespace pos::tk::win32
