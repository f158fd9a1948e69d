/*
 * Parses the text of layout attributes into values. Integers are trimmed and clamped to
 * kMaxLayoutNumber, and booleans accept only "true". Comma lists fill Rect and Size, and colours
 * are hex after # or 0x. Attribute lists use name="value" pairs and image specs use key='value'
 * pairs. Each parser keeps what it read up to the first malformed part, or returns nullopt or an
 * empty result when nothing was readable.
 */
#include "toolkit/core/attribute_values.h"

#include <algorithm>

#include "base/text.h"

namespace pos::tk {
namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

std::wstring_view trimmed(std::wstring_view v) {
    while (!v.empty() && isBlank(v.front())) v.remove_prefix(1);
    while (!v.empty() && isBlank(v.back())) v.remove_suffix(1);
    return v;
}

int hexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

std::optional<std::uint32_t> parseHex(std::wstring_view digits) {
    // More than eight hex digits cannot fit in 32 bits, so such input is rejected.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (wchar_t c : digits) {
        const int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return v;
}

// Reads numbers separated by commas; stops at the first bad one.
std::vector<int> numberList(std::wstring_view value, std::size_t maxCount) {
    std::vector<int> out;
    while (out.size() < maxCount) {
        const auto comma = value.find(L',');
        // substr with npos takes the rest of the text. "1,2,x,4" gives {1,2}, and an empty value
        // gives nothing.
        const auto n = parseInt(value.substr(0, comma));
        if (!n) break;
        out.push_back(*n);
        if (comma == std::wstring_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace

std::optional<int> parseInt(std::wstring_view value) {
    value = trimmed(value);
    bool negative = false;
    if (!value.empty() && (value.front() == L'-' || value.front() == L'+')) {
        negative = value.front() == L'-';
        value.remove_prefix(1);
    }
    // A lone sign, or blanks only, is not a number.
    if (value.empty()) return std::nullopt;
    long long v = 0;
    for (wchar_t c : value) {
        if (c < L'0' || c > L'9') return std::nullopt;
        // The value is clamped to kMaxLayoutNumber at each digit, so a long digit string is capped
        // there.
        v = std::min<long long>(v * 10 + (c - L'0'), kMaxLayoutNumber);
    }
    return static_cast<int>(negative ? -v : v);
}

// Anything other than a case-insensitive "true" is false, including empty text.
bool parseBool(std::wstring_view value) { return equalsNoCase(trimmed(value), L"true"); }

std::optional<Rect> parseRect(std::wstring_view value) {
    const auto n = numberList(value, 4);
    if (n.empty()) return std::nullopt;
    Rect r;
    int* fields[] = {&r.left, &r.top, &r.right, &r.bottom};
    // Missing trailing fields keep the Rect's defaults: "5,6" sets only left 5 and top 6.
    for (std::size_t i = 0; i < n.size(); ++i) *fields[i] = n[i];
    return r;
}

std::optional<Size> parseSize(std::wstring_view value) {
    const auto n = numberList(value, 2);
    if (n.empty()) return std::nullopt;
    // "10" gives width 10 and height 0.
    return Size{n[0], n.size() > 1 ? n[1] : 0};
}

std::optional<std::uint32_t> parseColor(std::wstring_view value) {
    value = trimmed(value);
    if (!value.empty() && value.front() == L'#') {
        value.remove_prefix(1);
    } else if (value.size() > 2 && value[0] == L'0' && (value[1] == L'x' || value[1] == L'X')) {
        value.remove_prefix(2);
    } else {
        return std::nullopt;
    }
    const auto v = parseHex(value);
    if (!v) return std::nullopt;
    // Eight digits are used as given; six digits get 0xFF placed above them, so "#336699" gives
    // 0xFF336699. Any other length fails.
    if (value.size() == 8) return *v;
    if (value.size() == 6) return 0xFF000000u | *v;
    return std::nullopt;
}

AttributeList parseAttributeList(std::wstring_view value) {
    AttributeList out;
    std::size_t i = 0;
    const std::size_t n = value.size();
    while (i < n) {
        while (i < n && isBlank(value[i])) ++i;
        if (i >= n) break;
        const std::size_t nameStart = i;
        while (i < n && value[i] != L'=' && !isBlank(value[i])) ++i;
        const std::wstring_view name = value.substr(nameStart, i - nameStart);
        while (i < n && isBlank(value[i])) ++i;
        // Parsing stops at the first malformed pair and keeps the pairs before it, so `a="1" b`
        // gives just (a, 1). A value cannot contain a double quote.
        if (name.empty() || i >= n || value[i] != L'=') break;
        ++i;
        while (i < n && isBlank(value[i])) ++i;
        if (i >= n || value[i] != L'"') break;
        const std::size_t close = value.find(L'"', i + 1);
        if (close == std::wstring_view::npos) break;
        out.emplace_back(std::wstring(name), std::wstring(value.substr(i + 1, close - i - 1)));
        i = close + 1;
    }
    return out;
}

ImageRef parseImage(std::wstring_view value) {
    ImageRef img;
    value = trimmed(value);
    // Without any '=' the whole trimmed text is the file name.
    if (value.find(L'=') == std::wstring_view::npos) {
        img.file = std::wstring(value);
        return img;
    }
    std::size_t i = 0;
    const std::size_t n = value.size();
    while (i < n) {
        while (i < n && isBlank(value[i])) ++i;
        const std::size_t keyStart = i;
        while (i < n && value[i] != L'=' && !isBlank(value[i])) ++i;
        const std::wstring key = toLowerAscii(value.substr(keyStart, i - keyStart));
        while (i < n && isBlank(value[i])) ++i;
        if (i >= n || value[i] != L'=') break;
        ++i;
        while (i < n && isBlank(value[i])) ++i;
        if (i >= n || value[i] != L'\'') break;
        const std::size_t close = value.find(L'\'', i + 1);
        if (close == std::wstring_view::npos) break;
        const std::wstring_view v = value.substr(i + 1, close - i - 1);
        i = close + 1;
        // "res" is read as "file", and unknown keys are skipped. A bad corner gives an empty Rect,
        // while source and dest keep parseRect's nullopt.
        if (key == L"file" || key == L"res") img.file = std::wstring(v);
        else if (key == L"source") img.source = parseRect(v);
        else if (key == L"corner") img.corner = parseRect(v).value_or(Rect{});
        else if (key == L"dest") img.dest = parseRect(v);
        else if (key == L"hole") img.hole = parseBool(v);
    }
    return img;
}

}  // namespace pos::tk
