// The command line's progress window, headless: an install or removal that is
// not quiet shows its job in it (the running line, the busy animation, the
// latest log line in its colour), the window ignores a close while the job
// runs and closes itself after it, and the exit code and the log file are the
// quiet run's. A quiet command makes no window.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <future>

#include "../../cli/cli_test_support.h"
#include "cli/exit_codes.h"
#include "toolkit/headless/headless_native_window.h"
#include "toolkit/headless/ui_driver.h"
#include "toolkit/window/paint_manager.h"
#include "ui/popups/progress_wnd.h"

namespace pos::test {
namespace {

namespace code = cli::exitcode;
using ::testing::EndsWith;

// The real window, whose jobEnded() waits until the test has looked at it:
// every log line of the job has reached the window by then, and it is still
// open.
class HeldProgress final : public cli::ProgressWindow {
public:
    explicit HeldProgress(std::unique_ptr<cli::ProgressWindow> window) : window_(std::move(window)) {}
    bool showRunning(std::wstring_view line) override { return window_->showRunning(line); }
    [[nodiscard]] tk::WindowHandle logWindow() const override { return window_->logWindow(); }
    void runUntilClosed() override { window_->runUntilClosed(); }
    void jobEnded() override {
        ended = true;
        (void)released.wait_for(std::chrono::seconds(10));
        window_->jobEnded();
    }

    std::atomic<bool> ended{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

private:
    std::unique_ptr<cli::ProgressWindow> window_;
};

// What the window showed when the job ended.
struct Seen {
    std::wstring title, running, logLine;
    std::uint32_t logColor = 0;
    bool animated = false, jobEnded = false, openAfterClose = false;
};

class ProgressWindowTest : public CliTest {
protected:
    ProgressWindowTest() {
        auto files = testpackage::driverPackageFiles({false});
        for (const char* name : {"res.xml", "progress.xml", "lan_en.xml"}) files[name] = readSkinFile(name);
        auto zip = std::make_shared<std::vector<std::uint8_t>>(testpackage::packZip(files));
        EXPECT_TRUE(resources.setResourceZip(*zip, zip));
        EXPECT_TRUE(resources.loadResourceMap(L"res.xml"));
        tk::CPaintManagerUI::resetSharedDefinitions();
        tk::headless::clearModalScripts();
        tk::headless::setModalTimeLimit(std::chrono::seconds(10));
        (void)tk::headless::takeModalTimeouts();
    }
    ~ProgressWindowTest() override {
        EXPECT_EQ(tk::headless::takeModalTimeouts(), 0) << "the window was left open";
        tk::headless::clearModalScripts();
    }

    // Runs a command with the product's window factory, held as above.
    int runWithWindow(const std::wstring& line) {
        const cli::ParsedCommand command = cli::parseCommandLine(cli::splitCommandLine(line));
        cli::CommandOutput out(context, machine.platform().session, boxes, command.value.quiet, [this](AppContext& app) {
            ++windowsMade;
            auto held = std::make_unique<HeldProgress>(makeProgressWindow(app, boxes));
            this->held = held.get();
            return held;
        });
        return cli::runCommand(command, line, out);
    }

    // Looks at the window once the job has ended, then tries to close it.
    void watchWindow(Seen& seen) {
        tk::headless::onNextModal(L"ProgressWnd", [this, &seen](tk::WindowImplBase& window) {
            tk::UiDriver ui(window);
            seen.title = ui.text(L"ProgressTitle");
            seen.running = ui.text(L"progress_running");
            seen.animated = ui.playing(L"ani_gif_progress");
            seen.jobEnded = ui.pumpUntil([this] { return held && held->ended.load(); });
            seen.logLine = ui.text(L"progress_logline");
            if (const tk::Control* label = ui.find(L"progress_logline")) seen.logColor = label->textColor();
            window.close(0);
            ui.pump();
            seen.openAfterClose = window.isAlive();
            if (held) held->release.set_value();
        });
    }

