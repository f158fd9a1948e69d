// Reading layout values, and layouts that are wrong in every way a file can
// be: they load to a usable tree and never crash.
#include <gtest/gtest.h>

#include "toolkit/controls/container.h"
#include "toolkit/core/attribute_values.h"
#include "toolkit/layout/control_factory.h"
#include "toolkit/layout/dialog_builder.h"
#include "toolkit/ui_fixture.h"

namespace pos::tk::test {
namespace {

// Eight hex digits after # are taken as ARGB; six digits, after # or 0x in either case, get an
// opaque FF alpha. Surrounding spaces are trimmed. A name, a bad digit, four digits, a bare #,
// empty text or ten digits give no colour.
TEST(AttributeValues, ColoursInBothNotations) {
    struct Case {
        const wchar_t* text;
        std::optional<std::uint32_t> argb;
    } cases[] = {
        {L"#FF2a84d0", 0xFF2A84D0u}, {L"#802A84D0", 0x802A84D0u}, {L"0x050581", 0xFF050581u},
        {L"0X00FF00", 0xFF00FF00u},  {L"#FFFFFF", 0xFFFFFFFFu},  {L" #FF000000 ", 0xFF000000u},
        {L"red", std::nullopt},      {L"#FF2a84dZ", std::nullopt}, {L"0x1234", std::nullopt},
        {L"#", std::nullopt},        {L"", std::nullopt},        {L"#FF2a84d0aa", std::nullopt},
    };
    // The failure message shows each input's length so failing rows can be told apart.
    for (const Case& c : cases) EXPECT_EQ(parseColor(c.text), c.argb) << std::wstring(c.text).size();
}

TEST(AttributeValues, NumbersRectanglesAndSizesStayInBounds) {
    EXPECT_EQ(parseInt(L" 42 "), 42);
    EXPECT_EQ(parseInt(L"-7"), -7);
    // Overflow clamps to kMaxLayoutNumber instead of wrapping, and trailing units make the number
    // invalid. A short rectangle fills its missing sides with 0, while any non-number rejects the
    // whole rectangle.
    EXPECT_EQ(parseInt(L"99999999999999999999"), kMaxLayoutNumber);
    EXPECT_EQ(parseInt(L"12px"), std::nullopt);
    EXPECT_EQ(parseRect(L"4,4,6,6"), (Rect{4, 4, 6, 6}));
    EXPECT_EQ(parseRect(L"10,0"), (Rect{10, 0, 0, 0}));
    EXPECT_EQ(parseRect(L"x,1,2,3"), std::nullopt);
    EXPECT_EQ(parseSize(L"800,600"), (Size{800, 600}));
    // true is accepted in any case; 1 does not count as true.
    EXPECT_TRUE(parseBool(L"TRUE"));
    EXPECT_FALSE(parseBool(L"1"));
}

TEST(AttributeValues, ImageClausesAndPlainPaths) {
    // A value without clauses is the file itself; a res clause also names the file.
    const ImageRef plain = parseImage(L"main/banner.png");
    EXPECT_EQ(plain.file, L"main/banner.png");
    EXPECT_FALSE(plain.source.has_value());
    const ImageRef full = parseImage(L"file='common/cb_normal.png' source='0,0,16,16' corner='2,2,2,2' dest='0,10,16,26'");
    EXPECT_EQ(full.file, L"common/cb_normal.png");
    EXPECT_EQ(full.source, (Rect{0, 0, 16, 16}));
    EXPECT_EQ(full.corner, (Rect{2, 2, 2, 2}));
    EXPECT_EQ(full.dest, (Rect{0, 10, 16, 26}));
    EXPECT_EQ(parseImage(L"res='other/loading3.gif'").file, L"other/loading3.gif");
    // An unterminated clause keeps what came before it.
    EXPECT_EQ(parseImage(L"file='a.png' dest='1,2").file, L"a.png");
}

TEST(AttributeValues, StyleValuesAreAttributeLists) {
    // The trailing "bad" has no = and is dropped, leaving two pairs; a value with an open quote
    // empties the whole list.
    const auto list = parseAttributeList(L"bkcolor=\"#FF3b9fe1\"  normalimage=\"file='a.png' dest='0,0,16,16'\" bad");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].first, L"normalimage");
    EXPECT_EQ(list[1].second, L"file='a.png' dest='0,0,16,16'");
    EXPECT_TRUE(parseAttributeList(L"a=\"unterminated").empty());
}

// Wraps depth VerticalLayouts around one button named deep, to probe the depth limits.
std::string nested(int depth) {
    std::string xml = "<Window size=\"100,100\">";
    for (int i = 0; i < depth; ++i) xml += "<VerticalLayout>";
    xml += "<Button name=\"deep\"/>";
    for (int i = 0; i < depth; ++i) xml += "</VerticalLayout>";
    return xml + "</Window>";
}

struct BadLayout {
    const char* what;
    std::string xml;
};

