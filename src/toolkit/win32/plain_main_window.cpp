#include "toolkit/win32/plain_main_window.h"

#include <string>

#include "toolkit/win32/windows_api.h"

namespace pos::tk {
namespace {

constexpr wchar_t kClassName[] = L"PosPrinterSetupMain";

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

class PlainMainWindow final : public MainWindowHost {
public:
    explicit PlainMainWindow(HINSTANCE instance) : instance_(instance) {}
    ~PlainMainWindow() override {
        if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    }

    void create(std::wstring_view windowName, std::uint32_t style, std::uint32_t exStyle, int x, int y, int width,
                int height) override {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = windowProc;
        wc.hInstance = instance_;
        wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClassName;
        ::RegisterClassExW(&wc);
        const std::wstring name(windowName);
        hwnd_ = ::CreateWindowExW(exStyle, kClassName, name.c_str(), style, x, y, width, height, nullptr, nullptr,
                                  instance_, nullptr);
    }

    void centerWindow() override {
        if (!hwnd_) return;
        RECT r{};
        ::GetWindowRect(hwnd_, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
        ::SetWindowPos(hwnd_, nullptr, (sw - w) / 2, (sh - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }

private:
    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
};

}  // namespace

std::unique_ptr<MainWindowHost> makePlainMainWindow(void* instance) {
    return std::make_unique<PlainMainWindow>(static_cast<HINSTANCE>(instance));
}

}  // namespace pos::tk