    // The text of the log file's last line with a text, before the exit code.
    std::wstring lastJobLine(const std::wstring& path) {
        const std::string text = logText(path);
        std::string last;
        for (std::size_t from = 0; from < text.size();) {
            std::size_t end = text.find("\r\n", from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            from = end + 2;
            if (line.size() <= 30 || line.find("Exit code: ") != std::string::npos) continue;
            last = line.substr(30);  // after "2026-12-13 09:05:03.042 INFO  "
        }
        return utf8ToWide(last);
    }

    int windowsMade = 0;
    HeldProgress* held = nullptr;
};

// One run with the window: what it showed and what the command left.
struct Case {
    std::string machine;
    const wchar_t* line;
    int exitCode;
    const wchar_t* running;
    bool red;
};

std::string withBefore(const char* machine, const std::string& xml) {
    std::string text(machine);
    return text.replace(text.find("</machine>"), 10, xml + "</machine>");
}

class ProgressWindowRunTest : public ProgressWindowTest {
protected:
    void check(const Case& c) {
        load(c.machine);
        Seen seen;
        watchWindow(seen);
        EXPECT_EQ(runWithWindow(c.line), c.exitCode);

        EXPECT_EQ(windowsMade, 1);
        EXPECT_EQ(tk::headless::pendingModalScripts(), 0) << "no window opened";
        EXPECT_EQ(seen.title, L"POS Printer Driver Install");
        EXPECT_EQ(seen.running, c.running);
        EXPECT_TRUE(seen.animated);
        EXPECT_TRUE(seen.jobEnded);
        EXPECT_FALSE(seen.logLine.empty());
        EXPECT_EQ(seen.logLine, lastJobLine(kDefaultLog));
        EXPECT_EQ(seen.logColor, c.red ? 0xFFFF0000u : 0xFF333333u);
        EXPECT_TRUE(seen.openAfterClose) << "a close while the job runs is ignored";
        EXPECT_THAT(logText(), EndsWith(" INFO  Exit code: " + std::to_string(c.exitCode) + "\r\n"));
        // The log lines went to the window only while it was there.
        EXPECT_FALSE(context.mainWindow);
    }
};

TEST_F(ProgressWindowRunTest, AnInstallShowsItsJobAndClosesWhenItEnds) {
    check({kShopPc, L"/install /model 6 /port USB001", code::kSuccess, L"Installing RX-POS58 on USB001", false});
    EXPECT_NE(printer(L"RX-POS58"), nullptr);
}

TEST_F(ProgressWindowRunTest, AFailedInstallShowsTheReasonInRedAndKeeps1603) {
    check({withBefore(kShopPc, R"(<faults><fail op="AddPrinterW" error="1801"/></faults>)"),
           L"/install /model 6 /port USB001", code::kFailure, L"Installing RX-POS58 on USB001", true});
}

TEST_F(ProgressWindowRunTest, ARemovalShowsItsJob) {
    check({withBefore(kShopPc, R"(<spooler><driver name="RX-POS58" environment="Windows x64"/></spooler>)"),
           L"/remove /model 6", code::kSuccess, L"Removing RX-POS58", false});
    EXPECT_EQ(driversNamed(L"RX-POS58"), 0);
}

TEST_F(ProgressWindowTest, AQuietCommandMakesNoWindow) {
    load(kShopPc);
    EXPECT_EQ(runWithWindow(L"/install /model 6 /port USB001 /quiet"), code::kSuccess);
    EXPECT_EQ(runWithWindow(L"/remove /model 6 /quiet"), code::kSuccess);
    EXPECT_EQ(windowsMade, 0);
    EXPECT_EQ(printer(L"RX-POS58"), nullptr);
    EXPECT_THAT(logText(), EndsWith(" INFO  Exit code: 0\r\n"));
}

}  // namespace
}  // namespace pos::test
