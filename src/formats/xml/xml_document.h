// A small XML reader for layouts, language files, the resource map and the
// simulated machine's scenario files. Bytes in (UTF-8, with or without BOM;
// UTF-16 with a BOM is converted), a tree of elements with wide strings out.
// Handles comments, processing instructions, the XML declaration, CDATA,
// the five named entities and numeric character references. Malformed input
// (unbalanced tags, bad encoding, unterminated constructs, nesting deeper than
// kMaxDepth) is a failure with a reason, never a crash or a read past the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pos::tk {

struct XmlAttribute {
    std::wstring name;
    std::wstring value;
};

struct XmlElement {
    std::wstring name;
    std::vector<XmlAttribute> attributes;  // in document order
    std::vector<XmlElement> children;      // child elements in document order
    std::wstring text;                     // character data directly inside, concatenated
                                           // (white space kept, line ends as LF)

    // First attribute of that name (ASCII case-insensitive), or null.
    [[nodiscard]] const std::wstring* attribute(std::wstring_view attrName) const noexcept;
    // The attribute's value, or fallback when absent.
    [[nodiscard]] std::wstring attributeOr(std::wstring_view attrName, std::wstring_view fallback) const;
    // Is the element's name this one (ASCII case-insensitive)?
    [[nodiscard]] bool is(std::wstring_view elementName) const noexcept;
    // First child element of that name (ASCII case-insensitive), or null.
    [[nodiscard]] const XmlElement* child(std::wstring_view elementName) const noexcept;
};

struct XmlParseResult {
    bool ok = false;
    std::wstring error;       // what went wrong, for diagnostics
    std::size_t offset = 0;   // byte offset of the fault in the input
    XmlElement root;          // the document element when ok
};

inline constexpr int kMaxXmlDepth = 256;

[[nodiscard]] XmlParseResult parseXml(std::string_view bytes);

}  // namespace pos::tk
