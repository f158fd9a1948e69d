// One run's world for the flows that need the wizard's window: the wizard
// fixture of the UI tests (skin, generated package, main window through the
// headless toolkit, scripted popups), opened on a scenario before the flow.
#pragma once

#include <string>

#include "ui/wizard_fixture.h"

namespace pos::sweep {

class WizardWorld final : public test::WizardTest {
public:
    explicit WizardWorld(const std::string& scenario) {
        loadScenario(scenario);
        EXPECT_TRUE(openWizard());
    }
    void TestBody() override {}

    using WizardTest::boxes;
    using WizardTest::boxTexts;
    using WizardTest::comboRows;
    using WizardTest::context;
    using WizardTest::dialogs;
    using WizardTest::machine;
    using WizardTest::text;
    using WizardTest::ui;
    using WizardTest::waitForPortList;
    using WizardTest::window;
};

}  // namespace pos::sweep
