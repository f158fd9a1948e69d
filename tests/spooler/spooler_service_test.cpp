#include <gtest/gtest.h>

#include "platform/sim/sim_service_control.h"
#include "spooler/spooler_service.h"
#include "spooler_test_support.h"

namespace pos {
namespace {

using test::loadMachine;

// The ends of a stop and of a start as the cases write them: 1 stopped by
// this call / running, 0 not stopped by it / still starting, -1 failed.
int code(const Result<bool>& stop) { return !stop.ok() ? -1 : stop.value ? 1 : 0; }
int code(const Result<SpoolerStart>& start) {
    return !start.ok() ? -1 : start.value == SpoolerStart::Running ? 1 : 0;
}

class SpoolerServiceTest : public ::testing::Test {
protected:
    // Loads a fresh set of services (and faults) into the machine.
    void load(const std::string& services, const std::string& faults = "") {
        m.services = sim::SimServicesState{};
        m.faults.clear();
        loadMachine(m, "<machine><clock tick=\"1000\"/><services>" + services + "</services><faults>" + faults +
                           "</faults></machine>");
    }
    sim::SimService& spooler() { return m.services.services.front(); }
    std::uint32_t elapsed() const { return m.clock.tick - 1000; }
    sim::SimMachine m;
};

TEST_F(SpoolerServiceTest, StopsARunningSpoolerThenStartsItAgain) {
    load(R"(<service name="Spooler" stopdelay="3000" startdelay="2500" waithint="2000" checkpointstep="500"/>)");
    Platform& p = m.platform();
    EXPECT_EQ(code(stopSpooler(p.serviceControl, p.clock)), 1);
    EXPECT_EQ(spooler().state, svc::kStopped);
    EXPECT_EQ(elapsed(), 4000u);  // polls every wait hint: 2000, 4000
    EXPECT_EQ(code(startSpooler(p.serviceControl, p.clock)), 1);
    EXPECT_EQ(spooler().state, svc::kRunning);
    // Start polls every wait hint / 10, raised to 1000 ms.
    EXPECT_EQ(elapsed(), 4000u + 3000u);
    EXPECT_EQ(spooler().stopRequests, 1);
    EXPECT_EQ(spooler().startRequests, 1);
}

TEST_F(SpoolerServiceTest, AStoppedSpoolerIsNotStoppedAgainButStarts) {
    load(R"(<service name="Spooler" state="stopped"/>)");
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock)), 0);
    EXPECT_EQ(spooler().stopRequests, 0);
    EXPECT_EQ(code(startSpooler(m.platform().serviceControl, m.platform().clock)), 1);
    // A running spooler is not started again, and the failure says why.
    EXPECT_EQ(startSpooler(m.platform().serviceControl, m.platform().clock).error, svc::kServiceAlreadyRunning);
    EXPECT_EQ(spooler().startRequests, 1);
}

TEST_F(SpoolerServiceTest, AStopThatHangsTimesOutAfterThirtySeconds) {
    load(R"(<service name="Spooler" stophangs="true" waithint="7000"/>)");
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock)), 0);
    EXPECT_EQ(spooler().state, svc::kStopPending);
    EXPECT_EQ(elapsed(), 35000u);  // the first poll past 30 s
}

TEST_F(SpoolerServiceTest, APendingStopIsWaitedForWithTheClampedPause) {
    // Stuck in stop-pending with a wait hint of 50 s: polls every 5 s and
    // gives up after 30 s; no stop request of its own.
    load(R"(<service name="Spooler" state="stoppending" stophangs="true" waithint="50000"/>)");
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock)), 0);
    EXPECT_EQ(elapsed(), 35000u);
    EXPECT_EQ(spooler().stopRequests, 0);
    // A pending stop that ends on its own is not this call's success either.
    load(R"(<service name="Spooler" state="stoppending" stopdelay="1500" waithint="2000"/>)");
    const std::uint32_t before = m.clock.tick;
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock)), 0);
    EXPECT_EQ(spooler().state, svc::kStopped);
    EXPECT_EQ(m.clock.tick - before, 2000u);
}

TEST_F(SpoolerServiceTest, StartWaitsForAPendingStopWhileItsCheckPointMoves) {
    load(R"(<service name="Spooler" state="stoppending" stopdelay="4000" waithint="1000" checkpointstep="800"/>)");
    EXPECT_EQ(code(startSpooler(m.platform().serviceControl, m.platform().clock)), 1);
    // A pending stop whose check point never moves ends the start after one wait hint.
    load(R"(<service name="Spooler" state="stoppending" stophangs="true" waithint="3000"/>)");
    EXPECT_EQ(code(startSpooler(m.platform().serviceControl, m.platform().clock)), -1);
    EXPECT_EQ(spooler().startRequests, 0);
}

