// Feeds arbitrary bytes to the XML reader and walks whatever tree it returns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "formats/xml/xml_document.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Walks iteratively with an explicit stack, so a deep tree cannot overflow this checker's own call
// stack. The root counts as depth 1, and each child is one deeper.
void walk(const pos::tk::XmlElement& root) {
    std::vector<std::pair<const pos::tk::XmlElement*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [e, depth] = pending.back();
        pending.pop_back();
        check(depth <= pos::tk::kMaxXmlDepth);
        check(!e->name.empty());
        check(e->is(e->name));
        // Each attribute and child must be found again by its own name; with duplicate names the
        // lookup may return the first one, so only non-null is checked.
        for (const pos::tk::XmlAttribute& a : e->attributes) check(e->attribute(a.name) != nullptr);
        for (const pos::tk::XmlElement& c : e->children) {
            check(e->child(c.name) != nullptr);
            pending.push_back({&c, depth + 1});
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const pos::tk::XmlParseResult result = pos::tk::parseXml(bytes);
    // Success must carry no error text. Failure must give a reason, and an offset no greater than
    // the input size, so an offset at the very end is allowed.
    if (result.ok) {
        check(result.error.empty());
        walk(result.root);
    } else {
        check(!result.error.empty());
        check(result.offset <= size);
    }
    return 0;
}
