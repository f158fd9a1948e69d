/*
 * Owns a window's control tree and the tables built over it: controls by lower-cased name, Option
 * members by group, and the hot, pushed and focus controls, all kept up to date as subtrees are
 * registered, unregistered, renamed or regrouped. Notifications go to the registered receivers. A
 * control discarded while one is being handled is kept alive until the outermost dispatch ends,
 * then freed on a posted kFreeDiscarded message. Fonts, styles and class defaults are looked up in
 * the manager first and then in the shared process-wide definitions. Every live manager is listed
 * so setAllDpi can rescale them all.
 */
#include "toolkit/window/paint_manager.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "base/text.h"
#include "toolkit/controls/container.h"
#include "toolkit/controls/option.h"
#include "toolkit/window/system_messages.h"

namespace pos::tk {
namespace {

// Definitions that layouts mark shared="true": every later window sees them.
struct SharedDefinitions {
    // Guards all four maps, since managers of any thread may add to them or read them.
    std::mutex mutex;
    std::map<int, FontSpec> fonts;
    std::optional<FontSpec> defaultFont;
    std::map<std::wstring, std::wstring, std::less<>> styles;
    std::map<std::wstring, std::wstring, std::less<>> defaults;
};

SharedDefinitions& shared() {
    static SharedDefinitions s;
    return s;
}

std::mutex& managersMutex() {
    static std::mutex m;
    return m;
}
// Every manager from its constructor to its destructor; read by setAllDpi under managersMutex().
std::set<CPaintManagerUI*>& liveManagers() {
    static std::set<CPaintManagerUI*> s;
    return s;
}

// Depth first, a control before its children, children in item order.
template <class Fn>
void walk(Control& c, const Fn& fn) {
    fn(c);
    if (Container* box = c.asContainer())
        for (int i = 0; i < box->count(); ++i) walk(*box->itemAt(i), fn);
}

// Removes only the last entry for the control, the one findControl() would return if it were
// newest.
void eraseOne(std::vector<Control*>& v, const Control* c) {
    const auto it = std::find(v.rbegin(), v.rend(), c);
    if (it != v.rend()) v.erase(std::next(it).base());
}

}  // namespace

bool Notification::senderIs(std::wstring_view name) const noexcept {
    return sender && equalsNoCase(sender->name(), name);
}

CPaintManagerUI::CPaintManagerUI(ResourceManager& resources) : resources_(resources) {
    std::lock_guard lock(managersMutex());
    liveManagers().insert(this);
}

// Leaving the live set first keeps setAllDpi() from reaching a manager that is being torn down;
// controls are detached before the tree is destroyed.
CPaintManagerUI::~CPaintManagerUI() {
    {
        std::lock_guard lock(managersMutex());
        liveManagers().erase(this);
    }
    // Controls going away must not reach back into a half-destroyed manager.
    if (root_) walk(*root_, [](Control& c) { c.setOwner(nullptr, c.parent()); });
    for (auto& d : discarded_) walk(*d, [](Control& c) { c.setOwner(nullptr, c.parent()); });
    notifiers_.clear();
    root_.reset();
}

// host may be null; then registerSubtree() makes no peers and forget() tells no host.
void CPaintManagerUI::init(WindowHandle window, ManagerHost* host) {
    window_ = window;
    host_ = host;
}

void CPaintManagerUI::attachRoot(std::unique_ptr<Control> root) {
    // Unregistering the old tree clears hot, pushed and focus before the assignment destroys it; a
    // null root leaves the manager empty with no update requested.
    freeDiscarded();
    if (root_) unregisterSubtree(*root_);
    root_ = std::move(root);
    if (!root_) return;
    root_->setOwner(this, nullptr);
    registerSubtree(*root_);
    needUpdate();
}

Control* CPaintManagerUI::findControl(std::wstring_view name) const {
    const auto it = names_.find(toLowerAscii(name));
    // When several controls share a name, the one registered most recently wins.
    return it == names_.end() || it->second.empty() ? nullptr : it->second.back();
}

Control* CPaintManagerUI::findSubControlByName(Control* parent, std::wstring_view name) const {
    if (!parent) return nullptr;
    Control* found = nullptr;
    // Later matches overwrite earlier ones, so the last match in walk order is returned, possibly
    // parent itself.
    walk(*parent, [&](Control& c) {
        if (equalsNoCase(c.name(), name)) found = &c;
    });
    return found;
}

Control* CPaintManagerUI::findControlAt(Point p) const { return root_ ? root_->findAt(p) : nullptr; }

std::vector<Option*> CPaintManagerUI::optionGroup(std::wstring_view group) const {
    const auto it = groups_.find(toLowerAscii(group));
    return it == groups_.end() ? std::vector<Option*>{} : it->second;
}

// A parent's onAttached() runs before its children are visited, so its children are not yet in the
// tables or given peers at that point.
void CPaintManagerUI::registerSubtree(Control& root) {
    walk(root, [&](Control& c) {
        if (!c.name().empty()) names_[toLowerAscii(c.name())].push_back(&c);
        if (auto* o = dynamic_cast<Option*>(&c); o && !o->group().empty())
            groups_[toLowerAscii(o->group())].push_back(o);
        if (host_ && c.wantsPeer() && !c.peer()) c.setPeer(host_->createPeer(c));
        c.onAttached();
    });
}

void CPaintManagerUI::unregisterSubtree(Control& root) {
    walk(root, [&](Control& c) {
        if (!c.name().empty()) {
            const auto it = names_.find(toLowerAscii(c.name()));
            if (it != names_.end()) eraseOne(it->second, &c);
        }
        if (auto* o = dynamic_cast<Option*>(&c); o && !o->group().empty()) {
            // Indexing creates an empty group entry when none existed.
            auto& members = groups_[toLowerAscii(o->group())];
            members.erase(std::remove(members.begin(), members.end(), o), members.end());
        }
        forget(c);
    });
}

// The old entry is always dropped; the new name is added only when the control's top ancestor is
// this manager's root, so detached subtrees stay out of the table.
void CPaintManagerUI::renamed(Control& c, std::wstring_view oldName) {
    if (!oldName.empty()) {
        const auto it = names_.find(toLowerAscii(oldName));
        if (it != names_.end()) eraseOne(it->second, &c);
    }
    // Only controls in the window's tree are in the table.
    const Control* top = &c;
    while (top->parent()) top = top->parent();
    if (top == root_.get() && !c.name().empty()) names_[toLowerAscii(c.name())].push_back(&c);
}

void CPaintManagerUI::groupChanged(Option& o, std::wstring_view oldGroup) {
    if (!oldGroup.empty()) {
        auto& members = groups_[toLowerAscii(oldGroup)];
        members.erase(std::remove(members.begin(), members.end(), &o), members.end());
    }
    const Control* top = &o;
    while (top->parent()) top = top->parent();
    if (top == root_.get() && !o.group().empty()) groups_[toLowerAscii(o.group())].push_back(&o);
}

// Clears each pointer that names the control so none dangles after it is gone.
void CPaintManagerUI::forget(Control& c) {
    if (hot_ == &c) hot_ = nullptr;
    if (pushed_ == &c) pushed_ = nullptr;
    if (focus_ == &c) focus_ = nullptr;
    if (host_) host_->forget(c);
}

// Null and duplicate receivers are ignored.
void CPaintManagerUI::addNotifier(NotifyReceiver* receiver) {
    if (receiver && std::find(notifiers_.begin(), notifiers_.end(), receiver) == notifiers_.end())
        notifiers_.push_back(receiver);
}

void CPaintManagerUI::removeNotifier(NotifyReceiver* receiver) {
    notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), receiver), notifiers_.end());
}