TEST_F(SpoolerServiceTest, AStartThatNeverLeavesStartPendingReturnsZero) {
    // Wait hint 0: polls every 1000 ms and gives up at the first poll
    // without check-point progress.
    load(R"(<service name="Spooler" state="stopped" starthangs="true" waithint="0"/>)");
    EXPECT_EQ(code(startSpooler(m.platform().serviceControl, m.platform().clock)), 0);
    EXPECT_EQ(spooler().state, svc::kStartPending);
    EXPECT_EQ(elapsed(), 1000u);
}

TEST_F(SpoolerServiceTest, RefusalsAndMissingRightsGiveTheirResults) {
    struct Case {
        const char* services;
        const char* faults;
        int stop;
        int start;
    };
    const Case cases[] = {
        // No administrator rights: neither manager opens with full access.
        {R"(<service name="Spooler"/>)", "", -1, -1},
        {R"(<service name="Spooler" stoperror="1061"/>)", "", 0, -1},
        {R"(<service name="Spooler" state="stopped" starterror="1058"/>)", "", 0, -1},
        {R"(<service name="Spooler"/>)", R"(<fail op="OpenServiceW" error="1060"/>)", -1, -1},
        {R"(<service name="Spooler"/>)", R"(<fail op="QueryServiceStatusEx" error="6"/>)", 0, -1},
        {R"(<service name="Spooler"/>)", R"(<fail op="QueryServiceStatusEx" error="6" skip="1"/>)", 0, -1},
    };
    bool first = true;
    for (const auto& c : cases) {
        load(c.services, c.faults);
        m.services.admin = !first;
        first = false;
        EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock)), c.stop) << c.services << c.faults;
        EXPECT_EQ(code(startSpooler(m.platform().serviceControl, m.platform().clock)), c.start) << c.services << c.faults;
    }
}

TEST_F(SpoolerServiceTest, DependentsAreStoppedFirst) {
    load(R"(<service name="Spooler"/>
            <service name="Fax" dependson="Spooler" stopdelay="600" waithint="500"/>
            <service name="PrintNotify" dependson="Spooler;RpcSs" state="stopped"/>)");
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock)), 1);
    EXPECT_EQ(m.services.services[1].state, svc::kStopped);
    EXPECT_EQ(m.services.services[2].stopRequests, 0);  // not active
}

TEST_F(SpoolerServiceTest, ADependentThatRefusesStillLeadsToTheStopRequest) {
    load(R"(<service name="Spooler"/><service name="Fax" dependson="Spooler" stoperror="1061"/>)");
    // The request is sent; the spooler refuses while its dependent runs.
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock)), 0);
    EXPECT_EQ(spooler().state, svc::kRunning);

    std::unique_ptr<ServiceManager> manager;
    std::unique_ptr<ServiceHandle> service;
    ASSERT_EQ(m.platform().serviceControl.openManager(svc::kManagerAllAccess, manager), 0u);
    ASSERT_EQ(manager->openService(L"Spooler", svc::kServiceAllAccess, service), 0u);
    EXPECT_FALSE(stopDependentServices(m.platform().clock, *service, *manager));
    EXPECT_EQ(service->control(svc::kControlStop).error, svc::kDependentServicesRunning);
}

TEST_F(SpoolerServiceTest, DependentStopTimesOutAfterThirtySeconds) {
    load(R"(<service name="Spooler"/><service name="Fax" dependson="Spooler" stophangs="true" waithint="4000"/>)");
    std::unique_ptr<ServiceManager> manager;
    std::unique_ptr<ServiceHandle> service;
    ASSERT_EQ(m.platform().serviceControl.openManager(svc::kManagerAllAccess, manager), 0u);
    ASSERT_EQ(manager->openService(L"Spooler", svc::kServiceAllAccess, service), 0u);
    EXPECT_FALSE(stopDependentServices(m.platform().clock, *service, *manager));
    EXPECT_EQ(elapsed(), 32000u);
    // No dependents at all is a success.
    load(R"(<service name="Spooler"/>)");
    ASSERT_EQ(m.platform().serviceControl.openManager(svc::kManagerAllAccess, manager), 0u);
    ASSERT_EQ(manager->openService(L"Spooler", svc::kServiceAllAccess, service), 0u);
    EXPECT_TRUE(stopDependentServices(m.platform().clock, *service, *manager));
}

TEST_F(SpoolerServiceTest, TheStopRecordsWhatMustRunAgain) {
    // The dependents that ran are named for the restart; one that was
    // stopped already is not.
    load(R"(<service name="Spooler"/>
            <service name="PrintNotify" dependson="Spooler" stopdelay="300"/>
            <service name="Fax" dependson="Spooler" state="stopped"/>)");
    SpoolerStop stop;
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock, &stop)), 1);
    EXPECT_TRUE(stop.stopSent);
    EXPECT_EQ(stop.stoppedDependents, std::vector<std::wstring>{L"PrintNotify"});

    // A stop past its 30 s was still sent: the spooler must be started again.
    load(R"(<service name="Spooler" stophangs="true" waithint="7000"/>)");
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock, &stop)), 0);
    EXPECT_TRUE(stop.stopSent);
    // A stop that was refused was not.
    load(R"(<service name="Spooler" stoperror="1061"/>)");
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock, &stop)), 0);
    EXPECT_FALSE(stop.stopSent);
}

