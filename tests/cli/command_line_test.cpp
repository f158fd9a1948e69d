// Splitting and parsing the product's command line.
#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace pos::cli {
namespace {

TEST(CommandLineSplitTest, FollowsTheSystemsQuotingRules) {
    const struct {
        const wchar_t* line;
        std::vector<std::wstring> arguments;
    } cases[] = {
        {L"", {}},
        {L"  /install\t/model 6  ", {L"/install", L"/model", L"6"}},
        {L"/name \"Front counter\" /port COM1:", {L"/name", L"Front counter", L"/port", L"COM1:"}},
        {L"/log \"C:\\Shop logs\\x.log\"", {L"/log", L"C:\\Shop logs\\x.log"}},
        {L"a\\\\\\\"b c\\\\\"d e\"", {L"a\\\"b", L"c\\d e"}},
        {L"\"say \"\"hi\"\"\" x", {L"say \"hi\"", L"x"}},
        {L"\"\"", {L""}},
        {L"C:\\dir\\ \\\\", {L"C:\\dir\\", L"\\\\"}},
        // The documented examples of CommandLineToArgvW.
        {L"\"abc\" d e", {L"abc", L"d", L"e"}},
        {L"a\\\\b d\"e f\"g h", {L"a\\\\b", L"de fg", L"h"}},
        {L"a\\\\\\\"b c d", {L"a\\\"b", L"c", L"d"}},
        {L"a\\\\\\\\\"b c\" d e", {L"a\\\\b c", L"d", L"e"}},
        // A doubled quote inside quotes is a quote and ends the quoted part.
        {L"/name \"a\"\"b\"", {L"/name", L"a\"b"}},
        {L"\"a\"\"b c\"", {L"a\"b", L"c"}},
        {L"a\"b\"\" c", {L"ab\"", L"c"}},
        {L"\"\"\"\" x", {L"\" x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.arguments) << c.line;
}

// One line mixes dash and slash prefixes, switch names in any case, a quoted name containing a
// space, and each install option with its value.
TEST(CommandLineParseTest, SlashOrDashInAnyCaseWithTheirValues) {
    const auto parsed = parseCommandLine(splitCommandLine(
        L"-INSTALL /Model 7 -port IP_10.0.0.9 /Name \"Front counter\" /default /REMOVEOLD /generic "
        L"/address 10.0.0.9 /tcpport 9100 /log C:\\x.log /quiet"));
    // On failure `textId` is copied character by character into a narrow string, only for the
    // message.
    ASSERT_TRUE(parsed.ok()) << std::string(parsed.textId.begin(), parsed.textId.end());
    const CommandOptions& o = parsed.value;
    EXPECT_EQ(o.action, Action::Install);
    EXPECT_EQ(o.model, 7);
    EXPECT_EQ(o.port, L"IP_10.0.0.9");
    EXPECT_EQ(o.printerName, L"Front counter");
    // These four switches take no value; their presence alone sets the flag.
    EXPECT_TRUE(o.setDefault && o.removeOld && o.generic && o.quiet);
    EXPECT_EQ(o.address, L"10.0.0.9");
    EXPECT_EQ(o.tcpPort, 9100u);
    EXPECT_EQ(o.logPath, L"C:\\x.log");

    EXPECT_EQ(parseCommandLine({L"/?"}).value.action, Action::Usage);
    EXPECT_EQ(parseCommandLine({L"-list-PORTS"}).value.action, Action::ListPorts);
    // `/self` is accepted with `/testprint`, while the same switch with `/install` is refused
    // below.
    const auto test = parseCommandLine({L"/testprint", L"/model", L"11", L"/port", L"USB001", L"/self"});
    ASSERT_TRUE(test.ok());
    EXPECT_TRUE(test.value.selfTest);
}

// Each bad line must yield the text id of its reason and the argument it blames, left empty where
// no action was given at all.
TEST(CommandLineParseTest, BadArgumentsNameTheirReason) {
    const struct {
        const wchar_t* line;
        const wchar_t* errorId;
        const wchar_t* argument;
    } cases[] = {
        {L"", L"cli.error.action", L""},
        {L"/frobnicate", L"cli.error.unknown", L"/frobnicate"},
        {L"install", L"cli.error.unknown", L"install"},
        {L"/model 6 /port USB001", L"cli.error.action", L""},
        {L"/install /remove /model 6", L"cli.error.action", L"/remove"},
        {L"/install /port USB001", L"cli.error.required", L"/model"},
        {L"/install /model 6", L"cli.error.required", L"/port"},
        {L"/install /model", L"cli.error.value", L"/model"},
        {L"/install /model /port USB001", L"cli.error.value", L"/model"},
        {L"/install /model six /port USB001", L"cli.error.number", L"six"},
        {L"/install /model -6 /port USB001", L"cli.error.number", L"-6"},
        {L"/install /model 6 /model 7 /port USB001", L"cli.error.twice", L"/model"},
        {L"/install /model 6 /port IP_x /address 10.0.0.9", L"cli.error.address", L"IP_x"},
        {L"/install /model 6 /port IP_x /address 10.0.0.9 /tcpport 70000", L"cli.error.address", L"70000"},
        {L"/remove /model 6 /port USB001", L"cli.error.notfor", L"/port"},
        {L"/install /model 6 /port USB001 /self", L"cli.error.notfor", L"/self"},
        {L"/list-ports /model 6", L"cli.error.notfor", L"/model"},
        {L"/? /install", L"cli.error.action", L"/install"},
        {L"/? /quiet", L"cli.error.notfor", L"/?"},
        {L"/report", L"cli.error.value", L"/report"},
        {L"/report /quiet", L"cli.error.value", L"/report"},
        {L"/report C:\\r.zip /model 6", L"cli.error.notfor", L"/model"},
        {L"/report C:\\r.zip /list-ports", L"cli.error.action", L"/list-ports"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(splitCommandLine(c.line));
        EXPECT_EQ(parsed.textId, c.errorId) << c.line;
        EXPECT_EQ(parsed.argument, c.argument) << c.line;
        // Every reason shares code 87, so only `textId` and `argument` tell the cases apart.
        EXPECT_EQ(parsed.error, 87u) << c.line;
    }
}

}  // namespace
}  // namespace pos::cli
