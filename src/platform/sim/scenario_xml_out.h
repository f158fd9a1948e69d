// Building the text of a scenario file: one element a line, attributes in
// the order given, values escaped so that the reader gives them back as
// they were (line ends and tabs as character references).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xml/xml_document.h"

namespace pos::sim {

class ScenarioXmlOut {
public:
    // <name a="..."/> or, with children to come, <name a="..."> (close() ends it).
    ScenarioXmlOut& open(std::wstring_view name);
    ScenarioXmlOut& attr(std::wstring_view name, std::wstring_view value);
    ScenarioXmlOut& attr(std::wstring_view name, std::uint64_t value);
    ScenarioXmlOut& flag(std::wstring_view name, bool value) { return attr(name, value ? L"1" : L"0"); }
    // Ends the start tag of an element with children.
    void beginChildren();
    // Ends the current element: "/>" when it has no children, else its end tag.
    void close();
    // An element as the XML reader gave it, with its children.
    void element(const tk::XmlElement& e);

    [[nodiscard]] std::string utf8() const;

private:
    struct Open {
        std::wstring name;
        bool children = false;
    };
    void indent();
    std::wstring text_;
    std::vector<Open> stack_;
};

// Bytes as pairs of lower-case hex digits.
[[nodiscard]] std::wstring hexText(const std::vector<std::uint8_t>& bytes);

}  // namespace pos::sim
