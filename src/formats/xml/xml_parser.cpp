/*
 * Turns checked UTF-8 into an XmlElement tree in one forward pass over a byte view. Parser holds
 * the input, a position that moves only forward and never passes the end, and a failure's reason
 * and offset. Every reading routine returns false at once after fail() records a fault, so the
 * error reported is the one where reading stopped. parseDocument skips the prolog, readElementTree
 * reads the root and its content with a stack of open elements, and the epilogue then allows only
 * comments, processing instructions and white space. Text and CDATA are appended to the innermost
 * open element's text.
 */
#include "formats/xml/xml_parser.h"

#include <vector>

#include "base/utf8.h"
#include "formats/xml/xml_encoding.h"

namespace pos::tk::xml {
namespace {

// Only the four XML white-space bytes; other control bytes are not skipped.
bool isSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(char c) noexcept {
    const auto u = static_cast<unsigned char>(c);
    // Any byte of 0x80 or more, i.e. any byte of a multi-byte UTF-8 character, is accepted, so
    // non-ASCII names pass without a character-class check.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c) noexcept {
    const auto u = static_cast<unsigned char>(c);
    return isNameStart(c) || (u >= '0' && u <= '9') || u == '-' || u == '.';
}

class Parser {
public:
    Parser(std::string_view text, std::size_t start) noexcept : in_(text), pos_(start) {}

    XmlParseResult run() {
        XmlParseResult result;
        if (parseDocument(result.root)) {
            result.ok = true;
        } else {
            // Drops the partly built tree, so a failed result carries only the error and offset.
            result.root = XmlElement{};
            result.error = std::move(error_);
            result.offset = errorAt_;
        }
        return result;
    }

private:
    std::string_view in_;
    std::size_t pos_ = 0;
    std::wstring error_;
    std::size_t errorAt_ = 0;

    // Returns false so that callers can write return fail(...).
    bool fail(const wchar_t* why, std::size_t at) {
        error_ = why;
        errorAt_ = at;
        return false;
    }

    [[nodiscard]] bool atEnd() const noexcept { return pos_ >= in_.size(); }
    [[nodiscard]] bool lookingAt(std::string_view s) const noexcept {
        // The size is compared first, so compare never reads past the end of the input.
        return in_.size() - pos_ >= s.size() && in_.compare(pos_, s.size(), s) == 0;
    }
    void skipSpace() noexcept {
        while (pos_ < in_.size() && isSpace(in_[pos_])) ++pos_;
    }

    // Moves past the next `terminator`; fails with `why` at `start` when
    // the input ends first.
    bool skipPast(std::string_view terminator, const wchar_t* why, std::size_t start) {
        const std::size_t at = in_.find(terminator, pos_);
        // The error points at the start of the construct, not at the end of the input.
        if (at == std::string_view::npos) return fail(why, start);
        pos_ = at + terminator.size();
        return true;
    }

    bool skipComment() {
        const std::size_t start = pos_;
        pos_ += 4;  // "<!--"
        return skipPast("-->", L"unterminated comment", start);
    }

    bool skipProcessingInstruction() {
        const std::size_t start = pos_;
        pos_ += 2;  // "<?"
        // The XML declaration "<?xml version="1.0"?>" is skipped here like any processing
        // instruction; "<? ?>" fails.
        if (atEnd() || !isNameStart(in_[pos_])) return fail(L"bad processing instruction", start);
        return skipPast("?>", L"unterminated processing instruction", start);
    }

