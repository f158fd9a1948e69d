// The SNMP v1 messages of the search: what is sent reads back the same, and
// answers that are cut, lie about their lengths, nest where they must not
// or carry huge values are refused or cut, never read past their end.
#include <gtest/gtest.h>

#include "formats/snmp/snmp_message.h"

namespace pos::snmp {
namespace {

Message response(std::string text) {
    Message m;
    m.type = PduType::GetResponse;
    m.community = "public";
    m.requestId = 0x12345;
    m.oid.assign(std::begin(kSysDescr), std::end(kSysDescr));
    m.text = std::move(text);
    return m;
}

TEST(SnmpMessageTest, AGetRequestHasTheWellKnownBytes) {
    Message get;
    get.community = "public";
    get.requestId = 1;
    get.oid.assign(std::begin(kSysDescr), std::end(kSysDescr));
    const std::vector<std::uint8_t> expected = {0x30, 0x26, 0x02, 0x01, 0x00, 0x04, 0x06, 'p',  'u',  'b',
                                                'l',  'i',  'c',  0xA0, 0x19, 0x02, 0x01, 0x01, 0x02, 0x01,
                                                0x00, 0x02, 0x01, 0x00, 0x30, 0x0E, 0x30, 0x0C, 0x06, 0x08,
                                                0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x01, 0x00, 0x05, 0x00};
    EXPECT_EQ(encode(get), expected);
}

TEST(SnmpMessageTest, MessagesReadBackAsWritten) {
    for (const std::string& text : {std::string(), std::string("RX-POS80"), std::string(200, 'x')}) {
        Message m = response(text);
        m.requestId = -5;
        m.oid.assign(std::begin(kHrDeviceDescr1), std::end(kHrDeviceDescr1));
        m.oid.push_back(300000);  // a part of several bytes
        const auto back = decode(encode(m));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->type, PduType::GetResponse);
        EXPECT_EQ(back->community, "public");
        EXPECT_EQ(back->requestId, -5);
        EXPECT_EQ(back->oid, m.oid);
        EXPECT_EQ(back->text, text);
    }
}

TEST(SnmpMessageTest, BrokenAnswersAreRefusedAndHugeValuesCut) {
    const std::vector<std::uint8_t> good = encode(response("Printer"));
    std::vector<std::vector<std::uint8_t>> broken;
    for (std::size_t n = 0; n < good.size(); ++n) broken.emplace_back(good.begin(), good.begin() + n);  // every cut
    auto lying = good;
    lying[1] = 0x7F;  // longer than what came
    broken.push_back(lying);
    auto longForm = good;
    longForm.insert(longForm.begin() + 1, {0x84, 0x7F, 0xFF, 0xFF});  // four length bytes
    broken.push_back(longForm);
    std::vector<std::uint8_t> deep;
    for (int i = 0; i < 10000; ++i) deep.insert(deep.end(), {0x30, 0x80});
    broken.push_back(deep);
    auto trailing = good;
    trailing.push_back(0);
    broken.push_back(trailing);
    auto v2 = good;
    v2[4] = 1;  // version 2c
    broken.push_back(v2);
    for (const auto& bytes : broken) EXPECT_FALSE(decode(bytes)) << bytes.size();

    const auto huge = decode(encode(response(std::string(65000, 'A'))));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->text->size(), kMaxValueBytes);
}

TEST(SnmpMessageTest, ADescriptionShowsOnOneLine) {
    EXPECT_EQ(displayText("  RX-POS80\tv2\r\n"), L"RX-POS80 v2");
    EXPECT_EQ(displayText(std::string("A\0B\xC3\xA9", 5)), L"A B??");
    EXPECT_EQ(displayText(" \t "), L"");
    // An escape sequence loses its ESC and can't colour a console; a bidi
    // override (UTF-8 E2 80 AE) is no ASCII and shows as '?'.
    EXPECT_EQ(displayText("RX\x1B[31mPOS\x1B[0m\x7F \xE2\x80\xAE" "08"), L"RX[31mPOS[0m ???08");
}

}  // namespace
}  // namespace pos::snmp
