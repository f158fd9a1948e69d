/*
 * Converts and checks the raw bytes the XML reader is handed. detectEncoding reads a byte-order
 * mark and reports its size. utf16ToUtf8 turns the UTF-16 that follows the mark into UTF-8.
 * checkText walks UTF-8 so that the parser can assume well-formed input made of allowed
 * characters. utf16OffsetOf maps a fault offset found in the converted UTF-8 back to a byte offset
 * in the UTF-16 input, and appendCheckedUtf8 widens checked UTF-8 into wide strings.
 */
#include "formats/xml/xml_encoding.h"

#include "base/text.h"
#include "base/utf8.h"

namespace pos::tk::xml {
namespace {

// Needs i + 1 < units.size(); readUtf16 checks the remaining byte count first. Little endian puts
// the low byte first, so bytes 41 00 give 0x0041.
unsigned unitAt(std::string_view units, std::size_t i, bool bigEndian) noexcept {
    const auto b0 = static_cast<unsigned char>(units[i]);
    const auto b1 = static_cast<unsigned char>(units[i + 1]);
    return bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
}

// The number of UTF-8 bytes for cp, e.g. U+00E9 gives 2 and U+1F600 gives 4.
std::size_t utf8Length(char32_t cp) noexcept {
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    return 4;
}

// Reads one code point of UTF-16 at byte offset i; advances i. Returns false
// on an unpaired surrogate or a truncated unit.
bool readUtf16(std::string_view units, bool bigEndian, std::size_t& i, char32_t& cp) noexcept {
    // A lone trailing byte of an odd-sized input fails here, at that byte's offset.
    if (units.size() - i < 2) return false;
    const unsigned hi = unitAt(units, i, bigEndian);
    if (hi < 0xD800 || hi > 0xDFFF) {
        cp = hi;
        i += 2;
        return true;
    }
    // A high surrogate (D800–DBFF) needs a low one after it; a unit in DC00–DFFF seen first fails
    // here. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (hi > 0xDBFF || units.size() - i < 4) return false;
    const unsigned lo = unitAt(units, i + 2, bigEndian);
    if (lo < 0xDC00 || lo > 0xDFFF) return false;
    cp = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
    i += 4;
    return true;
}

}  // namespace

EncodingGuess detectEncoding(std::string_view bytes) noexcept {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return {Encoding::Utf8, 3};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return {Encoding::Utf16LE, 2};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return {Encoding::Utf16BE, 2};
    return {Encoding::Utf8, 0};
}

bool utf16ToUtf8(std::string_view units, bool bigEndian, std::string& out, std::size_t& faultOffset) {
    out.clear();
    // Reserves one byte per unit plus a quarter more; appendUtf8 still grows the string when more
    // is needed.
    out.reserve(units.size() / 2 + units.size() / 8);
    std::size_t i = 0;
    while (i < units.size()) {
        char32_t cp = 0;
        const std::size_t at = i;
        if (!readUtf16(units, bigEndian, i, cp)) {
            faultOffset = at;
            return false;
        }
        appendUtf8(out, cp);
    }
    return true;
}

std::size_t utf16OffsetOf(std::string_view units, bool bigEndian, std::size_t utf8Offset) noexcept {
    std::size_t i = 0;
    std::size_t utf8 = 0;
    while (i < units.size()) {
        const std::size_t at = i;
        char32_t cp = 0;
        if (!readUtf16(units, bigEndian, i, cp)) return at;
        utf8 += utf8Length(cp);
        // Returns the start of the code point whose UTF-8 bytes contain utf8Offset. Example: units
        // for "A" then U+00E9 and utf8Offset 2: after "A" utf8 is 1, after U+00E9 it is 3 > 2, so
        // the result is byte 2.
        if (utf8 > utf8Offset) return at;
    }
    return units.size();
}

bool isXmlChar(char32_t cp) noexcept {
    // Of the C0 controls only tab, LF and CR pass; surrogates fail; U+10000 passes, and so does
    // anything up to U+10FFFF.
    if (cp < 0x20) return cp == 0x9 || cp == 0xA || cp == 0xD;
    if (cp < 0xD800) return true;
    if (cp < 0xE000) return false;
    if (cp < 0x10000) return cp != 0xFFFE && cp != 0xFFFF;
    return cp <= 0x10FFFF;
}

TextFault checkText(std::string_view bytes, std::size_t& faultOffset) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned b0 = p[i];
        // Printable ASCII needs no decoding and is the common case.
        if (b0 >= 0x20 && b0 < 0x80) {
            ++i;
            continue;
        }
        if (b0 < 0x20) {
            if (b0 != 0x9 && b0 != 0xA && b0 != 0xD) {
                faultOffset = i;
                return TextFault::ForbiddenChar;
            }
            ++i;
            continue;
        }
        // A length of zero from decodeUtf8At marks a malformed sequence; the fault offset is its
        // lead byte.
        const Utf8Sequence sequence = decodeUtf8At(bytes, i);
        if (!sequence.length) {
            faultOffset = i;
            return TextFault::BadUtf8;
        }
        if (!isXmlChar(sequence.codePoint)) {
            faultOffset = i;
            return TextFault::ForbiddenChar;
        }
        i += sequence.length;
    }
    return TextFault::None;
}

void appendCheckedUtf8(std::wstring& out, std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII are widened byte by byte in one append.
        if (p[i] < 0x80) {
            std::size_t j = i + 1;
            while (j < n && p[j] < 0x80) ++j;
            out.append(p + i, p + j);
            i = j;
            continue;
        }
        // Checked input holds no malformed sequence; were one there, it
        // would cost a byte and show as U+FFFD.
        const Utf8Sequence sequence = decodeUtf8At(utf8, i);
        appendCodePoint(out, sequence.length ? sequence.codePoint : 0xFFFD);
        i += sequence.length ? sequence.length : 1;
    }
}

}  // namespace pos::tk::xml
