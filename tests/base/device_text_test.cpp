// Text from devices keeps what a person can read and loses what moves the
// cursor, colours the console, breaks the line or turns the text around.
#include <gtest/gtest.h>

#include "base/device_text.h"
#include "base/text.h"

namespace pos {
namespace {

TEST(DeviceTextTest, ControlsAndBidiMarksGoAndReadableTextStays) {
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
    };
    const Case cases[] = {
        {L"RX-POS80", L"RX-POS80"},
        // A terminal escape sequence loses its ESC (C0) or its CSI (C1):
        // what is left can no longer act.
        {L"RX\x1B[31mPOS\x1B[0m", L"RX[31mPOS[0m"},
        {L"RX\x9B" L"2JPOS", L"RX2JPOS"},
        {L"a\x07\x08\x7F\x85z", L"a z"},
        // Tabs and line ends keep the words apart, as one blank each.
        {L"POS\t80\r\nv2\x0B\x0C" L"end", L"POS 80  v2  end"},
        {L"one\u2028two\u2029three", L"one two three"},
        // Bidirectional marks, embeddings, overrides and isolates: "USB001"
        // written backwards must not read as a port it is not.
        {L"\u202E100BSU", L"100BSU"},
        {L"\u2066USB001\u2069 \u2067x\u2068y", L"USB001 xy"},
        {L"a\u200Eb\u200Fc\u202Ad\u202Be\u202Cf\u202Dg\u061Ch", L"abcdefgh"},
        // Every script is readable.
        {L"\u5C0F\u7968\u6253\u5370\u673A \u00C9tiquette \u05D0", L"\u5C0F\u7968\u6253\u5370\u673A \u00C9tiquette \u05D0"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.from));
        EXPECT_EQ(deviceText(c.from), c.to);
    }
}

}  // namespace
}  // namespace pos