    // <!DOCTYPE ...> with an optional internal subset in brackets. Nothing in
    // it is used: entity declarations are ignored, so a reference to such an
    // entity later fails as unknown.
    bool skipDoctype() {
        const std::size_t start = pos_;
        pos_ += 9;  // "<!DOCTYPE"
        bool inSubset = false;
        while (!atEnd()) {
            const char c = in_[pos_];
            // A quoted literal is skipped whole, so a '>' or '[' inside it ends nothing; an
            // unmatched quote breaks the loop and fails as unterminated.
            if (c == '"' || c == '\'') {
                const std::size_t close = in_.find(c, pos_ + 1);
                if (close == std::string_view::npos) break;
                pos_ = close + 1;
            } else if (inSubset && lookingAt("<!--")) {
                if (!skipComment()) return false;
            } else if (c == '[' && !inSubset) {
                inSubset = true;
                ++pos_;
            } else if (c == ']' && inSubset) {
                inSubset = false;
                ++pos_;
            } else if (c == '>' && !inSubset) {
                ++pos_;
                return true;
            } else {
                ++pos_;
            }
        }
        return fail(L"unterminated document type declaration", start);
    }

    bool readName(std::string_view& name) {
        if (atEnd() || !isNameStart(in_[pos_])) return fail(L"name expected", pos_);
        const std::size_t start = pos_++;
        while (pos_ < in_.size() && isNameChar(in_[pos_])) ++pos_;
        name = in_.substr(start, pos_ - start);
        return true;
    }

    // At '&': appends the character that the reference stands for.
    bool readReference(std::wstring& out) {
        const std::size_t start = pos_;
        // Every reference we know fits in a few characters ("&#x10FFFF;").
        constexpr std::size_t kLongestBody = 12;
        // Looks for ';' within 13 bytes after '&'; a longer body, e.g. many leading zeros, fails
        // as unterminated. For "&amp;" length is 3, body is "amp" and pos_ moves 5 bytes past '&'.
        const std::size_t length = in_.substr(pos_ + 1, kLongestBody + 1).find(';');
        if (length == std::string_view::npos) return fail(L"unterminated or unknown reference", start);
        const std::string_view body = in_.substr(pos_ + 1, length);
        pos_ += length + 2;
        if (body == "lt") { out.push_back(L'<'); return true; }
        if (body == "gt") { out.push_back(L'>'); return true; }
        if (body == "amp") { out.push_back(L'&'); return true; }
        if (body == "apos") { out.push_back(L'\''); return true; }
        if (body == "quot") { out.push_back(L'"'); return true; }
        if (body.size() < 2 || body[0] != '#') return fail(L"unknown entity reference", start);

        // Only lowercase 'x' marks hex: "&#x41;" and "&#65;" both give 'A'.
        const bool hex = body[1] == 'x';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return fail(L"bad character reference", start);
        char32_t cp = 0;
        for (const char d : digits) {
            unsigned v = 0;
            if (d >= '0' && d <= '9') v = static_cast<unsigned>(d - '0');
            else if (hex && d >= 'a' && d <= 'f') v = static_cast<unsigned>(d - 'a' + 10);
            else if (hex && d >= 'A' && d <= 'F') v = static_cast<unsigned>(d - 'A' + 10);
            else return fail(L"bad character reference", start);
            cp = cp * (hex ? 16 : 10) + v;
            // Checked after each digit, so cp is at most 0x10FFFF * 16 + 15 before the next check
            // and fits in char32_t.
            if (cp > 0x10FFFF) return fail(L"character reference out of range", start);
        }
        // For example "&#0;" or "&#xFFFE;" fails here.
        if (!isXmlChar(cp)) return fail(L"character reference to a forbidden character", start);
        appendCodePoint(out, cp);
        return true;
    }

    // Character data up to the next '<'. Line ends (CR LF, lone CR) become LF.
    bool readText(std::wstring& out) {
        while (!atEnd()) {
            std::size_t run = pos_;
            while (run < in_.size() && in_[run] != '<' && in_[run] != '&' && in_[run] != '\r') ++run;
            appendCheckedUtf8(out, in_.substr(pos_, run - pos_));
            pos_ = run;
            // The '<' is left for the caller. Reaching the end also returns true, and
            // readElementTree then reports the unclosed element.
            if (atEnd() || in_[pos_] == '<') return true;
            if (in_[pos_] == '&') {
                if (!readReference(out)) return false;
            } else {  // '\r'
                out.push_back(L'\n');
                ++pos_;
                // "a\r\nb" becomes "a\nb"; a lone CR becomes one LF.
                if (!atEnd() && in_[pos_] == '\n') ++pos_;
            }
        }
        return true;
    }

