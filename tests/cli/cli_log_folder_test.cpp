// Where an elevated run's log goes when a standard user of the same PC got
// there first: a maker's folder they own or swap for a link mid-way is
// passed over or ends the run with its reason, and an install.log they hold
// open makes the run write a new file beside it. Nothing outside the
// program's own folders is created, written, renamed or deleted.
#include <gmock/gmock.h>

#include "cli_test_support.h"
#include "cli/exit_codes.h"

namespace pos::test {
namespace {

using ::testing::HasSubstr;
namespace code = cli::exitcode;

constexpr wchar_t kMaker[] = L"C:\\ProgramData\\Corvalen";
constexpr wchar_t kAloneLog[] = L"C:\\ProgramData\\PosPrinterSetup\\install.log";

class CliLogFolderTest : public CliTest {
protected:
    // Someone else's files, that no run may touch.
    void addShop() {
        sim::addSimFile(machine, L"C:\\Shop\\prices.db", {'p', 'r'});
        sim::addSimFile(machine, L"C:\\Shop\\till\\float.txt", {'f'});
    }
    void expectShopUntouched() {
        EXPECT_EQ(sim::simTreeBelow(machine, L"C:\\Shop"),
                  (std::vector<std::wstring>{L"C:\\Shop\\prices.db", L"C:\\Shop\\till\\", L"C:\\Shop\\till\\float.txt"}));
        EXPECT_EQ(sim::simFileContent(machine, L"C:\\Shop\\prices.db"), (std::vector<std::uint8_t>{'p', 'r'}));
        EXPECT_EQ(sim::simFileContent(machine, L"C:\\Shop\\till\\float.txt"), (std::vector<std::uint8_t>{'f'}));
    }
    // The first line after the byte-order mark.
    std::string firstLine(const std::wstring& path) {
        const std::string text = logText(path);
        if (text.size() < 3) return {};
        return text.substr(3, text.find("\r\n") - 3);
    }
    std::string text(const wchar_t* id, const std::wstring& arg) { return wideToUtf8(context.text(id, arg)); }
};

TEST_F(CliLogFolderTest, AMakersFolderOthersCanChangeIsPassedOverAndTheLogSaysWhy) {
    struct Case {
        const char* what;
        bool userOwned;  // else a link to the shop's folder
    };
    for (const Case& c : {Case{"owned by a user", true}, Case{"a link", false}}) {
        SCOPED_TRACE(c.what);
        load(kShopPc);
        {
            std::lock_guard lock(machine.mutex);
            std::erase_if(machine.files.nodes, [](const auto& n) {
                return n.first.rfind(L"c:\\programdata\\", 0) == 0 || n.first.rfind(L"c:\\shop", 0) == 0;
            });
        }
        context.logFile.reset();
        addShop();
        if (c.userOwned) {
            sim::setSimFolderSecurity(machine, kMaker, false, false);
            sim::addSimFile(machine, std::wstring(kMaker) + L"\\LabelTool\\labels.db", {'l'});
        } else {
            sim::applySimSwapNow(machine, sim::SimSwap{L"", 0, kMaker, {}, L"C:\\Shop", {}});
        }
        const std::vector<std::wstring> makerBefore = sim::simTreeBelow(machine, kMaker);

        EXPECT_EQ(run(L"/remove /model 6"), code::kSuccess);
        // Nothing was made in or through the maker's folder.
        EXPECT_EQ(sim::simTreeBelow(machine, kMaker), makerBefore);
        expectShopUntouched();
        // The program's own folder directly in ProgramData, for
        // administrators only; its log says why first.
        EXPECT_EQ(sim::simFolderAdminOnly(machine, L"C:\\ProgramData\\PosPrinterSetup"), true);
        EXPECT_EQ(sim::simFolderUsersMayRead(machine, L"C:\\ProgramData\\PosPrinterSetup"), false);
        EXPECT_THAT(firstLine(kAloneLog), HasSubstr(text(L"tip.makerfolderskipped", kMaker)));
        EXPECT_THAT(logText(kAloneLog), HasSubstr("PosPrinterSetup /remove /model 6"));
        EXPECT_THAT(console(), HasSubstr(L"Log file: " + std::wstring(kAloneLog)));
    }
}

TEST_F(CliLogFolderTest, TheMakersFolderSwappedForALinkAtAnyCallLeadsNowhere) {
    // The maker's folder exists and is sound when the run starts; a user
    // swaps it for a link to the shop's folder before one call of the log's
    // preparation after the other.
    load(kShopPc);
    const auto reset = [&] {
        std::lock_guard lock(machine.mutex);
        std::erase_if(machine.files.nodes, [](const auto& n) {
            return n.first.rfind(L"c:\\programdata\\", 0) == 0 || n.first.rfind(L"c:\\shop", 0) == 0;
        });
        machine.session.console.clear();
        context.logFile.reset();
    };
    const auto onTheWay = [](std::wstring_view subject) {
        return toLowerAscii(std::wstring(subject)).rfind(L"c:\\programdata", 0) == 0;
    };
    // How many calls of the run go to the folders below ProgramData.
    int calls = 0;
    reset();
    sim::addSimFolder(machine, kMaker);
    machine.faults.setCallHook([&](std::wstring_view, std::wstring_view subject) { calls += onTheWay(subject) ? 1 : 0; });
    ASSERT_EQ(run(L"/remove /model 6"), code::kSuccess);
    machine.faults.setCallHook(nullptr);
    ASSERT_GT(calls, 4);

    for (int swapAt = 0; swapAt < calls; ++swapAt) {
        SCOPED_TRACE("swapped before call " + std::to_string(swapAt));
        reset();
        sim::addSimFolder(machine, kMaker);
        addShop();
        int seen = 0;
        machine.faults.setCallHook([&](std::wstring_view, std::wstring_view subject) {
            if (onTheWay(subject) && seen++ == swapAt)
                sim::applySimSwapNow(machine, sim::SimSwap{L"", 0, kMaker, {}, L"C:\\Shop", {}});
        });
        const int exit = run(L"/remove /model 6");
        machine.faults.setCallHook(nullptr);
        expectShopUntouched();
        // Either the run went on with a log of its own, or it ended with the
        // reason before changing anything.
        if (exit != code::kSuccess) {
            EXPECT_EQ(exit, code::kFailure);
            EXPECT_THAT(console(), HasSubstr(L"Not a usable log file"));
        }
    }
}

TEST_F(CliLogFolderTest, AnInstallLogAnotherProcessHoldsGetsANewFileBesideIt) {
    load(kShopPc);
    ASSERT_EQ(run(L"/remove /model 6"), code::kSuccess);
    context.logFile.reset();
    const std::vector<std::uint8_t> before = *sim::simFileContent(machine, kDefaultLog);
    sim::setSimFileHeldByOther(machine, kDefaultLog, true);
    machine.session.console.clear();

    EXPECT_EQ(run(L"/install /model 6 /port USB001"), code::kSuccess);
    const std::wstring side = L"C:\\ProgramData\\Corvalen\\PosPrinterSetup\\install-20261213-090503.log";
    EXPECT_THAT(console(), HasSubstr(context.text(L"tip.logheld", kDefaultLog)));
    EXPECT_THAT(console(), HasSubstr(L"Log file: " + side));
    EXPECT_THAT(firstLine(side), HasSubstr(text(L"tip.logheld", kDefaultLog)));
    EXPECT_THAT(logText(side), HasSubstr(" INFO  Exit code: 0\r\n"));
    sim::setSimFileHeldByOther(machine, kDefaultLog, false);
    EXPECT_EQ(sim::simFileContent(machine, kDefaultLog), before);
    // The log folder is for administrators only.
    EXPECT_EQ(sim::simFolderUsersMayRead(machine, L"C:\\ProgramData\\Corvalen\\PosPrinterSetup"), false);
}

}  // namespace
}  // namespace pos::test
