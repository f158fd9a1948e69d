// A plain top-level window that ends the message loop when it closes: the
// main window until the skinned wizard window takes its place.
#pragma once

#include <cstdint>
#include <string_view>

namespace pos::tk {

class PlainMainWindow {
public:
    explicit PlainMainWindow(void* instance) : instance_(instance) {}
    ~PlainMainWindow();
    PlainMainWindow(const PlainMainWindow&) = delete;
    PlainMainWindow& operator=(const PlainMainWindow&) = delete;

    void create(std::wstring_view windowName, std::uint32_t style, std::uint32_t exStyle, int x, int y, int width,
                int height);
    void centerWindow();

private:
    void* instance_;
    void* hwnd_ = nullptr;
};

}  // namespace pos::tk
