// Builds control trees from layout files: the window's layout (with its
// Window attributes, fonts, styles and defaults going to the paint manager)
// and row templates to be appended to a list. Unknown elements are skipped
// with everything inside them, unknown attributes and unreadable values are
// ignored, and nesting deeper than kMaxLayoutDepth is cut off, so any input
// yields a usable (possibly empty) tree.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/controls/control.h"
#include "toolkit/layout/control_factory.h"
#include "toolkit/window/paint_manager.h"

namespace pos::tk {

inline constexpr int kMaxLayoutDepth = 64;

class DialogBuilder {
public:
    // From a layout id of the resource map or a file of the archive; null
    // when the file is missing or not well-formed XML, or holds no control.
    [[nodiscard]] static std::unique_ptr<Control> create(std::wstring_view layoutIdOrFile, CPaintManagerUI& manager,
                                                         const ControlCreator& custom = nullptr);
    [[nodiscard]] static std::unique_ptr<Control> createFromXml(std::string_view xml, CPaintManagerUI& manager,
                                                                const ControlCreator& custom = nullptr);
};

}  // namespace pos::tk