    bool readCData(std::wstring& out) {
        const std::size_t start = pos_;
        pos_ += 9;  // "<![CDATA["
        // Everything up to "]]>", including '&' and '<', is kept literally.
        const std::size_t end = in_.find("]]>", pos_);
        if (end == std::string_view::npos) return fail(L"unterminated CDATA section", start);
        // Line ends are normalised here too.
        while (pos_ < end) {
            std::size_t run = pos_;
            while (run < end && in_[run] != '\r') ++run;
            appendCheckedUtf8(out, in_.substr(pos_, run - pos_));
            pos_ = run;
            if (pos_ < end) {
                out.push_back(L'\n');
                ++pos_;
                if (pos_ < end && in_[pos_] == '\n') ++pos_;
            }
        }
        // Moves past the three bytes of "]]>".
        pos_ = end + 3;
        return true;
    }

    // At the opening quote. White space in the value becomes a blank, as
    // XML prescribes for attribute values; references are replaced.
    bool readAttributeValue(std::wstring& out) {
        const std::size_t start = pos_;
        const char quote = in_[pos_++];
        while (true) {
            std::size_t run = pos_;
            while (run < in_.size()) {
                const char c = in_[run];
                // Tab, LF and CR end the run so they can be replaced. The other quote kind is
                // literal: a ' inside "..." is kept.
                if (c == quote || c == '<' || c == '&' || c == '\t' || c == '\n' || c == '\r') break;
                ++run;
            }
            appendCheckedUtf8(out, in_.substr(pos_, run - pos_));
            pos_ = run;
            if (atEnd()) return fail(L"unterminated attribute value", start);
            const char c = in_[pos_];
            if (c == quote) {
                ++pos_;
                return true;
            }
            if (c == '<') return fail(L"'<' in an attribute value", pos_);
            if (c == '&') {
                if (!readReference(out)) return false;
                continue;
            }
            // Each tab or line end becomes one blank, so "a\r\nb" gives "a b".
            out.push_back(L' ');
            ++pos_;
            if (c == '\r' && !atEnd() && in_[pos_] == '\n') ++pos_;
        }
    }

    // At '<' of a start tag. Fills name and attributes.
    bool readStartTag(XmlElement& element, std::string_view& rawName, bool& selfClosing) {
        const std::size_t start = pos_;
        ++pos_;
        if (!readName(rawName)) return false;
        // The wide name is for lookups; rawName stays for the byte-exact end-tag match.
        appendCheckedUtf8(element.name, rawName);
        while (true) {
            const std::size_t before = pos_;
            skipSpace();
            if (atEnd()) return fail(L"unterminated start tag", start);
            if (in_[pos_] == '>') {
                ++pos_;
                selfClosing = false;
                return true;
            }
            if (lookingAt("/>")) {
                pos_ += 2;
                selfClosing = true;
                return true;
            }
            // An attribute must follow white space: in <a b="1"c="2"> this fails at 'c'.
            if (pos_ == before) return fail(L"white space expected before an attribute", pos_);
            std::string_view attrName;
            if (!readName(attrName)) return false;
            skipSpace();
            if (atEnd() || in_[pos_] != '=') return fail(L"'=' expected after an attribute name", pos_);
            ++pos_;
            skipSpace();
            if (atEnd() || (in_[pos_] != '"' && in_[pos_] != '\''))
                return fail(L"quoted attribute value expected", pos_);
            // The attribute is added before its value is read. Duplicate names are both kept, and
            // attribute() returns the first.
            XmlAttribute& attribute = element.attributes.emplace_back();
            appendCheckedUtf8(attribute.name, attrName);
            if (!readAttributeValue(attribute.value)) return false;
        }
    }

