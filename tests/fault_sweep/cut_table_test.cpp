// The cut table over the flows that change the machine: the command line's
// /install with and without /removeold and /remove, the wizard's install
// with the old drivers removed, and the install that takes the
// plug-and-play path. Each is cut at every platform call and run again.
#include <gtest/gtest.h>

#include "cut_table.h"
#include "spooler/inventory.h"
#include "support/install_steps_support.h"

namespace pos::sweep {
namespace {

using namespace ::pos::test;

// Rows that fail only for behaviours still to be mended. Each names the
// behaviour; once it is mended its rows pass and the table says to take the
// entry off this list.
const std::vector<KnownCutFailure>& knownFailures() {
    static const std::vector<KnownCutFailure> known = {};
    return known;
}

// The wizard's install job as the install button starts it: the removal
// lists chosen from the spooler's lists, then the job on this thread.
int runWizardJob(InstallWorld& w, bool removeOld) {
    w.context.settings.modelId = w.context.settings.listModelId = 6;
    w.context.settings.printerName = L"RX-POS58";
    w.context.settings.driverName = L"RX-POS58";
    w.context.settings.portName = L"USB001";
    w.context.settings.setDefault = true;
    w.context.settings.deleteOldDriver = removeOld;
    // The settings page has the spooler running before the button is there.
    w.context.ensureSpoolerRunning();
    takeInventory(w);
    selectOldDriversForRemoval(w.context);
    w.result = runInstallJob(w.context).result;
    w.finished = true;
    if (!w.result.printerCreated) return 1603;
    return w.result.restartNeeded ? 3010 : 0;
}

void runTable(const CutFlow& flow) {
    const CutTableSummary s = runCutTable(flow, knownFailures());
    EXPECT_GT(s.calls, 10u) << "the clean run made hardly any calls";
    std::printf("[ cut table ] %s: %zu calls, %zu rows, %zu known failures\n", flow.name.c_str(), s.calls, s.rows,
                s.knownFailures);
}

TEST(CutTable, CommandLineInstall) {
    runTable({"/install", "cut-fresh-x64.xml", false, true, L"USB001",
              [](InstallWorld& w) { return runCommandLine(w, L"/install /model 6 /port USB001 /default /quiet"); }});
}

TEST(CutTable, CommandLineInstallRemovingOldDrivers) {
    runTable({"/install /removeold", "cut-old-install-x64.xml", false, true, L"USB001", [](InstallWorld& w) {
                  return runCommandLine(w, L"/install /model 6 /port USB001 /removeold /quiet");
              }});
}

TEST(CutTable, CommandLineRemove) {
    runTable({"/remove", "cut-old-install-x64.xml", false, false, L"USB001",
              [](InstallWorld& w) { return runCommandLine(w, L"/remove /model 6 /quiet"); }});
}

TEST(CutTable, WizardInstallRemovingOldDrivers) {
    runTable({"wizard install, old drivers removed", "cut-old-install-x64.xml", false, true, L"USB001",
              [](InstallWorld& w) { return runWizardJob(w, true); }});
}

TEST(CutTable, InstallThroughPlugAndPlay) {
    // The spooler refuses the staged driver: the job takes the device
    // installer and the console tool. The wizard's "remove old drivers" is
    // ticked, as it starts: a run again removes what the cut run made.
    runTable({"install through plug and play", "install-driver-refused.xml", true, true, L"USB001",
              [](InstallWorld& w) {
                  w.refusedDriver = true;
                  return runWizardJob(w, true);
              }});
}

}  // namespace
}  // namespace pos::sweep
