// The real adapter list, under Wine: each adapter comes with its kind, and
// the loopback one is never searched.
#include <gtest/gtest.h>

#include "discovery/ipv4_range.h"
#include "platform/sockets.h"

namespace pos {
namespace {

TEST(Win32AdaptersTest, TheLoopbackAdapterIsNamedSoAndLeftOutOfTheSearch) {
    const auto sockets = makeSystemSockets();
    std::vector<Ipv4Adapter> adapters;
    ASSERT_EQ(sockets->listIpv4Adapters(adapters), 0);
    bool loopback = false;
    for (const Ipv4Adapter& a : adapters) {
        if ((discovery::toHostOrder(a.address) >> 24) != 127) continue;
        EXPECT_EQ(a.kind, AdapterKind::Loopback) << discovery::toHostOrder(a.address);
        loopback = true;
    }
    EXPECT_TRUE(loopback) << "no loopback adapter among " << adapters.size();
    for (const auto& r : discovery::adapterRanges(adapters)) EXPECT_NE(r.first >> 24, 127u);
}

}  // namespace
}  // namespace pos