void CPaintManagerUI::sendNotify(Control* sender, std::wstring_view type, std::uintptr_t wParam, std::intptr_t lParam) {
    Notification n{std::wstring(type), sender, wParam, lParam};
    // A receiver may remove itself (or others) while handling, and may take
    // the sender out of the tree: discard() keeps it until the dispatch and
    // the control's own code after it are done.
    const auto receivers = notifiers_;
    // Counts nested dispatches, so only the outermost end of a dispatch posts the free.
    ++dispatching_;
    for (NotifyReceiver* r : receivers)
        if (std::find(notifiers_.begin(), notifiers_.end(), r) != notifiers_.end()) r->notify(n);
    --dispatching_;
    if (dispatching_ == 0 && !discarded_.empty() && !freePosted_)
        freePosted_ = postMessage(window_, wm::kFreeDiscarded, 0, 0);
}

void CPaintManagerUI::discard(std::unique_ptr<Control> control) {
    if (!control) return;
    // Outside a dispatch the control is destroyed when the parameter goes out of scope on return.
    if (dispatching_ == 0) return;  // freed here
    // Keeps this manager as owner but takes the control off its parent while it waits.
    control->setOwner(this, nullptr);
    discarded_.push_back(std::move(control));
}

void CPaintManagerUI::freeDiscarded() {
    // Cleared first so a dispatch still running can post again when it ends.
    freePosted_ = false;
    if (dispatching_ > 0) return;  // posted again when the dispatch ends
    // Freeing may discard more (a control's children), so take the batch.
    while (!discarded_.empty()) {
        // The batch is destroyed at the end of each pass; anything discarded meanwhile is picked
        // up by the next pass.
        auto batch = std::move(discarded_);
        discarded_.clear();
    }
}

void CPaintManagerUI::addVirtualWindow(std::wstring_view name, NotifyReceiver* receiver) {
    // A later registration under the same name replaces the receiver.
    virtualWindows_[toLowerAscii(name)] = receiver;
}

void CPaintManagerUI::removeVirtualWindow(std::wstring_view name) { virtualWindows_.erase(toLowerAscii(name)); }

