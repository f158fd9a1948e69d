#include "toolkit/window/window_driver.h"

#include "toolkit/controls/combo.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/gif_anim.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/option.h"

namespace pos::tk {

Control* WindowDriver::find(std::wstring_view name) const { return window_.paintManager().findControl(name); }

bool WindowDriver::click(std::wstring_view name) { return click(find(name)); }

bool WindowDriver::click(Control* c) {
    if (!c || !c->isVisibleInTree() || !c->isEnabled() || !window_.isAlive()) return false;
    if (c->isFocusable()) window_.paintManager().setFocus(c);
    c->activate();
    return true;
}

bool WindowDriver::clickAt(Point p) {
    if (!window_.isAlive()) return false;
    CPaintManagerUI& m = window_.paintManager();
    m.layoutIfNeeded();
    m.onMouseMove(p);
    m.onMouseDown(p);
    m.onMouseUp(p);
    return true;
}

bool WindowDriver::type(std::wstring_view name, std::wstring_view text) {
    auto* edit = find<Edit>(name);
    if (!edit || !edit->isVisibleInTree() || !edit->isEnabled() || edit->readOnly()) return false;
    window_.paintManager().setFocus(edit);
    edit->typeText(text);
    return true;
}

bool WindowDriver::pickRow(std::wstring_view name, int index) {
    Control* c = find(name);
    if (!c || !c->isVisibleInTree() || !c->isEnabled()) return false;
    if (auto* list = dynamic_cast<ListEx*>(c)) return click(list->rowAt(index));
    if (auto* combo = dynamic_cast<Combo*>(c)) {
        if (index < 0 || index >= combo->count()) return false;
        return combo->selectItem(index, true);
    }
    return false;
}


std::wstring WindowDriver::text(std::wstring_view name) const {
    Control* c = find(name);
    if (!c) return {};
    if (auto* rich = dynamic_cast<RichEdit*>(c)) return rich->allText();
    return c->displayText();
}

std::wstring WindowDriver::toolTip(std::wstring_view name) const {
    Control* c = find(name);
    return c ? c->displayToolTip() : std::wstring();
}

bool WindowDriver::visible(std::wstring_view name) const {
    Control* c = find(name);
    return c && c->isVisibleInTree();
}

bool WindowDriver::enabled(std::wstring_view name) const {
    Control* c = find(name);
    return c && c->isEnabled();
}

bool WindowDriver::selected(std::wstring_view name) const {
    auto* o = find<Option>(name);
    return o && o->isSelected();
}

int WindowDriver::curSel(std::wstring_view name) const {
    if (auto* owner = dynamic_cast<ListOwner*>(find(name))) return owner->curSel();
    return -1;
}

int WindowDriver::rowCount(std::wstring_view name) const {
    Control* c = find(name);
    if (auto* list = dynamic_cast<ListEx*>(c)) return list->rowCount();
    if (auto* combo = dynamic_cast<Combo*>(c)) return combo->count();
    return 0;
}

Rect WindowDriver::rect(std::wstring_view name) const {
    window_.paintManager().layoutIfNeeded();
    Control* c = find(name);
    return c ? c->pos() : Rect{};
}

std::vector<RichEdit::Run> WindowDriver::runs(std::wstring_view name) const {
    auto* rich = find<RichEdit>(name);
    return rich ? rich->runs() : std::vector<RichEdit::Run>{};
}

bool WindowDriver::playing(std::wstring_view name) const {
    auto* gif = find<GifAnim>(name);
    return gif && gif->isPlaying();
}

}  // namespace pos::tk
