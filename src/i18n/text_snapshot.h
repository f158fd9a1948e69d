// Texts of the current language copied on the UI thread for a worker: the
// worker reads its copy and never the text table, which the UI thread may
// reload while the worker runs.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "formats/resources/resource_manager.h"

namespace pos {

class TextSnapshot {
public:
    TextSnapshot() = default;
    TextSnapshot(const tk::ResourceManager& resources, std::initializer_list<std::wstring_view> ids);

    // The text copied for id (the bare id when it was not copied); a
    // format's "%s" filled with arg.
    [[nodiscard]] std::wstring text(std::wstring_view id) const;
    [[nodiscard]] std::wstring text(std::wstring_view id, std::wstring_view arg) const;

private:
    std::map<std::wstring, std::wstring, std::less<>> texts_;
};

}  // namespace pos
