// Text helpers shared by every layer: UTF-8 <-> wide conversion, case-blind
// comparison, our own "%s" substitution for texts from language files, and
// decimal formatting. Wide strings hold UTF-16 on Windows and UTF-32 on the
// host; the conversions handle both.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pos {

// Decodes UTF-8; malformed sequences become U+FFFD. Never reads past the input.
std::wstring utf8ToWide(std::string_view utf8);
std::string wideToUtf8(std::wstring_view wide);
// Appends one code point (at most U+10FFFF, no surrogate) as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);
// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes) noexcept;

wchar_t asciiLower(wchar_t c) noexcept;
bool equalsNoCase(std::wstring_view a, std::wstring_view b) noexcept;
std::wstring toLowerAscii(std::wstring_view s);

// Replaces the first "%s" of a format that came from a language file with the
// argument; "%%" yields "%". Nothing else in the format is interpreted, so a
// text can never act as a printf format, and an argument is never read as one.
std::wstring fillFormat(std::wstring_view format, std::wstring_view arg);
// The same with one argument for each "%s" in turn; a "%s" past the last
// argument stays as it is.
std::wstring fillFormat(std::wstring_view format, std::initializer_list<std::wstring_view> args);

std::wstring decimal(std::int64_t value);
// "%0Nd": value padded with zeros to at least width digits.
std::wstring zeroPadded(std::int64_t value, int width);

// The part of a path after its last backslash (the whole path when it has none).
std::wstring fileNameOfPath(std::wstring_view path);

}  // namespace pos
