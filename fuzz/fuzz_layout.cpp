// Feeds arbitrary bytes to the layout loader as a window's layout, then lays
// the tree out, paints it and hit-tests it: nothing may crash, hang or read
// out of bounds, whatever the file says.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "toolkit/headless/headless_host.h"
#include "toolkit/layout/dialog_builder.h"
#include "formats/resources/resource_manager.h"

namespace {

// Accepts every drawing call and draws nothing, and drawImage reports each image as not drawn, so
// painting runs its whole path without any drawing surface.
class NullPainter final : public pos::tk::Painter {
public:
    void fillRect(const pos::tk::Rect&, std::uint32_t) override {}
    void fillRoundRect(const pos::tk::Rect&, int, std::uint32_t) override {}
    void drawBorder(const pos::tk::Rect&, int, std::uint32_t, int) override {}
    void drawLine(pos::tk::Point, pos::tk::Point, int, std::uint32_t) override {}
    void drawText(const pos::tk::Rect&, std::wstring_view, const pos::tk::FontSpec&, std::uint32_t, unsigned) override {}
    bool drawImage(const pos::tk::ImageRef&, const pos::tk::Rect&, int) override { return false; }
    void pushClip(const pos::tk::Rect&) override {}
    void popClip() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pos::tk;
    // Static, so one resource manager serves every input. The shared definitions are reset first,
    // so each input starts without those an earlier one left.
    static ResourceManager resources;
    CPaintManagerUI::resetSharedDefinitions();
    CPaintManagerUI manager(resources);
    HeadlessHost host(resources);
    // Initialised with an empty window handle and the headless host, so no real window is
    // involved.
    manager.init(WindowHandle{}, &host);
    // The raw bytes go to the builder unchecked, and whatever root comes back is attached as it
    // is.
    auto root = DialogBuilder::createFromXml(std::string_view(reinterpret_cast<const char*>(data), size), manager);
    manager.attachRoot(std::move(root));
    // Two passes over the same tree: the second sets 144 dpi and lays it out again at the same
    // 800x600 client size, so it also exercises relayout after a scale change.
    for (const int dpi : {96, 144}) {
        manager.setDpi(dpi);
        manager.setClientSize(Size{800, 600});
        manager.layoutIfNeeded();
        NullPainter painter;
        manager.paint(painter, Rect{0, 0, 800, 600});
        // Three points, near the top-left corner, at the centre and near the bottom-right corner,
        // each given a full move, press and release.
        for (const Point p : {Point{5, 5}, Point{400, 300}, Point{795, 595}}) {
            manager.onMouseMove(p);
            manager.onMouseDown(p);
            manager.onMouseUp(p);
        }
        // Two key presses after the clicks, both with the flag false, so keyboard handling also
        // runs over whatever state the clicks left.
        manager.onKeyDown(0x09, false);
        manager.onKeyDown(0x0D, false);
    }
    return 0;
}
