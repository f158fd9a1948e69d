// The reading of SNMP answers that arrive from the network, fed with
// arbitrary bytes: it must never read past them, keep more than
// kMaxValueBytes of a value or an identifier of more than kMaxOidParts
// parts, and whatever it takes must write back and read again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/snmp/snmp_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto message = pos::snmp::decode(std::span<const std::uint8_t>(data, size));
    if (!message) return 0;
    if (message->text && message->text->size() > pos::snmp::kMaxValueBytes) std::abort();
    if (message->oid.size() > pos::snmp::kMaxOidParts) std::abort();
    (void)pos::snmp::displayText(message->text.value_or(""));
    const auto again = pos::snmp::encode(*message);
    if (again.empty()) return 0;  // an identifier this side never writes (first parts out of range)
    const auto back = pos::snmp::decode(again);
    if (!back || back->oid != message->oid || back->text != message->text || back->requestId != message->requestId ||
        back->errorStatus != message->errorStatus || back->community != message->community)
        std::abort();
    return 0;
}