bool CPaintManagerUI::routeToVirtualWindow(Notification& n) {
    // False when there is no sender, the sender names no virtual window, or that name has no
    // receiver, so the caller can handle the notification itself.
    if (!n.sender || n.sender->virtualWnd().empty()) return false;
    const auto it = virtualWindows_.find(toLowerAscii(n.sender->virtualWnd()));
    if (it == virtualWindows_.end() || !it->second) return false;
    it->second->notify(n);
    return true;
}

void CPaintManagerUI::addFont(int id, FontSpec font, bool isDefault, bool isShared) {
    // Stored unscaled in 1..200: e.g. 0 becomes 1 and 300 becomes 200.
    font.size = std::clamp(font.size, 1, 200);
    if (isShared) {
        std::lock_guard lock(shared().mutex);
        shared().fonts[id] = font;
        if (isDefault) shared().defaultFont = font;
    } else {
        fonts_[id] = font;
        if (isDefault) defaultFont_ = font;
    }
    needUpdate();
}

// Order: this manager's font id, the shared id, this manager's default, the shared default, then
// the built-in font at 12; the result is scaled, e.g. 12 at 144 DPI returns 18.
FontSpec CPaintManagerUI::font(int id) const {
    std::optional<FontSpec> f;
    if (const auto it = fonts_.find(id); it != fonts_.end()) f = it->second;
    {
        std::lock_guard lock(shared().mutex);
        if (!f)
            if (const auto it = shared().fonts.find(id); it != shared().fonts.end()) f = it->second;
        if (!f) f = defaultFont_ ? defaultFont_ : shared().defaultFont;
    }
    FontSpec fontSpec = f.value_or(FontSpec{L"Microsoft YaHei", 12});
    fontSpec.size = scale(fontSpec.size);
    return fontSpec;
}

void CPaintManagerUI::addStyle(std::wstring_view name, std::wstring_view value, bool isShared) {
    if (isShared) {
        std::lock_guard lock(shared().mutex);
        shared().styles[toLowerAscii(name)] = std::wstring(value);
    } else {
        styles_[toLowerAscii(name)] = std::wstring(value);
    }
}

std::optional<std::wstring> CPaintManagerUI::style(std::wstring_view name) const {
    const std::wstring key = toLowerAscii(name);
    // A style of this manager hides a shared one of the same name.
    if (const auto it = styles_.find(key); it != styles_.end()) return it->second;
    std::lock_guard lock(shared().mutex);
    if (const auto it = shared().styles.find(key); it != shared().styles.end()) return it->second;
    return std::nullopt;
}

void CPaintManagerUI::addDefault(std::wstring_view className, std::wstring_view value, bool isShared) {
    if (isShared) {
        std::lock_guard lock(shared().mutex);
        shared().defaults[toLowerAscii(className)] = std::wstring(value);
    } else {
        defaults_[toLowerAscii(className)] = std::wstring(value);
    }
}

std::optional<std::wstring> CPaintManagerUI::defaultAttributes(std::wstring_view className) const {
    const std::wstring key = toLowerAscii(className);
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    std::lock_guard lock(shared().mutex);
    if (const auto it = shared().defaults.find(key); it != shared().defaults.end()) return it->second;
    return std::nullopt;
}

// Only the shared maps are cleared; each manager's own definitions stay.
void CPaintManagerUI::resetSharedDefinitions() {
    std::lock_guard lock(shared().mutex);
    shared().fonts.clear();
    shared().defaultFont.reset();
    shared().styles.clear();
    shared().defaults.clear();
}

void CPaintManagerUI::setDpi(int dpi) {
    // E.g. 30 becomes 48 and 1200 becomes 960; an unchanged value neither updates nor repaints.
    dpi = std::clamp(dpi, 48, 960);
    if (dpi == dpi_) return;
    dpi_ = dpi;
    needUpdate();
    // The whole client area is repainted at the new scale.
    invalidate(Rect{0, 0, client_.cx, client_.cy});
}

int CPaintManagerUI::scale(int v) const noexcept {
    if (dpi_ == kDefaultDpi) return v;
    // Widened to avoid overflow, and rounded half away from zero: 13 at 144 DPI is 1872 / 96 =
    // 19.5, giving 20, and -13 gives -20.
    const long long s = static_cast<long long>(v) * dpi_;
    return static_cast<int>(s >= 0 ? (s + kDefaultDpi / 2) / kDefaultDpi : (s - kDefaultDpi / 2) / kDefaultDpi);
}

Rect CPaintManagerUI::scale(const Rect& r) const noexcept {
    // Each edge is scaled on its own, so the scaled width can differ by one from the scaled
    // original width.
    return Rect{scale(r.left), scale(r.top), scale(r.right), scale(r.bottom)};
}

void CPaintManagerUI::setAllDpi(int dpi) {
    // The lock is held throughout, so no manager can be added or removed while they are being
    // rescaled.
    std::lock_guard lock(managersMutex());
    for (CPaintManagerUI* m : liveManagers()) m->setDpi(dpi);
}

}  // namespace pos::tk
