// The delivery gate between a worker and a window that may go: a close
// between a worker's look and its delivery stops the delivery, a close
// during a delivery waits for that delivery only, and the window's own
// thread can close the gate while a worker posts to it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "base/delivery_gate.h"
#include "base/job_runner.h"
#include "toolkit/headless/headless_window.h"
#include "toolkit/window/gated_window.h"
#include "toolkit/window/system_messages.h"

namespace pos {
namespace {

constexpr std::uint32_t kFound = tk::wm::kUser + 3;

// A window that counts the kFound messages it hears, behind a gate of its own.
struct GatedCounter {
    int heard = 0;
    tk::HeadlessWindow window{[this](std::uint32_t message, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (message == kFound) ++heard;
        return 0;
    }};
    std::shared_ptr<DeliveryGate> gate = DeliveryGate::make();
    tk::GatedWindow target{gate, window.handle()};
};

TEST(DeliveryGate, ACloseBetweenTheWorkersLookAndItsPostStopsThePost) {
    GatedCounter w;
    int& heard = w.heard;
    tk::HeadlessWindow& window = w.window;
    const std::shared_ptr<DeliveryGate>& gate = w.gate;
    const tk::GatedWindow& target = w.target;
    std::promise<void> looked, closed;
    std::future<void> closedSeen = closed.get_future();
    bool posted = true;
    {
        JobRunner jobs;
        (void)jobs.start([&](const StopToken& stop) {
            const bool stillWanted = !stop.stopRequested();  // the worker's look
            looked.set_value();
            closedSeen.wait();
            posted = stillWanted && target.post(kFound);
        });
        looked.get_future().wait();
        gate->close();  // the window starts to go
        closed.set_value();
    }
    window.pumpPending();
    EXPECT_FALSE(posted);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(gate->isOpen());
}

TEST(DeliveryGate, ACloseDuringADeliveryWaitsForThatDeliveryOnly) {
    const auto gate = DeliveryGate::make();
    std::promise<void> inside, finishDelivery, finishJob;
    std::shared_future<void> deliveryMayEnd = finishDelivery.get_future().share();
    std::shared_future<void> jobMayEnd = finishJob.get_future().share();
    std::atomic<bool> delivered{false};
    JobRunner jobs;
    const auto job = jobs.start([&](const StopToken&) {
        (void)gate->deliver([&] {
            inside.set_value();
            deliveryMayEnd.wait();
            delivered = true;
        });
        jobMayEnd.wait();  // the worker goes on with other work
    });
    ASSERT_NE(job, JobRunner::kNoJob);
    inside.get_future().wait();
    auto closing = std::async(std::launch::async, [&] { gate->close(); });
    EXPECT_EQ(closing.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    finishDelivery.set_value();
    closing.get();
    // The close returned after the delivery, while the job still runs.
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(jobs.running(job));
    EXPECT_FALSE(gate->deliver([] { ADD_FAILURE() << "delivered through a closed gate"; }));
    finishJob.set_value();
    jobs.join(job);
}

// The window's own thread closes the gate while a worker posts to it as
// fast as it can: neither waits for the other, and every post that got
// through is one the window hears, none after the close.
TEST(DeliveryGate, TheWindowsThreadClosesWhileAWorkerPostsWithoutDeadlock) {
    GatedCounter w;
    int& heard = w.heard;
    tk::HeadlessWindow& window = w.window;
    const std::shared_ptr<DeliveryGate>& gate = w.gate;
    const tk::GatedWindow& target = w.target;
    std::atomic<int> posted{0};
    std::atomic<bool> refused{false};
    JobRunner jobs;
    const auto job = jobs.start([&](const StopToken&) {
        // Bounded, so that a pump that drains as fast as it is fed still
        // comes back to close the gate.
        for (int i = 0; i < 20000 && !refused; ++i) {
            if (target.post(kFound)) ++posted;
            else refused = true;
        }
    });
    ASSERT_TRUE(window.pumpUntil([&] { return heard > 0; }));
    gate->close();
    jobs.join(job);
    window.pumpPending();
    EXPECT_EQ(heard, posted.load());
}

TEST(DeliveryGate, AGatedWindowWithoutAGatePostsNothing) {
    int heard = 0;
    tk::HeadlessWindow window([&](std::uint32_t, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        ++heard;
        return 0;
    });
    EXPECT_FALSE(tk::GatedWindow(nullptr, window.handle()).post(kFound));
    window.pumpPending();
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace pos
