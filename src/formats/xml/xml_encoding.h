// Byte-level helpers of the XML reader: the byte-order mark, UTF-16 to UTF-8
// conversion, the check that input is well-formed UTF-8 made of XML
// characters, and decoding of checked UTF-8 into wide strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pos::tk::xml {

enum class Encoding { Utf8, Utf16LE, Utf16BE };

struct EncodingGuess {
    Encoding encoding = Encoding::Utf8;
    std::size_t bomSize = 0;
};

[[nodiscard]] EncodingGuess detectEncoding(std::string_view bytes) noexcept;

// Converts UTF-16 (after the BOM) to UTF-8. On an unpaired surrogate or an
// odd byte count returns false with the byte offset of the fault in `units`.
[[nodiscard]] bool utf16ToUtf8(std::string_view units, bool bigEndian, std::string& out, std::size_t& faultOffset);

// Maps an offset in the UTF-8 form of well-formed UTF-16 back to the byte
// offset in the UTF-16 units.
[[nodiscard]] std::size_t utf16OffsetOf(std::string_view units, bool bigEndian, std::size_t utf8Offset) noexcept;

enum class TextFault { None, BadUtf8, ForbiddenChar };

// Checks that every byte sequence is well-formed UTF-8 (no overlongs, no
// surrogates) and names a character XML allows (no C0 controls other than
// tab, line feed and carriage return; no U+FFFE or U+FFFF).
[[nodiscard]] TextFault checkText(std::string_view bytes, std::size_t& faultOffset) noexcept;

// Is the code point one that XML allows in a document?
[[nodiscard]] bool isXmlChar(char32_t cp) noexcept;

// Appends UTF-8 that checkText() accepted.
void appendCheckedUtf8(std::wstring& out, std::string_view utf8);

}  // namespace pos::tk::xml
