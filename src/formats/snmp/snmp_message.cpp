/*
 * Encodes and decodes SNMP v1 messages that hold one variable binding, using a small set of BER
 * primitives. encode builds the message from the inside out: each layer's content is finished
 * first so that putTlv can write its length ahead of it, ending with the outer SEQUENCE. decode
 * walks the same layers with one Reader per level, each confined to its parent's content, and
 * requires every level to be used up exactly. displayText turns a received text value into one
 * trimmed line.
 */
#include "formats/snmp/snmp_message.h"

#include "base/device_text.h"

namespace pos::snmp {
namespace {

constexpr std::uint8_t kInteger = 0x02;
constexpr std::uint8_t kOctetString = 0x04;
constexpr std::uint8_t kNull = 0x05;
constexpr std::uint8_t kObjectId = 0x06;
constexpr std::uint8_t kSequence = 0x30;

// ---- writing

void putLength(std::vector<std::uint8_t>& out, std::size_t n) {
    // Uses the short form below 128 and otherwise one or two length bytes after 0x81 or 0x82: 200
    // is written as 81 C8, and 300 as 82 01 2C.
    if (n < 0x80) {
        out.push_back(static_cast<std::uint8_t>(n));
    } else if (n <= 0xFF) {
        out.push_back(0x81);
        out.push_back(static_cast<std::uint8_t>(n));
    } else {
        out.push_back(0x82);
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(n));
    }
}

// Writes tag, length and content in that order, so the content must be complete before this call.
void putTlv(std::vector<std::uint8_t>& out, std::uint8_t tag, const std::vector<std::uint8_t>& content) {
    out.push_back(tag);
    putLength(out, content.size());
    out.insert(out.end(), content.begin(), content.end());
}

std::vector<std::uint8_t> integerContent(std::int32_t value) {
    std::vector<std::uint8_t> bytes;
    // Writes all four bytes, most significant first, and trims leading bytes afterwards.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
    // The shortest two's-complement form.
    std::size_t skip = 0;
    // A leading byte is redundant when it only repeats the next byte's sign bit: 127 becomes 7F,
    // 128 keeps 00 80, -1 becomes FF and -129 becomes FF 7F.
    while (skip + 1 < bytes.size() && ((bytes[skip] == 0x00 && !(bytes[skip + 1] & 0x80)) ||
                                       (bytes[skip] == 0xFF && (bytes[skip + 1] & 0x80))))
        ++skip;
    return {bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end()};
}

bool oidContent(std::span<const std::uint32_t> oid, std::vector<std::uint8_t>& out) {
    // The first two parts share one byte as first * 40 + second, which needs first at most 2 and
    // second at most 39; for example 1.3 becomes 43.
    if (oid.size() < 2 || oid.size() > kMaxOidParts || oid[0] > 2 || oid[1] > 39) return false;
    out.push_back(static_cast<std::uint8_t>(oid[0] * 40 + oid[1]));
    for (std::size_t i = 2; i < oid.size(); ++i) {
        std::uint8_t groups[5];
        int n = 0;
        // Each later part is split into 7-bit groups, least significant first, then written back
        // most significant first with 0x80 on every group but the last: 300 becomes 82 2C.
        std::uint32_t v = oid[i];
        do {
            groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
            v >>= 7;
        } while (v != 0);
        while (n-- > 0) out.push_back(static_cast<std::uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
    }
    return true;
}

// ---- reading

struct Reader {
    std::span<const std::uint8_t> bytes;
    // The offset of the next unread element; element advances it past whatever it returns.
    std::size_t at = 0;

    // The content of the next element if it has this tag; its length must
    // lie within what is left.
    std::optional<std::span<const std::uint8_t>> element(std::uint8_t tag) noexcept {
        // Needs at least the tag and one length byte.
        if (at + 2 > bytes.size() || bytes[at] != tag) return std::nullopt;
        std::size_t length = bytes[at + 1];
        std::size_t header = 2;
        if (length & 0x80) {
            const std::size_t count = length & 0x7F;
            // Only one- or two-byte long lengths are taken, capping an element at 65535 bytes; a
            // count of 0, the indefinite form, is refused.
            if (count == 0 || count > 2 || at + 2 + count > bytes.size()) return std::nullopt;
            length = 0;
            for (std::size_t i = 0; i < count; ++i) length = (length << 8) | bytes[at + 2 + i];
            header += count;
        }
        // at + header is known to lie within bytes here, so this subtraction cannot wrap.
        if (length > bytes.size() - at - header) return std::nullopt;
        const auto content = bytes.subspan(at + header, length);
        at += header + length;
        return content;
    }
    // The next element's tag, if any.
    std::optional<std::uint8_t> peek() const noexcept {
        if (at >= bytes.size()) return std::nullopt;
        return bytes[at];
    }
    // Called after the last expected element to refuse trailing bytes.
    bool done() const noexcept { return at == bytes.size(); }
};

std::optional<std::int32_t> readInteger(Reader& r) noexcept {
    const auto c = r.element(kInteger);
    // An empty INTEGER, or one over four bytes, cannot be a 32-bit value.
    if (!c || c->empty() || c->size() > 4) return std::nullopt;
    // Starting from all ones when the sign bit is set sign-extends the value: FF 7F gives
    // 0xFFFFFF7F, which is -129.
    std::uint32_t v = ((*c)[0] & 0x80) ? 0xFFFFFFFFu : 0u;
    for (std::uint8_t b : *c) v = (v << 8) | b;
    return static_cast<std::int32_t>(v);
}

bool readOid(Reader& r, std::vector<std::uint32_t>& oid) noexcept {
    const auto c = r.element(kObjectId);
    if (!c || c->empty()) return false;
    // The first byte holds two parts, and its quotient by 40 is capped at 2: 43 gives 1 and 3, and
    // 120 gives 2 and 40.
    oid.push_back((*c)[0] / 40 < 2 ? (*c)[0] / 40u : 2u);
    oid.push_back((*c)[0] - oid[0] * 40u);
    std::uint32_t value = 0;
    int groups = 0;
    for (std::size_t i = 1; i < c->size(); ++i) {
        const std::uint8_t b = (*c)[i];
        // A fifth group is allowed only while value still fits in 25 bits, so shifting in 7 more
        // bits cannot pass 32.
        if (++groups > 5 || (groups == 5 && value > 0x1FFFFFF)) return false;  // no part above 32 bits
        value = (value << 7) | (b & 0x7F);
        // A set high bit means more groups follow for this part.
        if (b & 0x80) continue;
        if (oid.size() >= kMaxOidParts) return false;
        oid.push_back(value);
        value = 0;
        groups = 0;
    }
    return groups == 0;  // the last part ended
}

}  // namespace

std::vector<std::uint8_t> encode(const Message& message) {
    std::vector<std::uint8_t> oid;
    // An OID that cannot be encoded gives an empty result rather than a partial message.
    if (!oidContent(message.oid, oid)) return {};
    std::vector<std::uint8_t> binding;
    putTlv(binding, kObjectId, oid);
    if (message.text) {
        const std::string& t = *message.text;
        putTlv(binding, kOctetString, std::vector<std::uint8_t>(t.begin(), t.end()));
    } else {
        binding.push_back(kNull);
        binding.push_back(0);
    }
    // The binding list holds just this one binding.
    std::vector<std::uint8_t> list;
    putTlv(list, kSequence, binding);
    std::vector<std::uint8_t> pdu;
    putTlv(pdu, kInteger, integerContent(message.requestId));
    putTlv(pdu, kInteger, integerContent(message.errorStatus));
    putTlv(pdu, kInteger, integerContent(0));  // error index
    putTlv(pdu, kSequence, list);
    std::vector<std::uint8_t> body;
    putTlv(body, kInteger, integerContent(0));  // version-1
    putTlv(body, kOctetString, std::vector<std::uint8_t>(message.community.begin(), message.community.end()));
    // The PDU's tag is the PduType value itself.
    putTlv(body, static_cast<std::uint8_t>(message.type), pdu);
    std::vector<std::uint8_t> out;
    putTlv(out, kSequence, body);
    return out;
}

std::optional<Message> decode(std::span<const std::uint8_t> bytes) noexcept {
    try {
        Reader outer{bytes};
        const auto whole = outer.element(kSequence);
        // The datagram must be exactly one SEQUENCE with nothing after it.
        if (!whole || !outer.done()) return std::nullopt;
        Reader r{*whole};
        const auto version = readInteger(r);
        const auto community = r.element(kOctetString);
        // Version 0 is SNMP v1; a community longer than kMaxValueBytes is refused rather than cut.
        if (!version || *version != 0 || !community || community->size() > kMaxValueBytes) return std::nullopt;
        Message m;
        m.community.assign(community->begin(), community->end());
        // The tag is peeked first because element needs to be told it, and only the GET request
        // and response tags go on.
        const auto type = r.peek();
        if (!type || (*type != static_cast<std::uint8_t>(PduType::GetRequest) &&
                      *type != static_cast<std::uint8_t>(PduType::GetResponse)))
            return std::nullopt;
        m.type = static_cast<PduType>(*type);
        const auto pduBytes = r.element(*type);
        if (!pduBytes || !r.done()) return std::nullopt;
        Reader pdu{*pduBytes};
        const auto id = readInteger(pdu);
        const auto status = readInteger(pdu);
        const auto index = readInteger(pdu);
        const auto list = pdu.element(kSequence);
        // The error index is required so the layout stays strict, but it is not stored.
        if (!id || !status || !index || !list || !pdu.done()) return std::nullopt;
        m.requestId = *id;
        m.errorStatus = *status;
        Reader bindings{*list};
        const auto binding = bindings.element(kSequence);
        // Exactly one binding is accepted; a list with more is refused.
        if (!binding || !bindings.done()) return std::nullopt;
        Reader b{*binding};
        if (!readOid(b, m.oid)) return std::nullopt;
        const auto valueTag = b.peek();
        if (!valueTag) return std::nullopt;
        // The value may carry any tag, so a response with another type still decodes; only an
        // OCTET STRING is kept as text.
        const auto value = b.element(*valueTag);
        if (!value || !b.done()) return std::nullopt;
        if (*valueTag == kOctetString) {
            // Longer texts are cut, not refused: 300 bytes keep the first 255.
            const std::size_t kept = value->size() < kMaxValueBytes ? value->size() : kMaxValueBytes;
            m.text.emplace(value->begin(), value->begin() + static_cast<std::ptrdiff_t>(kept));
        }
        return m;
    } catch (...) {
        return std::nullopt;
    }
}

std::wstring displayText(std::string_view value) {
    // A DisplayString is ASCII: a byte above it stands for a character
    // nobody can tell, shown as '?'. Controls go as in every text a device
    // sends; a NUL on the way separates words.
    std::wstring ascii;
    ascii.reserve(value.size());
    for (char c : value) {
        const auto b = static_cast<unsigned char>(c);
        ascii.push_back(b == 0 ? L' ' : b < 0x80 ? static_cast<wchar_t>(b) : L'?');
    }
    const std::wstring out = deviceText(ascii);
    const auto first = out.find_first_not_of(L' ');
    // A value that is all blanks, or empty, gives empty text.
    if (first == std::wstring::npos) return {};
    // Cuts blanks at both ends: L" AB " gives first 1 and last 2, so the result is "AB".
    return out.substr(first, out.find_last_not_of(L' ') - first + 1);
}

}  // namespace pos::snmp
