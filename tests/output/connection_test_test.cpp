// The network connection test of the add-network-port popup, over real
// sockets against 127.0.0.1: the answer the test gives back and the
// sentence it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "formats/resources/resource_manager.h"
#include "output/connection_test.h"
#include "output/loopback_peer.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"

namespace pos {
namespace {

// Each test runs on a fresh simulated machine whose socket service the listeners share, with the
// English texts loaded.
class ConnectionTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources.loadLanguage(utf8ToWide(test::readSkinFile("lan_en.xml"))));
    }
    Sockets& sockets() { return machine.platform().sockets; }
    // Runs a test and keeps the sentence its answer names.
    bool run(const std::wstring& address, const std::wstring& portText) {
        // Each run appends exactly one sentence, so tests can count the runs. The answer must echo
        // the address unchanged.
        const ConnectionTestAnswer answer = TryNetworkConnection(address, portText, sockets());
        EXPECT_EQ(answer.address, address);
        sentences.push_back(
            connectionTestSentence(answer, [this](std::wstring_view id) { return resources.getText(id); }));
        return answer.connected;
    }
    std::wstring lastSentence() const { return sentences.empty() ? L"" : sentences.back(); }

    sim::SimMachine machine;
    tk::ResourceManager resources;
    std::vector<std::wstring> sentences;
};

TEST_F(ConnectionTestTest, PrinterThatAnswersIsReportedAndNothingIsSentToIt) {
    test::LoopbackPeer printer(sockets());
    ASSERT_TRUE(printer.listening());
    EXPECT_TRUE(run(L"127.0.0.1", decimal(printer.port())));
    EXPECT_EQ(sentences, std::vector<std::wstring>{L"Connection successful"});
    const auto got = printer.connections(1);
    ASSERT_EQ(got.size(), 1u);
    // The connection test opens and closes without writing. The peer saw one connection with no
    // bytes that ended in an orderly half-close.
    EXPECT_TRUE(got[0].bytes.empty());
    EXPECT_TRUE(got[0].halfClosed);
}

TEST_F(ConnectionTestTest, UnknownHostNamesEmptyPortsAndRefusalsFail) {
    test::LoopbackPeer printer(sockets(), /*serve=*/false);
    ASSERT_TRUE(printer.listening());
    const std::wstring port = decimal(printer.port());
    EXPECT_FALSE(run(L"no-such-printer", port));
    // The failed name lookup connected nowhere, so the listener on the real port saw nothing.
    EXPECT_FALSE(printer.connectionArrived());  // nothing was sent anywhere
    EXPECT_EQ(lastSentence(),
              L"The host name no-such-printer could not be found: check the name, or use the printer's IP address.");

    EXPECT_FALSE(run(L"127.0.0.1", L""));  // port 0
    // An empty port reads as 0, which gets the general failure sentence and not a name sentence.
    EXPECT_EQ(lastSentence(), L"Connection failed");

    // refusedLoopbackPort gives a port whose listener was closed again, so this connect is
    // refused.
    EXPECT_FALSE(run(L"127.0.0.1", decimal(test::refusedLoopbackPort(sockets()))));
    EXPECT_EQ(lastSentence(), L"Connection failed");
    EXPECT_EQ(sentences.size(), 3u);
}

TEST_F(ConnectionTestTest, AHostNameTheMachineResolvesConnects) {
    test::LoopbackPeer printer(sockets(), /*serve=*/false);
    ASSERT_TRUE(printer.listening());
    EXPECT_TRUE(run(L"localhost", decimal(printer.port())));
    EXPECT_EQ(lastSentence(), L"Connection successful");
    EXPECT_TRUE(printer.connectionArrived());
}

TEST_F(ConnectionTestTest, PortTextIsReadLikeWtoiAndCutToSixteenBits) {
    // Port text is read like _wtoi, which skips leading spaces, takes a sign and stops at the
    // first non-digit. The result is then cut to 16 bits: 65536 gives 0, 65537 gives 1 and -1
    // gives 65535. The overflowing number saturates at INT_MAX, whose low 16 bits also give 65535.
    const std::pair<const wchar_t*, std::uint16_t> cases[] = {
        {L"9100", 9100}, {L"", 0}, {L"abc", 0}, {L"  42x", 42}, {L"+80", 80}, {L"65536", 0},
        {L"65537", 1}, {L"-1", 65535}, {L"99999999999999999999", 65535}};
    for (const auto& [text, port] : cases) EXPECT_EQ(portNumberOfText(text), port) << wideToUtf8(text);
}

TEST(ConnectionTestAnswerTest, NamesTheSentenceOfANameItsConnectionOrTheConnectionsWhenTheNameHasNone) {
    ConnectionTestAnswer answer;
    answer.address = L"counter";
    // With no flag set, the answer names the plain connection failure.
    EXPECT_EQ(answer.textId(), L"tip.connectfail");
    answer.connected = true;
    EXPECT_EQ(answer.textId(), L"tip.connectsuccess");
    answer.connected = false;
    answer.nameTimedOut = true;
    EXPECT_EQ(answer.textId(), L"tip.hostlookuptimeout");
    answer.nameTimedOut = false;
    answer.nameNotFound = true;
    EXPECT_EQ(answer.textId(), L"tip.hostnotfound");
    const auto texts = [](std::wstring_view id) -> std::wstring {
        if (id == L"tip.hostnotfound") return L"no %s";
        if (id == L"tip.connectfail") return L"failed";
        return L"";
    };
    // The address fills the %s of the chosen sentence: "no %s" with "counter" gives "no counter".
    EXPECT_EQ(connectionTestSentence(answer, texts), L"no counter");
    answer.nameNotFound = false;
    answer.nameTimedOut = true;  // a language without the sentence: the connection's instead
    // The lookup for tip.hostlookuptimeout returns an empty text, so connectionTestSentence uses
    // tip.connectfail's "failed" instead.
    EXPECT_EQ(connectionTestSentence(answer, texts), L"failed");
}

}  // namespace
}  // namespace pos
