/*
 * Maps layout element names to controls through two tables, both keyed by the ASCII-lowercased
 * name. One is a fixed table of the toolkit's classes, built on first use. The other is a
 * mutex-guarded registry that callers fill at run time. Each lookup returns null for an unknown
 * name, and the two are queried by separate functions, so the caller picks the order.
 */
#include "toolkit/layout/control_factory.h"

#include <map>
#include <mutex>
#include <string>

#include "base/text.h"
#include "toolkit/controls/combo.h"
#include "toolkit/controls/container.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/gif_anim.h"
#include "toolkit/controls/group_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/option.h"
#include "toolkit/controls/rich_edit.h"

namespace pos::tk {
namespace {

// Each table entry instantiates this template, so the table can hold plain function pointers
// instead of std::function.
template <class T>
std::unique_ptr<Control> make() {
    return std::make_unique<T>();
}

using Maker = std::unique_ptr<Control> (*)();

const std::map<std::wstring, Maker, std::less<>>& builtins() {
    // A function-local static built on the first call and never changed afterwards, so lookups
    // read it without a lock. Several names map to one class; for example, text and label both
    // make a Label.
    static const std::map<std::wstring, Maker, std::less<>> table{
        {L"control", make<Control>},
        {L"container", make<Container>},
        {L"verticallayout", make<VerticalLayout>},
        {L"horizontallayout", make<HorizontalLayout>},
        {L"tablayout", make<TabLayout>},
        {L"groupbox", make<GroupBox>},
        {L"label", make<Label>},
        {L"text", make<Label>},
        {L"button", make<Button>},
        {L"fadebutton", make<FadeButton>},
        {L"option", make<Option>},
        {L"checkbox", make<Option>},
        {L"combo", make<Combo>},
        {L"edit", make<Edit>},
        {L"richedit", make<RichEdit>},
        {L"listex", make<ListEx>},
        {L"list", make<ListEx>},
        {L"listheader", make<ListHeader>},
        {L"listcontainerheaderitem", make<ListContainerHeaderItem>},
        {L"listheaderitem", make<ListContainerHeaderItem>},
        {L"listcontainerelement", make<ListContainerElement>},
        {L"listlabelelement", make<ListLabelElement>},
        {L"gifanim", make<GifAnim>},
    };
    return table;
}

struct Registry {
    std::mutex mutex;
    std::map<std::wstring, std::function<std::unique_ptr<Control>()>, std::less<>> creators;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

std::unique_ptr<Control> createBuiltinControl(std::wstring_view className) {
    const auto& table = builtins();
    // Lowering the name makes lookup case-insensitive for ASCII letters, so Button and BUTTON both
    // find button.
    const auto it = table.find(toLowerAscii(className));
    return it == table.end() ? nullptr : it->second();
}

void registerControlCreator(std::wstring_view className, std::function<std::unique_ptr<Control>()> creator) {
    std::lock_guard lock(registry().mutex);
    // Assigning through operator[] replaces an earlier creator with the same lowered name.
    registry().creators[toLowerAscii(className)] = std::move(creator);
}

void unregisterControlCreator(std::wstring_view className) {
    std::lock_guard lock(registry().mutex);
    registry().creators.erase(toLowerAscii(className));
}

std::unique_ptr<Control> createRegisteredControl(std::wstring_view className) {
    std::function<std::unique_ptr<Control>()> creator;
    {
        std::lock_guard lock(registry().mutex);
        const auto it = registry().creators.find(toLowerAscii(className));
        if (it == registry().creators.end()) return nullptr;
        // The creator is copied out so it runs after the lock is released. A creator that itself
        // registers or creates controls would otherwise block on this non-recursive mutex.
        creator = it->second;
    }
    // A registered but empty function yields null instead of throwing bad_function_call.
    return creator ? creator() : nullptr;
}

}  // namespace pos::tk
