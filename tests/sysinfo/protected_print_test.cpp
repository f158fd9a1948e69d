// Whether protected print mode is on, from the policy value, the build and
// the system's own answer, as the simulated machine gives them.
#include <gtest/gtest.h>

#include "platform/sim/sim_machine.h"
#include "sysinfo/protected_print.h"

namespace pos {
namespace {

constexpr wchar_t kVersionKey[] = L"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr wchar_t kPolicyKey[] = L"HKLM\\SOFTWARE\\Policies\\Microsoft\\Windows NT\\Printers\\WPP";
constexpr wchar_t kPolicyValue[] = L"WindowsProtectedPrintGroupPolicyState";

enum class Policy { Missing, Off, On, Other, Text, Unreadable };
using Answer = sim::SimProtectedPrint;

struct ModeCase {
    Policy policy;
    const wchar_t* build;
    Answer answer;
    bool on;
};

void setPolicy(sim::SimMachine& m, Policy policy) {
    switch (policy) {
        case Policy::Missing: m.addRegistryKey(kPolicyKey, 0); break;
        case Policy::Off: m.setRegistryDword(kPolicyKey, 0, kPolicyValue, 0); break;
        case Policy::On: m.setRegistryDword(kPolicyKey, 0, kPolicyValue, 1); break;
        case Policy::Other: m.setRegistryDword(kPolicyKey, 0, kPolicyValue, 2); break;
        case Policy::Text: m.setRegistryString(kPolicyKey, 0, kPolicyValue, L"1"); break;
        case Policy::Unreadable:
            m.setRegistryDword(kPolicyKey, 0, kPolicyValue, 1);
            m.faults.add({L"RegQueryValueExW", std::wstring(kPolicyKey) + L"\\" + kPolicyValue, 5});
            break;
    }
}

TEST(ProtectedPrintModeTest, PolicyValueBuildAndSystemAnswerDecide) {
    const ModeCase cases[] = {
        // The policy value turns it on on any build, whatever the system says.
        {Policy::On, L"19045", Answer::Missing, true},
        {Policy::On, L"26100", Answer::Off, true},
        {Policy::On, L"7601", Answer::Unreadable, true},
        // Not set, off, another number, a text or an unreadable value: the
        // system decides from build 26100 on, and nothing decides before.
        {Policy::Missing, L"26100", Answer::On, true},
        {Policy::Off, L"26200", Answer::On, true},
        {Policy::Other, L"26100", Answer::Off, false},
        {Policy::Text, L"26100", Answer::Missing, false},
        {Policy::Unreadable, L"26100", Answer::Unreadable, false},
        {Policy::Unreadable, L"26100", Answer::On, true},
        {Policy::Missing, L"26099", Answer::On, false},
        {Policy::Missing, L"22631", Answer::On, false},
        {Policy::Missing, L"26100", Answer::Off, false},
        {Policy::Missing, L"26100", Answer::Missing, false},
        {Policy::Off, L"19045", Answer::Missing, false},
    };
    for (const auto& c : cases) {
        sim::SimMachine m;
        m.setRegistryString(kVersionKey, 64, L"CurrentBuildNumber", c.build);
        setPolicy(m, c.policy);
        m.os.protectedPrint = c.answer;
        EXPECT_EQ(IsProtectedPrintModeOn(m.platform().registry, m.platform().system), c.on)
            << "policy " << static_cast<int>(c.policy) << ", build " << c.build << ", answer "
            << static_cast<int>(c.answer);
    }
}

TEST(ProtectedPrintModeTest, NoPolicyKeyAndNoVersionKeyIsOff) {
    sim::SimMachine m;
    m.os.protectedPrint = Answer::On;  // never asked: no build to go by
    EXPECT_FALSE(IsProtectedPrintModeOn(m.platform().registry, m.platform().system));
}

}  // namespace
}  // namespace pos
