/*
 * Keeps one GDI font handle per face, size and style, made on first request and kept until clear()
 * or destruction deletes them all. measure() borrows a cached font in a throwaway memory device
 * context and lets DrawTextW work out the extent.
 */
#include "toolkit/win32/font_cache.h"

#include <string>

namespace pos::tk::win32 {

FontCache::~FontCache() { clear(); }

void FontCache::clear() {
    for (auto& [key, font] : fonts_) ::DeleteObject(font);
    fonts_.clear();
}

HFONT FontCache::get(const FontSpec& fontSpec) {
    // The key holds exactly the five fields that reach the LOGFONTW below, so equal specs share
    // one handle.
    const Key key{fontSpec.face, fontSpec.size, fontSpec.bold, fontSpec.underline, fontSpec.italic};
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    LOGFONTW lf{};
    lf.lfHeight = -fontSpec.size;
    lf.lfWeight = fontSpec.bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = fontSpec.underline ? TRUE : FALSE;
    lf.lfItalic = fontSpec.italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    // lfFaceName holds 32 wide characters, so a face is cut to 31 and the zeroed struct supplies
    // the terminator; an empty face falls back to a fixed default.
    const std::wstring face = fontSpec.face.empty() ? std::wstring(L"Microsoft YaHei") : fontSpec.face.substr(0, 31);
    face.copy(lf.lfFaceName, face.size());
    HFONT font = ::CreateFontIndirectW(&lf);
    // A failed creation caches the stock GUI font under the key, so the failure is not retried.
    if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    fonts_[key] = font;
    return font;
}

Size FontCache::measure(std::wstring_view text, const FontSpec& fontSpec, int maxWidth) {
    if (text.empty()) return {};
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, get(fontSpec));
    // With maxWidth > 0, DT_WORDBREAK wraps at that width and DT_CALCRECT grows the bottom;
    // otherwise one line widens the rectangle to fit. DT_NOPREFIX keeps '&' literal.
    RECT r{0, 0, maxWidth > 0 ? maxWidth : 0, 0};
    const UINT format = DT_CALCRECT | DT_NOPREFIX | (maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, format);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return Size{r.right - r.left, r.bottom - r.top};
}

}  // namespace pos::tk::win32
