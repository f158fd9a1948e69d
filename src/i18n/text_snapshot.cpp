/*
 * Copies each requested id's text into a map at construction; lookups then read only that map and
 * fall back to the id itself.
 */
#include "i18n/text_snapshot.h"

#include "base/text.h"

namespace pos {

TextSnapshot::TextSnapshot(const tk::ResourceManager& resources, std::initializer_list<std::wstring_view> ids) {
    // insert_or_assign keeps a single entry when an id is listed twice.
    for (const auto id : ids) texts_.insert_or_assign(std::wstring(id), resources.getText(id));
}

std::wstring TextSnapshot::text(std::wstring_view id) const {
    const auto it = texts_.find(id);
    return it != texts_.end() ? it->second : std::wstring(id);
}

std::wstring TextSnapshot::text(std::wstring_view id, std::wstring_view arg) const { return fillFormat(text(id), arg); }

}  // namespace pos