TEST_F(SpoolerServiceTest, StartServicesStartsTheStoppedOnesAndNamesTheRefusals) {
    load(R"(<service name="Spooler"/>
            <service name="PrintNotify" dependson="Spooler" state="stopped" startdelay="1500" waithint="1000"/>
            <service name="Fax" dependson="Spooler" state="stopped" starterror="1058"/>
            <service name="Slow" dependson="Spooler" state="stopped" starthangs="true"/>
            <service name="Busy" dependson="Spooler"/>)");
    const auto failed = startServices(m.platform().serviceControl, m.platform().clock,
                                      {L"PrintNotify", L"Fax", L"Slow", L"Busy", L"Gone"});
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0].serviceName, L"Fax");
    EXPECT_EQ(failed[0].error, 1058u);
    EXPECT_EQ(failed[1].serviceName, L"Slow");
    EXPECT_EQ(failed[1].error, err::kWaitTimeout);
    EXPECT_EQ(failed[2].serviceName, L"Gone");
    EXPECT_EQ(failed[2].error, svc::kServiceDoesNotExist);
    EXPECT_EQ(m.services.services[1].state, svc::kRunning);
    EXPECT_EQ(m.services.services[4].startRequests, 0);  // it ran: left alone
}

TEST_F(SpoolerServiceTest, StartingADependentStartsTheSpoolerFirstAsTheManagerDoes) {
    load(R"(<service name="Spooler" state="stopped"/>
            <service name="PrintNotify" dependson="Spooler" state="stopped" startdelay="0"/>)");
    EXPECT_TRUE(startServices(m.platform().serviceControl, m.platform().clock, {L"PrintNotify"}).empty());
    EXPECT_EQ(spooler().startRequests, 1);
    // A spooler that cannot start fails its dependent's start.
    load(R"(<service name="Spooler" state="stopped" starterror="1058"/>
            <service name="PrintNotify" dependson="Spooler" state="stopped"/>)");
    const auto failed = startServices(m.platform().serviceControl, m.platform().clock, {L"PrintNotify"});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].error, svc::kServiceDependencyFail);
}

TEST_F(SpoolerServiceTest, ElapsedTimeSurvivesATickWrap) {
    loadMachine(m, R"(<machine><clock tick="4294960000"/><services>
        <service name="Spooler" stophangs="true" waithint="5000"/></services></machine>)");
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock)), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(m.clock.tick - 4294960000u), 35000u);
}

TEST_F(SpoolerServiceTest, TheStatusWatchReArmsForTheStoppedState) {
    load(R"(<service name="Spooler" stopdelay="1000" waithint="1000"/>)");
    SpoolerStatusWatch watch(m.platform().serviceControl);
    ASSERT_EQ(watch.start(), 0u);
    // Registered for every state: the running state fires at once, and the
    // callback watches for the stopped state from then on.
    EXPECT_EQ(sim::deliverServiceNotifications(m), 1);
    ASSERT_EQ(m.services.notifications.size(), 1u);
    EXPECT_EQ(m.services.notifications[0].mask, svc::kNotifyStopped);
    EXPECT_EQ(sim::deliverServiceNotifications(m), 0);
    EXPECT_EQ(code(stopSpooler(m.platform().serviceControl, m.platform().clock)), 1);
    EXPECT_EQ(sim::deliverServiceNotifications(m), 1);
    EXPECT_EQ(m.services.notifications.size(), 1u);
}

TEST_F(SpoolerServiceTest, AFailedNotificationIsNotReArmed) {
    load(R"(<service name="Spooler"/>)");
    std::unique_ptr<ServiceManager> manager;
    std::unique_ptr<ServiceHandle> service;
    ASSERT_EQ(m.platform().serviceControl.openManager(svc::kManagerConnect, manager), 0u);
    ASSERT_EQ(manager->openService(L"Spooler", svc::kQueryStatus, service), 0u);
    ServiceNotify notify;
    notify.notificationStatus = 1060;
    onSpoolerStatusChange(*service, notify);
    EXPECT_TRUE(m.services.notifications.empty());
    notify.notificationStatus = 0;
    onSpoolerStatusChange(*service, notify);
    EXPECT_EQ(m.services.notifications.size(), 1u);
    service.reset();  // closing the handle ends its registration
    EXPECT_TRUE(m.services.notifications.empty());
}

}  // namespace
}  // namespace pos
