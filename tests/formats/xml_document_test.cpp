/*
 * Checks parseXml against expected trees for accepted inputs and against the reported byte offset
 * for rejected ones. dump flattens an element and its subtree into one comparable string. utf16
 * re-encodes UTF-8 test text as UTF-16 behind a byte order mark, so the parser's encoding
 * detection is exercised from readable sources. Each parameterised case carries a label that
 * serves both as its gtest case name and, through PrintTo, as its printed value. Separate tests
 * cover the case-insensitive lookup helpers and the kMaxXmlDepth nesting limit.
 */
#include "formats/xml/xml_document.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace pos::tk {
namespace {

// A compact picture of a tree: name(attr=value,...)[text]{children}.
std::wstring dump(const XmlElement& e) {
    // Attributes print in stored order, so duplicates and source order stay visible. An element's
    // text is one string, so <a>x<b/>y</a> dumps as a()[xy]{b()[]{}}.
    std::wstring out = e.name + L"(";
    for (std::size_t i = 0; i < e.attributes.size(); ++i)
        out += (i ? L"," : L"") + e.attributes[i].name + L"=" + e.attributes[i].value;
    out += L")[" + e.text + L"]{";
    for (const XmlElement& c : e.children) out += dump(c);
    return out + L"}";
}

// Produces a byte order mark followed by UTF-16 code units in the chosen order: FE FF then high
// byte first, or FF FE then low byte first.
std::string utf16(std::string_view utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const std::wstring wide = utf8ToWide(utf8);
    std::u16string units;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        auto cp = static_cast<char32_t>(wide[i]);
        // With a two-byte wchar_t each wide unit is taken unchanged as one UTF-16 code unit; only
        // a wider wchar_t holds whole code points that need the split below.
        if constexpr (sizeof(wchar_t) == 2) {
            units.push_back(static_cast<char16_t>(cp));
            continue;
        }
        // A code point of 0x10000 or more becomes a surrogate pair. For example, 0x1F600 less
        // 0x10000 is 0xF600; its top bits 0x3D give 0xD83D, and its low ten bits 0x200 give
        // 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    for (const char16_t u : units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

struct WellFormed {
    const char* what;
    std::string input;
    std::string expectedUtf8;  // dump() of the root, as UTF-8
};

void PrintTo(const WellFormed& c, std::ostream* os) { *os << c.what; }

class XmlWellFormed : public ::testing::TestWithParam<WellFormed> {};

TEST_P(XmlWellFormed, ParsesToTheExpectedTree) {
    const WellFormed& c = GetParam();
    const XmlParseResult result = parseXml(c.input);
    // Stops the case before comparing trees and shows the parser's reason and offset.
    ASSERT_TRUE(result.ok) << wideToUtf8(result.error) << " at " << result.offset;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(wideToUtf8(dump(result.root)), c.expectedUtf8);
}

// The expected root text of this CRLF file is the white space between its children, joined as "\n
// " pieces with CR dropped. The comments add nothing to it.
const char kLanguageFile[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<!-- English texts -->\r\n"
    "<Res>\r\n"
    "  <Text id=\"addport.title\" value=\"\xE6\xB7\xBB\xE5\x8A\xA0\xE7\xAB\xAF\xE5\x8F\xA3\"/>\r\n"
    "  <!-- the later one wins -->\r\n"
    "  <Text value=\"Driver name:%s\" id=\"tip.drivernameis\" />\r\n"
    "</Res>\r\n";

// &amp;amp; decodes only once, to &amp;. The hex and decimal references 0x4E2D and 20013 name the
// same code point. CDATA is kept literally. The DOCTYPE subset is skipped although a quoted value
// and a comment inside it hold '>' or ']'. A repeated attribute is kept twice. In text, CR LF or a
// lone CR becomes LF; in attribute values, tab, CR LF and LF each become one space while &#10;
// stays a newline.
INSTANTIATE_TEST_SUITE_P(
    Xml, XmlWellFormed,
    ::testing::Values(
        WellFormed{"empty_element", "<a/>", "a()[]{}"},
        WellFormed{"language_file", kLanguageFile,
                   "Res()[\n  \n  \n  \n]{Text(id=addport.title,value=\xE6\xB7\xBB\xE5\x8A\xA0\xE7\xAB\xAF\xE5\x8F\xA3)[]{}"
                   "Text(value=Driver name:%s,id=tip.drivernameis)[]{}}"},
        WellFormed{"prolog_and_epilog",
                   "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY e \"x>\"><!-- ] > -->]>"
                   "<!--c--><?pi data?><r>t</r><!-- after --><?end?>\n",
                   "r()[t]{}"},
        WellFormed{"named_entities", "<a v=\"&lt;&gt;&amp;&apos;&quot;\">&lt;b&gt; &amp;amp;</a>",
                   "a(v=<>&'\")[<b> &amp;]{}"},
        WellFormed{"character_references", "<a v='&#65;&#x42;'>&#x4e2D;&#20013;&#x1F600;&#9;</a>",
                   "a(v=AB)[\xE4\xB8\xAD\xE4\xB8\xAD\xF0\x9F\x98\x80\t]{}"},
        WellFormed{"cdata", "<a>x<![CDATA[<b>&amp;]]]]>y</a>", "a()[x<b>&amp;]]y]{}"},
        WellFormed{"utf8_bom", "\xEF\xBB\xBF<a t='\xE4\xB8\xAD'/>", "a(t=\xE4\xB8\xAD)[]{}"},
        WellFormed{"utf16le_bom", utf16("<a t='\xE4\xB8\xAD\xF0\x9F\x98\x80'>x</a>", false),
                   "a(t=\xE4\xB8\xAD\xF0\x9F\x98\x80)[x]{}"},
        WellFormed{"utf16be_bom", utf16("<?xml version='1.0' encoding='UTF-16'?><a><b/></a>", true),
                   "a()[]{b()[]{}}"},
        WellFormed{"attribute_order_and_quotes", "<a z='1' a=\"2\" m='\"' q=\"'\" z='dup'/>",
                   "a(z=1,a=2,m=\",q=',z=dup)[]{}"},
        WellFormed{"text_around_children", "<a>x<b>in b</b>y<c/>z</a>", "a()[xyz]{b()[in b]{}c()[]{}}"},
        WellFormed{"line_ends_and_attribute_white_space", "<a v='1\t2\r\n3\n4&#10;5'>1\r\n2\r3</a>",
                   "a(v=1 2 3 4\n5)[1\n2\n3]{}"},
        WellFormed{"white_space_inside_tags", "<a\n  x = \"1\"\ty='2' ></a\n>", "a(x=1,y=2)[]{}"},
        WellFormed{"names", "<ns:Win_1.x-y \xE4\xB8\xAD=\"v\"/>", "ns:Win_1.x-y(\xE4\xB8\xAD=v)[]{}"},
        WellFormed{"greater_than_in_text", "<a>1 > 0</a>", "a()[1 > 0]{}"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(XmlDocument, HelpersMatchNamesWithoutRegardToCase) {
    const XmlParseResult result =
        parseXml("<RES><text ID=\"tip.yes\" Value=\"Yes\"/><Text id=\"tip.no\"/><Other/></RES>");
    ASSERT_TRUE(result.ok);
    const XmlElement& root = result.root;
    // Lookups ignore case, unlike end tags, but compare whole names, so Re does not match Res.
    EXPECT_TRUE(root.is(L"Res"));
    EXPECT_FALSE(root.is(L"Re"));
    // child returns the first match, so TEXT finds children[0], named text, before the later Text.
    const XmlElement* text = root.child(L"TEXT");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->attribute(L"id"), nullptr);
    EXPECT_EQ(*text->attribute(L"id"), L"tip.yes");
    EXPECT_EQ(text->attributeOr(L"VALUE", L"none"), L"Yes");
    // The second child has no value attribute, so attributeOr falls back to its default and
    // attribute gives nullptr.
    EXPECT_EQ(root.children[1].attributeOr(L"value", L"none"), L"none");
    EXPECT_EQ(root.children[1].attribute(L"value"), nullptr);
    EXPECT_EQ(root.child(L"Missing"), nullptr);
    EXPECT_EQ(root.child(L"other"), &root.children[2]);
}

TEST(XmlDocument, NestingUpToTheLimitIsAccepted) {
    std::string deep;
    for (int i = 0; i < kMaxXmlDepth; ++i) deep += "<e>";
    for (int i = 0; i < kMaxXmlDepth; ++i) deep += "</e>";
    const XmlParseResult result = parseXml(deep);
    ASSERT_TRUE(result.ok) << wideToUtf8(result.error);
    // The root counts as level one; reaching exactly kMaxXmlDepth shows that the limit itself is
    // accepted.
    int depth = 1;
    for (const XmlElement* e = &result.root; !e->children.empty(); e = &e->children[0]) ++depth;
    EXPECT_EQ(depth, kMaxXmlDepth);
}

struct Malformed {
    const char* what;
    std::string input;
    std::size_t offset;  // where the fault is reported
};

void PrintTo(const Malformed& c, std::ostream* os) { *os << c.what; }

class XmlMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(XmlMalformed, FailsWithAReasonAndOffset) {
    const Malformed& c = GetParam();
    const XmlParseResult result = parseXml(c.input);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.offset, c.offset) << wideToUtf8(result.error);
    // A failed parse leaves no partial tree behind.
    EXPECT_TRUE(result.root.name.empty());
    EXPECT_TRUE(result.root.children.empty());
}

// Each <e> is three bytes, so the tag opening level n starts at byte 3 * (n - 1).
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<e>";
    for (int i = 0; i < depth; ++i) s += "</e>";
    return s;
}

// Offsets point where a fault begins, or at the input length when the document ends too early: 4
// for the white-space input, 16 for the lone comment, 7 for <a><b/>. Mismatched end tags are
// reported at their '<' and references at their '&'; &e; at 33 shows that a declared entity is
// still unknown. Both over-deep inputs stop at 3 * kMaxXmlDepth, the first tag past the limit. In
// the UTF-16 cases offsets count input bytes, 2 for the byte order mark and 2 per unit, so </b>
// after four units sits at 10.
INSTANTIATE_TEST_SUITE_P(
    Xml, XmlMalformed,
    ::testing::Values(
        Malformed{"empty", "", 0},
        Malformed{"white_space_only", " \r\n\t", 4},
        Malformed{"comment_only", "<!-- nothing -->", 16},
        Malformed{"mismatched_end_tag", "<a><b></a></b>", 6},
        Malformed{"end_tag_differs_in_case", "<Res></res>", 5},
        Malformed{"unclosed_element", "<a><b/>", 7},
        Malformed{"end_tag_without_start", "</a>", 0},
        Malformed{"second_root", "<a/>\n<b/>", 5},
        Malformed{"text_before_root", "x<a/>", 0},
        Malformed{"text_after_root", "<a/> x", 5},
        Malformed{"truncated_utf8", "<a>\xE4\xB8</a>", 3},
        Malformed{"overlong_utf8", "<a t='\xC0\xAF'/>", 6},
        Malformed{"utf8_surrogate", "<a>\xED\xA0\x80</a>", 3},
        Malformed{"stray_continuation_byte", "<a>\x80</a>", 3},
        Malformed{"control_character", "<a>\x01</a>", 3},
        Malformed{"nul_byte", std::string("<a>\0</a>", 8), 3},
        Malformed{"unterminated_comment", "<a><!-- x</a>", 3},
        Malformed{"unterminated_cdata", "<a><![CDATA[x</a>", 3},
        Malformed{"unterminated_processing_instruction", "<?xml version='1.0'<a/>", 0},
        Malformed{"unterminated_doctype", "<!DOCTYPE a [ <a/>", 0},
        Malformed{"unterminated_attribute", "<a x=\"1>\n", 5},
        Malformed{"unterminated_start_tag", "<a x='1'", 0},
        Malformed{"unquoted_attribute", "<a x=1/>", 5},
        Malformed{"attribute_without_value", "<a x/>", 4},
        Malformed{"attributes_without_space", "<a x='1'y='2'/>", 8},
        Malformed{"less_than_in_attribute", "<a x='<'/>", 6},
        Malformed{"unknown_entity", "<a>&nbsp;</a>", 3},
        Malformed{"declared_entity", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", 33},
        Malformed{"bare_ampersand", "<a>fish & chips</a>", 8},
        Malformed{"char_ref_nul", "<a>&#0;</a>", 3},
        Malformed{"char_ref_surrogate", "<a>&#xD800;</a>", 3},
        Malformed{"char_ref_out_of_range", "<a>&#x110000;</a>", 3},
        Malformed{"char_ref_huge", "<a>&#99999999999;</a>", 3},
        Malformed{"char_ref_not_a_number", "<a>&#x;&#12a;</a>", 3},
        Malformed{"doctype_inside_element", "<a><!DOCTYPE a></a>", 3},
        Malformed{"cdata_outside_root", "<![CDATA[x]]><a/>", 0},
        Malformed{"too_deep", nested(kMaxXmlDepth + 1), 3 * static_cast<std::size_t>(kMaxXmlDepth)},
        Malformed{"far_too_deep", nested(100000), 3 * static_cast<std::size_t>(kMaxXmlDepth)},
        Malformed{"utf16_unpaired_surrogate", std::string("\xFF\xFE<\0a\0>\0\x00\xD8/\0", 12), 8},
        Malformed{"utf16_odd_length", std::string("\xFF\xFE<\0a\0/\0>\0!", 11), 10},
        Malformed{"utf16_fault_offset_in_input_bytes", utf16("<a>\xE4\xB8\xAD</b>", false), 2 + 2 * 4}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace pos::tk
