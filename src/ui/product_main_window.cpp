/*
 * Adapts the toolkit's plain main window to the MainWindowHost interface the entry code uses. Each
 * override forwards its arguments unchanged to the wrapped window, which is built on the given
 * module instance and lives as long as the adapter.
 */
#include "ui/product_main_window.h"

#include "toolkit/win32/plain_main_window.h"

namespace pos {
namespace {

class ProductMainWindow final : public MainWindowHost {
public:
    explicit ProductMainWindow(void* instance) : window_(instance) {}
    void create(std::wstring_view windowName, std::uint32_t style, std::uint32_t exStyle, int x, int y, int width,
                int height) override {
        window_.create(windowName, style, exStyle, x, y, width, height);
    }
    void centerWindow() override { window_.centerWindow(); }

private:
    tk::PlainMainWindow window_;
};

}  // namespace

std::unique_ptr<MainWindowHost> makeProductMainWindow(void* instance) {
    return std::make_unique<ProductMainWindow>(instance);
}

}  // namespace pos
