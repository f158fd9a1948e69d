/*
 * Classifies a spooler port in three ordered passes over the kind table, and checks at compile
 * time that each row sits at its kind's value.
 */
#include "ports/port_kind.h"

namespace pos {
namespace {

constexpr bool rowsInOrder() noexcept {
    for (std::size_t i = 0; i < kPortKinds.size(); ++i)
        if (static_cast<std::size_t>(kPortKinds[i].kind) != i) return false;
    return true;
}
// portKindInfo indexes kPortKinds by the kind's value, so a row out of place would give one kind
// another's behaviour.
static_assert(rowsInOrder(), "kPortKinds holds one row per kind, in the order of their values");

bool startsWith(std::wstring_view text, std::wstring_view prefix) noexcept {
    // Case-sensitive: "usb001" does not start with "USB".
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<PortKind> portKindOfSpoolerPort(std::wstring_view name, std::wstring_view description) noexcept {
    for (const PortKindInfo& k : kPortKinds)
        if (k.listing != PortListing::NotListed && !k.namePrefix.empty() && startsWith(name, k.namePrefix)) return k.kind;
    for (std::wstring_view prefix : kPortPrefixesNotOffered)
        if (startsWith(name, prefix)) return std::nullopt;
    for (const PortKindInfo& k : kPortKinds)
        if (k.listing != PortListing::NotListed && !k.descriptionMark.empty() &&
            description.find(k.descriptionMark) != std::wstring_view::npos)
            return k.kind;
    return std::nullopt;
}

}  // namespace pos
