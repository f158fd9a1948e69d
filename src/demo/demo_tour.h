// The tour: the demo drives its own windows through a technician's day and
// saves a PNG of a window after each step. A ticker on the UI thread runs
// the steps from whichever message loop is running, so a step may open a
// modal popup (its click returns when the popup closes) while the next
// steps go on inside the popup's loop. A step that does not come up in time
// ends the program with its name and a non-zero code.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/window/window_handle.h"

namespace pos::demo {

struct TourStep {
    std::string name;                        // the picture's name; what a failure names
    std::function<bool()> act;               // what the technician does; false when it could not be done
    std::function<bool()> ready;             // the screen the step leads to has come up
    std::function<tk::WindowHandle()> shot;  // the window to picture; none for a step without picture
};

// One run of the wizard: what changes on the machine before it starts, and
// the steps in it. The last step of a run closes the main window.
struct TourRun {
    std::function<void()> before;
    std::vector<TourStep> steps;
};

class Tour {
public:
    Tour(std::wstring folder, std::vector<TourRun> runs);

    // Before each run of the wizard's entry function.
    void beginRun();
    // After a run: true when another run follows. A run that ended before
    // its last step fails the tour.
    [[nodiscard]] bool wantsAnotherRun();

private:
    void tick();
    void shoot(const TourStep& step);
    [[noreturn]] void fail(const std::string& step, const std::wstring& why);

    enum class Phase { Act, Wait, Settle };
    std::wstring folder_;
    std::vector<TourRun> runs_;
    std::size_t run_ = 0;
    std::size_t step_ = 0;
    Phase phase_ = Phase::Act;
    bool ticking_ = false;
    bool started_ = false;
    std::uintptr_t ticker_ = 0;
    std::chrono::steady_clock::time_point due_;
};

}  // namespace pos::demo
