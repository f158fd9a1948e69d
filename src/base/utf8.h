// The program's one UTF-8 decoder and the one way a code point goes into a
// wide string; the conversions of base/text.h and the XML reader use them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pos {

// One UTF-8 sequence: its code point and its length in bytes; length 0 when
// the sequence at that place is malformed (a stray or missing continuation
// byte, cut off by the end, overlong, a surrogate, above U+10FFFF).
struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
};
// Decodes the sequence that starts at bytes[at] (at < bytes.size()).
[[nodiscard]] Utf8Sequence decodeUtf8At(std::string_view bytes, std::size_t at) noexcept;
// Appends one code point to a wide string: a surrogate pair for a code point
// above U+FFFF where wchar_t is 16 bits (Windows), the code point itself
// elsewhere.
void appendCodePoint(std::wstring& out, char32_t codePoint);

}  // namespace pos
