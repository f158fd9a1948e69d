// GDI fonts for the toolkit's font specs, made once per window. Text is
// drawn and measured with GDI, so Windows' (and Wine's) font linking and
// substitution find CJK glyphs for faces like "宋体".
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "toolkit/core/painter.h"
#include "platform/win32/windows_api.h"

namespace pos::tk::win32 {

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    HFONT get(const FontSpec& fontSpec);
    // Size of the text in the font, one line (or wrapped at maxWidth when > 0).
    [[nodiscard]] Size measure(std::wstring_view text, const FontSpec& fontSpec, int maxWidth = 0);
    void clear();

private:
    using Key = std::tuple<std::wstring, int, bool, bool, bool>;
    std::map<Key, HFONT> fonts_;
};

}  // namespace pos::tk::win32
