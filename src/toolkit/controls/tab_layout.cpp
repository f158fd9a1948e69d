/*
 * Implements TabLayout, a Container that shows one page at a time. current_ indexes the visible
 * page, and adding, removing and selecting pages keep all the others hidden.
 */
#include "base/text.h"
#include "toolkit/controls/container.h"

namespace pos::tk {

Control* TabLayout::add(std::unique_ptr<Control> child) { return addAt(std::move(child), count()); }

Control* TabLayout::addAt(std::unique_ptr<Control> child, int index) {
    Control* c = Container::addAt(std::move(child), index);
    if (!c) return nullptr;
    const int at = indexOf(c);
    // Inserting before the shown page keeps that page shown.
    if (at <= current_ && current_ < count() - 1) ++current_;
    if (at != current_) c->setVisible(false);
    return c;
}

bool TabLayout::remove(Control* child) {
    const int index = indexOf(child);
    if (!Container::remove(child)) return false;
    if (index < current_) --current_;
    else if (index == current_) selectItem(std::min(current_, count() - 1));
    return true;
}

bool TabLayout::selectItem(int index) {
    if (index < 0 || index >= count()) return false;
    current_ = index;
    for (int i = 0; i < count(); ++i) itemAt(i)->setVisible(i == index);
    needUpdate();
    return true;
}

void TabLayout::setAttribute(std::wstring_view name, std::wstring_view value) {
    if (equalsNoCase(name, L"selectedid")) {
        if (const auto i = parseInt(value)) {
            // current_ is kept even when selectItem fails because the pages are not there yet.
            // With selectedid 2 set first, pages 0 and 1 are added hidden without shifting
            // current_, and page 2 stays visible.
            current_ = *i;
            selectItem(*i);
        }
    }
    Container::setAttribute(name, value);
}

}  // namespace pos::tk
