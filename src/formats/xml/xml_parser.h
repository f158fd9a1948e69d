// The XML reader proper: parses UTF-8 that checkText() has accepted into an
// element tree, without recursion (open elements are kept on a stack that is
// never deeper than kMaxXmlDepth).
#pragma once

#include <cstddef>
#include <string_view>

#include "formats/xml/xml_document.h"

namespace pos::tk::xml {

// Parses text[start..]. Offsets in the result count from the start of text.
[[nodiscard]] XmlParseResult parseCheckedUtf8(std::string_view text, std::size_t start);

}  // namespace pos::tk::xml