class BadLayoutTest : public ::testing::TestWithParam<BadLayout> {
protected:
    void TearDown() override { CPaintManagerUI::resetSharedDefinitions(); }
};

// Every layout must open with a root. The rect call lays it out, and clicks by point and by name
// go through hit testing whether or not b exists.
TEST_P(BadLayoutTest, LoadsToAUsableWindow) {
    UiResources res(Files{{"bad.xml", GetParam().xml}});
    TestWindow w(res.get(), L"bad.xml");
    ASSERT_TRUE(w.open());
    ASSERT_NE(w.paintManager().root(), nullptr);
    UiDriver ui(w);
    // Laying out, painting through hit tests and clicking must all survive.
    (void)ui.rect(L"anything");
    ui.clickAt({5, 5});
    ui.click(L"b");
    const Rect r = w.native()->windowRect();
    // The window size stays bounded however large the file asks for.
    EXPECT_LE(r.width(), 10000);
    EXPECT_LE(r.height(), 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BadLayoutTest,
    ::testing::Values(
        BadLayout{"not xml", "this is not a layout"},
        BadLayout{"unbalanced", "<Window><VerticalLayout><Button name=\"b\"></Window>"},
        BadLayout{"empty window", "<Window/>"},
        BadLayout{"unknown elements and attributes",
                  "<Window size=\"200,100\" frobnicate=\"1\"><Widget><Button name=\"b\"/></Widget><VerticalLayout "
                  "wobble=\"x\"><Sprocket/><Button name=\"b\" glow=\"3\"/></VerticalLayout></Window>"},
        BadLayout{"bad numbers and colours",
                  "<Window size=\"abc,-5\"><VerticalLayout width=\"-40\" height=\"1e9\" padding=\"a,b\" "
                  "inset=\"9999999,9999999,0,0\" childpadding=\"-3\" bkcolor=\"#nothex\"><Button name=\"b\" "
                  "width=\"x\" textcolor=\"0x12\" font=\"banana\" borderround=\"-9,-9\"/></VerticalLayout></Window>"},
        BadLayout{"missing images and fonts",
                  "<Window size=\"200,100\"><Font id=\"1\" name=\"No Such Font\" size=\"0\"/><VerticalLayout "
                  "bkimage=\"nothere.png\"><Button name=\"b\" font=\"77\" normalimage=\"file='gone.png' "
                  "dest='0,0,9999,9999'\" style=\"nostyle\"/><GifAnim bkimage=\"gone.gif\"/></VerticalLayout></Window>"},
        BadLayout{"absurd sizes",
                  "<Window size=\"100000,100000\" mininfo=\"99999,99999\"><HorizontalLayout width=\"100000\" "
                  "height=\"100000\"><Button name=\"b\" width=\"2147483647\" minWidth=\"99999999\"/>"
                  "</HorizontalLayout></Window>"},
        BadLayout{"deeper than the layout limit", nested(200)},
        BadLayout{"deeper than the reader allows", nested(3000)},
        BadLayout{"style naming itself",
                  "<Window><Style name=\"loop\" value=\"style=&quot;loop&quot; bkcolor=&quot;#FF000000&quot;\"/>"
                  "<Button name=\"b\" style=\"loop\"/></Window>"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces become underscores.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// Ten levels past kMaxLayoutDepth drop the button; two levels under the limit keep it.
TEST(LayoutDepth, ControlsBelowTheLimitAreCutOff) {
    UiResources res(Files{{"deep.xml", nested(kMaxLayoutDepth + 10)}, {"ok.xml", nested(kMaxLayoutDepth - 2)}});
    TestWindow deep(res.get(), L"deep.xml");
    ASSERT_TRUE(deep.open());
    EXPECT_EQ(UiDriver(deep).find(L"deep"), nullptr);
    TestWindow ok(res.get(), L"ok.xml");
    ASSERT_TRUE(ok.open());
    EXPECT_NE(UiDriver(ok).find(L"deep"), nullptr);
}

// A control known only through its creator, with nothing but a class name.
class Gauge : public Control {
public:
    std::wstring_view className() const override { return L"Gauge"; }
};

TEST(CustomControls, RegisteredCreatorsBuildUnknownElements) {
    registerControlCreator(L"Gauge", [] { return std::make_unique<Gauge>(); });
    UiResources res(Files{{"g.xml", "<Window><VerticalLayout><Gauge name=\"g\" width=\"30\"/></VerticalLayout></Window>"}});
    TestWindow w(res.get(), L"g.xml");
    ASSERT_TRUE(w.open());
    auto* g = UiDriver(w).find<Gauge>(L"g");
    ASSERT_NE(g, nullptr);
    // Common attributes such as width apply to custom controls too.
    EXPECT_EQ(g->fixedWidth(), 30);
    // Unregistering with a lower-case name still removes the Gauge creator, so creator names are
    // matched without case.
    unregisterControlCreator(L"gauge");
    EXPECT_EQ(createRegisteredControl(L"Gauge"), nullptr);
}

}  // namespace
}  // namespace pos::tk::test
