// The ranges a search asks: typed ranges of at most a /22, and the subnets
// of the machine's adapters cut to the /22 around their address.
#include <gtest/gtest.h>

#include "discovery/ipv4_range.h"

namespace pos::discovery {
namespace {

Ipv4Adapter adapter(const wchar_t* address, std::uint8_t prefix, bool up = true,
                    AdapterKind kind = AdapterKind::Ethernet) {
    return Ipv4Adapter{toNetworkOrder(*parseDottedIpv4(address)), prefix, up, kind};
}

std::wstring text(const Ipv4Range& r) { return dottedText(r.first) + L"-" + dottedText(r.last); }

TEST(Ipv4RangeTest, TypedRangesOfAtMostA22AreTakenWholeAndAnythingElseIsRefused) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* range;  // null: refused
    };
    const Case cases[] = {
        {L"127.0.0.0/27", L"127.0.0.0-127.0.0.31"},
        {L"192.168.1.77/24", L"192.168.1.0-192.168.1.255"},  // host bits ignored
        {L"10.1.2.3/22", L"10.1.0.0-10.1.3.255"},
        {L"10.1.2.3/32", L"10.1.2.3-10.1.2.3"},
        {L"10.0.0.0/21", nullptr},  // 2,048 addresses
        {L"10.0.0.0/0", nullptr},
        {L"10.0.0.0/33", nullptr},
        {L"10.0.0.0", nullptr},
        {L"10.0.0.0/", nullptr},
        {L"10.0.0/24", nullptr},
        {L"10.0.0.256/24", nullptr},
        {L"10.0.0.0/24x", nullptr},
        {L"1000.0.0.0/24", nullptr},
        {L" 10.0.0.0/24", nullptr},
        {L"host/24", nullptr},
        {L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto r = parseRange(c.typed);
        if (!c.range) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(text(*r), c.range);
    }
}

TEST(Ipv4RangeTest, EthernetAndWiFiAdaptersThatAreUpGiveTheirSubnetCutToThe22AroundThem) {
    const Ipv4Adapter adapters[] = {
        adapter(L"192.168.1.20", 24),
        adapter(L"10.20.130.5", 16),             // a /16 is cut to its /22
        adapter(L"172.16.0.9", 24, /*up=*/false),
        adapter(L"127.0.0.1", 8, true, AdapterKind::Loopback),
        adapter(L"127.0.0.2", 8),                // a loopback address, whatever the adapter says
        adapter(L"169.254.3.4", 16),             // link-local
        adapter(L"192.168.1.21", 24),            // the same subnet twice is asked once
        adapter(L"10.9.9.9", 30, true, AdapterKind::WiFi),
        // Links into other people's networks.
        adapter(L"10.8.0.2", 24, true, AdapterKind::Tunnel),
        adapter(L"100.64.7.9", 22, true, AdapterKind::MobileBroadband),
        adapter(L"10.64.1.1", 24, true, AdapterKind::Ppp),
        adapter(L"10.77.1.1", 24, true, AdapterKind::Other),
    };
    const auto ranges = adapterRanges(adapters);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(text(ranges[0]), L"10.9.9.9-10.9.9.10");
    EXPECT_EQ(text(ranges[1]), L"10.20.128.1-10.20.131.254");
    EXPECT_EQ(text(ranges[2]), L"192.168.1.1-192.168.1.254");
}

TEST(Ipv4RangeTest, MergingJoinsOverlapsAndNeighboursSoEachAddressComesOnce) {
    const auto merged = mergeRanges({{10, 20}, {5, 9}, {15, 30}, {40, 41}, {0xFFFFFFF0u, 0xFFFFFFFFu}});
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], (Ipv4Range{5, 30}));
    EXPECT_EQ(merged[1], (Ipv4Range{40, 41}));
    EXPECT_EQ(merged[2], (Ipv4Range{0xFFFFFFF0u, 0xFFFFFFFFu}));
}

}  // namespace
}  // namespace pos::discovery