    bool readEndTag(std::string_view expected) {
        const std::size_t start = pos_;
        pos_ += 2;  // "</"
        std::string_view name;
        if (!readName(name)) return false;
        skipSpace();
        // White space is allowed before '>'. The error offset is the end tag's '<'.
        if (atEnd() || in_[pos_] != '>') return fail(L"unterminated end tag", start);
        ++pos_;
        // A byte comparison, so it is case-sensitive, unlike the element's lookup methods.
        if (name != expected) return fail(L"end tag does not match the open element", start);
        return true;
    }

    // The root element and everything in it, with an explicit stack.
    bool readElementTree(XmlElement& root) {
        struct Open {
            XmlElement* element;
            std::string_view rawName;
        };
        std::vector<Open> stack;
        stack.reserve(16);
        std::string_view rawName;
        bool selfClosing = false;
        if (!readStartTag(root, rawName, selfClosing)) return false;
        // A self-closing root is complete; parseDocument goes on to the epilogue.
        if (selfClosing) return true;
        stack.push_back({&root, rawName});

        while (!stack.empty()) {
            // Input ended while at least one element was still open.
            if (atEnd()) return fail(L"element not closed at the end of the input", pos_);
            XmlElement& current = *stack.back().element;
            if (in_[pos_] != '<') {
                if (!readText(current.text)) return false;
            } else if (lookingAt("</")) {
                if (!readEndTag(stack.back().rawName)) return false;
                stack.pop_back();
            } else if (lookingAt("<!--")) {
                if (!skipComment()) return false;
            } else if (lookingAt("<![CDATA[")) {
                if (!readCData(current.text)) return false;
            } else if (lookingAt("<?")) {
                if (!skipProcessingInstruction()) return false;
            } else if (lookingAt("<!")) {
                // Any "<!" that is not a comment or CDATA, e.g. a DOCTYPE inside an element,
                // fails.
                return fail(L"markup declaration inside an element", pos_);
            } else {
                // Checked before reading the child, so at most kMaxXmlDepth elements, the root
                // included, are ever open; a self-closing child at the limit fails too.
                if (stack.size() >= static_cast<std::size_t>(kMaxXmlDepth))
                    return fail(L"elements nested too deeply", pos_);
                // Pointers on the stack stay valid: only the innermost open
                // element's child list grows, and no open element lives in it.
                XmlElement& child = current.children.emplace_back();
                if (!readStartTag(child, rawName, selfClosing)) return false;
                // A self-closing child is already complete and is not pushed.
                if (!selfClosing) stack.push_back({&child, rawName});
            }
        }
        return true;
    }

    bool parseDocument(XmlElement& root) {
        bool sawDoctype = false;
        // Prolog: the XML declaration, comments, processing instructions and
        // one document type declaration before the root element.
        while (true) {
            skipSpace();
            if (atEnd()) return fail(L"no root element", pos_);
            if (lookingAt("<?")) {
                if (!skipProcessingInstruction()) return false;
            } else if (lookingAt("<!--")) {
                if (!skipComment()) return false;
            } else if (lookingAt("<!DOCTYPE") && !sawDoctype) {
                sawDoctype = true;
                if (!skipDoctype()) return false;
            } else if (in_[pos_] == '<' && pos_ + 1 < in_.size() && isNameStart(in_[pos_ + 1])) {
                break;
            } else if (in_[pos_] == '<') {
                return fail(L"unexpected markup before the root element", pos_);
            } else {
                return fail(L"text before the root element", pos_);
            }
        }
        if (!readElementTree(root)) return false;
        // After the root: only white space, comments and processing
        // instructions.
        while (true) {
            skipSpace();
            if (atEnd()) return true;
            if (lookingAt("<?")) {
                if (!skipProcessingInstruction()) return false;
            } else if (lookingAt("<!--")) {
                if (!skipComment()) return false;
            } else if (in_[pos_] == '<') {
                // A second root element is rejected here.
                return fail(L"content after the root element", pos_);
            } else {
                return fail(L"text after the root element", pos_);
            }
        }
    }
};

}  // namespace

// start lets the caller skip a BOM while error offsets still count from the beginning of text.
XmlParseResult parseCheckedUtf8(std::string_view text, std::size_t start) {
    return Parser(text, start).run();
}

}  // namespace pos::tk::xml
