/*
 * Builds scenario text one element at a time, keeping a stack of the elements still open. open
 * writes an indented start tag and attr appends attributes to it. Opening a child first ends the
 * parent's start tag, so an element with nothing opened inside it ends in "/>" and any other gets
 * a start tag and an end tag. The text is kept as wide characters and turned into UTF-8 only by
 * utf8().
 */
#include "platform/sim/scenario_xml_out.h"

#include "base/text.h"

namespace pos::sim {
namespace {

// Values are double-quoted, so apostrophes need no escape. Line ends and tabs become character
// references because an XML reader turns raw ones in an attribute value into spaces.
std::wstring escaped(std::wstring_view text) {
    std::wstring out;
    for (const wchar_t c : text) {
        switch (c) {
            case L'&': out += L"&amp;"; break;
            case L'<': out += L"&lt;"; break;
            case L'>': out += L"&gt;"; break;
            case L'"': out += L"&quot;"; break;
            case L'\n': out += L"&#10;"; break;
            case L'\r': out += L"&#13;"; break;
            case L'\t': out += L"&#9;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

// Two spaces for each open element.
void ScenarioXmlOut::indent() { text_.append(stack_.size() * 2, L' '); }

ScenarioXmlOut& ScenarioXmlOut::open(std::wstring_view name) {
    if (!stack_.empty() && !stack_.back().children) beginChildren();
    indent();
    text_ += L"<" + std::wstring(name);
    stack_.push_back(Open{std::wstring(name), false});
    return *this;
}

ScenarioXmlOut& ScenarioXmlOut::attr(std::wstring_view name, std::wstring_view value) {
    text_ += L" " + std::wstring(name) + L"=\"" + escaped(value) + L"\"";
    return *this;
}

ScenarioXmlOut& ScenarioXmlOut::attr(std::wstring_view name, std::uint64_t value) {
    return attr(name, decimal(static_cast<std::int64_t>(value)));
}

void ScenarioXmlOut::beginChildren() {
    if (stack_.empty() || stack_.back().children) return;
    stack_.back().children = true;
    text_ += L">\n";
}

// Example: open a, open b, close, close gives "<a>\n  <b/>\n</a>\n". Closing with nothing open
// does nothing.
void ScenarioXmlOut::close() {
    if (stack_.empty()) return;
    const Open top = stack_.back();
    stack_.pop_back();
    if (!top.children) {
        text_ += L"/>\n";
        return;
    }
    indent();
    text_ += L"</" + top.name + L">\n";
}

void ScenarioXmlOut::element(const tk::XmlElement& e) {
    open(e.name);
    for (const auto& a : e.attributes) attr(a.name, a.value);
    for (const auto& child : e.children) element(child);
    close();
}

std::string ScenarioXmlOut::utf8() const { return wideToUtf8(text_); }

// The high nibble comes first: 0x3C gives "3c".
std::wstring hexText(const std::vector<std::uint8_t>& bytes) {
    static const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

}  // namespace pos::sim
