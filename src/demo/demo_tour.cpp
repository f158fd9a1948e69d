#include "demo/demo_tour.h"

#include <cstdio>
#include <cstdlib>

#include "base/text.h"
#include "toolkit/win32/automation/win32_automation.h"

namespace pos::demo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTickMs = 100;
// How long a step may take to come up (Wine starts slowly on a cold prefix),
// and how long its screen is left to paint and settle before the picture.
constexpr auto kStepLimit = std::chrono::seconds(30);
constexpr auto kSettle = std::chrono::milliseconds(700);

}  // namespace

Tour::Tour(std::wstring folder, std::vector<TourRun> runs) : folder_(std::move(folder)), runs_(std::move(runs)) {}

void Tour::beginRun() {
    if (started_) ++run_;
    started_ = true;
    step_ = 0;
    phase_ = Phase::Act;
    if (run_ < runs_.size() && runs_[run_].before) runs_[run_].before();
    if (!ticker_) ticker_ = tk::win32::startThreadTicker(kTickMs, [this] { tick(); });
    if (!ticker_) fail("start", L"no timer for the tour");
}

bool Tour::wantsAnotherRun() {
    if (run_ >= runs_.size()) return false;
    const auto& steps = runs_[run_].steps;
    // The run's last step closes the main window; closing earlier is a fault.
    if (step_ + 1 < steps.size()) fail(steps[step_].name, L"the wizard ended before this step");
    if (run_ + 1 < runs_.size()) return true;
    tk::win32::stopThreadTicker(ticker_);
    ticker_ = 0;
    std::fprintf(stderr, "tour: done, pictures in %s\n", wideToUtf8(folder_).c_str());
    return false;
}

void Tour::tick() {
    // Only an action runs other ticks inside it (in a popup's loop).
    if (ticking_ || run_ >= runs_.size()) return;
    auto& steps = runs_[run_].steps;
    if (step_ >= steps.size()) return;
    const TourStep& step = steps[step_];
    const auto now = Clock::now();
    switch (phase_) {
        case Phase::Act:
            phase_ = Phase::Wait;
            due_ = now + kStepLimit;
            std::fprintf(stderr, "tour: %s\n", step.name.c_str());
            if (step.act && !step.act()) fail(step.name, L"the action could not be done");
            return;
        case Phase::Wait:
            ticking_ = true;
            if (!step.ready || step.ready()) {
                phase_ = Phase::Settle;
                due_ = now + kSettle;
            } else if (now > due_) {
                fail(step.name, L"its screen did not come up");
            }
            ticking_ = false;
            return;
        case Phase::Settle:
            if (now < due_) return;
            ticking_ = true;
            shoot(step);
            ++step_;
            phase_ = Phase::Act;
            ticking_ = false;
            return;
    }
}

void Tour::shoot(const TourStep& step) {
    if (!step.shot) return;
    const tk::WindowHandle window = step.shot();
    if (!window) fail(step.name, L"its window is not there to picture");
    std::wstring error;
    const std::wstring path = folder_ + L"\\" + utf8ToWide(step.name) + L".png";
    if (!tk::win32::saveWindowPng(window, path, error)) fail(step.name, error);
}

void Tour::fail(const std::string& step, const std::wstring& why) {
    std::fprintf(stderr, "tour: step \"%s\" not reached: %s\n", step.c_str(), wideToUtf8(why).c_str());
    // What the screen showed instead, for whoever looks into it.
    int n = 0;
    std::wstring ignored;
    for (const tk::WindowHandle window : tk::win32::visibleProgramWindows())
        (void)tk::win32::saveWindowPng(window, folder_ + L"\\failed-" + utf8ToWide(step) + L"-" + decimal(++n) + L".png",
                                       ignored);
    std::fflush(nullptr);
    // Windows, popups and workers are in the middle of their work: the
    // process ends here, as a crash would not report the step.
    std::_Exit(3);
}

}  // namespace pos::demo
