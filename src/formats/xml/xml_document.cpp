/*
 * Provides lookup helpers on parsed elements and the parseXml entry point, which works out the
 * byte encoding and hands UTF-8 text to the parser. UTF-8 input is first checked for malformed
 * sequences and forbidden characters. UTF-16 input is converted to UTF-8 and then parsed the same
 * way, with any error offset mapped back into the caller's bytes.
 */
#include "formats/xml/xml_document.h"

#include <new>

#include "base/text.h"
#include "formats/xml/xml_encoding.h"
#include "formats/xml/xml_parser.h"

namespace pos::tk {

const std::wstring* XmlElement::attribute(std::wstring_view attrName) const noexcept {
    // The first attribute whose name matches wins; the returned pointer stays valid while the
    // element and its attributes are unchanged.
    for (const XmlAttribute& a : attributes)
        if (equalsNoCase(a.name, attrName)) return &a.value;
    return nullptr;
}

std::wstring XmlElement::attributeOr(std::wstring_view attrName, std::wstring_view fallback) const {
    const std::wstring* value = attribute(attrName);
    return value != nullptr ? *value : std::wstring(fallback);
}

bool XmlElement::is(std::wstring_view elementName) const noexcept { return equalsNoCase(name, elementName); }

const XmlElement* XmlElement::child(std::wstring_view elementName) const noexcept {
    // Only the first matching child is returned.
    for (const XmlElement& c : children)
        if (c.is(elementName)) return &c;
    return nullptr;
}

namespace {

XmlParseResult failure(const wchar_t* why, std::size_t offset) {
    XmlParseResult result;
    result.error = why;
    result.offset = offset;
    return result;
}

XmlParseResult parseUtf8(std::string_view bytes, std::size_t start) {
    std::size_t fault = 0;
    // Validation starts after the byte-order mark, so fault counts from start and is shifted back
    // when it is reported.
    switch (xml::checkText(bytes.substr(start), fault)) {
    case xml::TextFault::BadUtf8: return failure(L"malformed UTF-8", start + fault);
    case xml::TextFault::ForbiddenChar: return failure(L"character not allowed in XML", start + fault);
    case xml::TextFault::None: break;
    }
    return xml::parseCheckedUtf8(bytes, start);
}

XmlParseResult parseUtf16(std::string_view bytes, std::size_t bomSize, bool bigEndian) {
    const std::string_view units = bytes.substr(bomSize);
    std::string utf8;
    std::size_t fault = 0;
    // Conversion faults are already counted in UTF-16 bytes, so only the byte-order mark's size is
    // added.
    if (!xml::utf16ToUtf8(units, bigEndian, utf8, fault)) return failure(L"malformed UTF-16", bomSize + fault);
    XmlParseResult result = parseUtf8(utf8, 0);
    // Faults are reported where they are in the caller's bytes.
    if (!result.ok) result.offset = bomSize + xml::utf16OffsetOf(units, bigEndian, result.offset);
    return result;
}

}  // namespace

XmlParseResult parseXml(std::string_view bytes) {
    try {
        const xml::EncodingGuess guess = xml::detectEncoding(bytes);
        switch (guess.encoding) {
        case xml::Encoding::Utf16LE: return parseUtf16(bytes, guess.bomSize, false);
        case xml::Encoding::Utf16BE: return parseUtf16(bytes, guess.bomSize, true);
        case xml::Encoding::Utf8: break;
        }
        return parseUtf8(bytes, guess.bomSize);
    } catch (const std::bad_alloc&) {
        // An allocation failure anywhere in detection, conversion or parsing becomes an ordinary
        // failure at offset 0.
        return failure(L"out of memory", 0);
    }
}

}  // namespace pos::tk
