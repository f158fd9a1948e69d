#include <gtest/gtest.h>

#include "base/text.h"

namespace pos {
namespace {

TEST(TextTest, Utf8RoundTripsChineseAndSupplementaryCharacters) {
    const std::string utf8 = "Driver \xE9\xA9\xB1\xE5\x8A\xA8 \xF0\x9F\x96\xA8";  // 驱动 + printer emoji
    const std::wstring wide = utf8ToWide(utf8);
    EXPECT_EQ(wideToUtf8(wide), utf8);
    EXPECT_TRUE(isValidUtf8(utf8));
}

TEST(TextTest, MalformedUtf8BecomesReplacementWithoutOverrun) {
    struct Case { std::string bytes; std::wstring expected; };
    const Case cases[] = {
        {"a\xC3", L"a\uFFFD"},                  // truncated two-byte sequence at the end
        {"\xC0\xAF", L"\uFFFD\uFFFD"},          // overlong "/"
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xFF" "b", L"\uFFFDb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToWide(c.bytes), c.expected);
        EXPECT_FALSE(isValidUtf8(c.bytes));
    }
}

TEST(TextTest, FillFormatSubstitutesOnlyTheFirstPercentS) {
    EXPECT_EQ(fillFormat(L"Driver name:%s", L"RX-POS58"), L"Driver name:RX-POS58");
    EXPECT_EQ(fillFormat(L"%s and %s", L"x"), L"x and %s");
    EXPECT_EQ(fillFormat(L"100%% %d %n", L"x"), L"100% %d %n");  // printf directives stay text
    EXPECT_EQ(fillFormat(L"no placeholder", L"x"), L"no placeholder");
    EXPECT_EQ(fillFormat(L"%s", L"%s%n"), L"%s%n");              // the argument is never a format
}

TEST(TextTest, FillFormatWithSeveralArgumentsFillsEachPercentSInTurn) {
    EXPECT_EQ(fillFormat(L"Installing %s on %s", {L"RX-POS58", L"USB001"}), L"Installing RX-POS58 on USB001");
    EXPECT_EQ(fillFormat(L"%s on %s", {L"%s", L"USB001"}), L"%s on USB001");  // a filled "%s" is not filled again
    EXPECT_EQ(fillFormat(L"%s %s %s", {L"a"}), L"a %s %s");
    EXPECT_EQ(fillFormat(L"100%% %s", {L"a", L"b"}), L"100% a");
}

TEST(TextTest, CaseBlindComparisonIsAsciiOnly) {
    EXPECT_TRUE(equalsNoCase(L"Btn_Start_Install", L"btn_start_install"));
    EXPECT_FALSE(equalsNoCase(L"abc", L"abcd"));
    EXPECT_EQ(zeroPadded(42, 3), L"042");
    EXPECT_EQ(zeroPadded(1234, 3), L"1234");
}

}  // namespace
}  // namespace pos
