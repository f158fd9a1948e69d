// Descriptor parsing on bytes whose length fields lie.
#include <gtest/gtest.h>

#include "devices/usb_descriptors.h"
#include "devices/usb_vid_pid.h"

namespace pos {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Descriptors are walked using each one's bLength. The walk collects every non-zero iConfiguration
// and iInterface index and keeps the last interface it saw.
TEST(UsbDescriptorsTest, ConfigurationWalkNotesTheLastInterfaceAndStringIndexes) {
    // The total length is 41 = 9 + 9 + 7 + 9 + 7. The printer interface has class 7 and iInterface
    // 5. The HID interface has class 3 and iInterface 0, so it adds no index.
    const Bytes config{9, 2, 41, 0, 2, 1, 4, 0x80, 50,       // configuration, iConfiguration 4
                       9, 4, 0, 0, 1, 7, 1, 2, 5,            // printer interface, iInterface 5
                       7, 5, 1, 2, 64, 0, 0,                 // endpoint
                       9, 4, 1, 0, 1, 3, 0, 0, 0,            // HID interface
                       7, 5, 2, 3, 8, 0, 10};
    const auto s = usb::walkConfiguration(config);
    EXPECT_EQ(s.stringIndexes, (Bytes{4, 5}));
    ASSERT_TRUE(s.lastInterface);
    EXPECT_EQ(usb::interfaceClass(*s.lastInterface), 3);
    EXPECT_FALSE(s.hasVideoInterface);
}

// Each case holds a name, the bytes, and the class of the last interface that should be kept, with
// nullopt meaning no interface at all.
struct BrokenConfig {
    const char* what;
    Bytes bytes;
    std::optional<std::uint8_t> lastClass;
};

class UsbBrokenConfigurationTest : public ::testing::TestWithParam<BrokenConfig> {};

// A bLength that is wrong may stop the walk or make it skip a descriptor, but must never make it
// read past the bytes.
TEST_P(UsbBrokenConfigurationTest, LyingLengthsAreNeverReadPast) {
    const auto s = usb::walkConfiguration(GetParam().bytes);
    if (GetParam().lastClass) {
        ASSERT_TRUE(s.lastInterface);
        EXPECT_EQ(usb::interfaceClass(*s.lastInterface), *GetParam().lastClass);
    } else {
        EXPECT_FALSE(s.lastInterface);
    }
}

// Zero or 1 as a length stops the walk before the interface behind it. An interface that would run
// past the end is not read. An interface with bLength 5 is too short and is passed over, so the
// earlier class-7 interface stays the last one.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsbBrokenConfigurationTest,
    ::testing::Values(
        BrokenConfig{"empty", {}, std::nullopt},
        BrokenConfig{"one byte", {9}, std::nullopt},
        BrokenConfig{"zero length stops the walk", {9, 2, 27, 0, 2, 1, 0, 0x80, 50, 0, 4, 9, 4, 0, 0, 1, 7, 1, 2, 0},
                     std::nullopt},
        BrokenConfig{"interface runs past the end", {9, 2, 18, 0, 1, 1, 0, 0x80, 50, 9, 4, 0, 0, 1, 7}, std::nullopt},
        BrokenConfig{"interface too short is passed over",
                     {9, 2, 32, 0, 2, 1, 0, 0x80, 50, 9, 4, 0, 0, 1, 7, 1, 2, 0, 5, 4, 1, 0, 3}, 7},
        BrokenConfig{"length 1 stops the walk", {9, 2, 20, 0, 1, 1, 0, 0x80, 50, 1, 4, 9, 4, 0, 0, 1, 7, 1, 2, 0},
                     std::nullopt}),
    [](const auto& info) {
        // gtest names may contain only letters, digits and underscores, so every other character
        // of the description becomes '_'.
        std::string n = info.param.what;
        for (auto& c : n) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// The text is read only when bLength matches the bytes, is even, and the type is 3. Reading stops
// at the first NUL and the characters are UTF-16LE.
TEST(UsbDescriptorsTest, StringDescriptorsAreCheckedAgainstWhatCameBack) {
    EXPECT_EQ(usb::stringDescriptorText(Bytes{8, 3, 'P', 0, 'O', 0, 'S', 0}), L"POS");
    EXPECT_EQ(usb::stringDescriptorText(Bytes{2, 3}), L"");                       // no text
    EXPECT_EQ(usb::stringDescriptorText(Bytes{8, 3, 'P', 0, 'O', 0}), L"");       // bLength beyond the bytes
    EXPECT_EQ(usb::stringDescriptorText(Bytes{5, 3, 'P', 0, 'O'}), L"");          // odd length
    EXPECT_EQ(usb::stringDescriptorText(Bytes{4, 2, 'P', 0}), L"");               // not a string
    EXPECT_EQ(usb::stringDescriptorText(Bytes{8, 3, 'A', 0, 0, 0, 'B', 0}), L"A"); // stops at NUL
    EXPECT_EQ(usb::stringDescriptorText(Bytes{6, 3, 0x2D, 0x4E, 0x87, 0x65}), L"\u4E2D\u6587");
    EXPECT_EQ(usb::languageIds(Bytes{6, 3, 0x09, 0x04, 0x04, 0x08}), (std::vector<std::uint16_t>{0x0409, 0x0804}));
    // bLength 6 claims more than the 4 bytes given, so no language ids are returned.
    EXPECT_TRUE(usb::languageIds(Bytes{6, 3, 0x09, 0x04}).empty());
    // Three bytes cannot hold wTotalLength, and type 4 is not a configuration. In the last case,
    // 0x20 and 0x01 little-endian give 0x120.
    EXPECT_FALSE(usb::configurationTotalLength(Bytes{9, 2, 0}));
    EXPECT_FALSE(usb::configurationTotalLength(Bytes{9, 4, 32, 0}));
    EXPECT_EQ(usb::configurationTotalLength(Bytes{9, 2, 0x20, 0x01}), 0x120);
    EXPECT_EQ(usb::vidPidText(0x0485, 0xab5), L"VID:0x0485,PID:0x0AB5");
}

// VID_ and PID_ must appear in upper case, but the hex after them may be in either case and
// shorter than 4 digits. An id with no PID_ fails.
TEST(UsbDescriptorsTest, ParseVidPid) {
    struct Case {
        const wchar_t* text;
        bool ok;
        std::uint16_t vid, pid;
    };
    const Case cases[] = {
        {L"\\\\?\\usb#VID_0485&PID_0055#A1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", true, 0x0485, 0x0055},
        {L"USB\\VID_0483&PID_5720&REV_0100", true, 0x0483, 0x5720},
        {L"USB\\VID_04b8&PID_0e28", true, 0x04B8, 0x0E28},
        {L"USB\\VID_12&PID_3", true, 0x12, 0x3},
        {L"USB\\VID_0485&MI_00", false, 0, 0},
        {L"usb\\vid_0485&pid_0055", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::uint16_t vid = 0, pid = 0;
        EXPECT_EQ(ParseVidPid(c.text, vid, pid), c.ok);
        if (c.ok) {
            EXPECT_EQ(vid, c.vid);
            EXPECT_EQ(pid, c.pid);
        }
    }
}

}  // namespace
}  // namespace pos
