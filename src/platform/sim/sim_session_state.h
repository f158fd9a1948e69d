// State of the simulated machine's Session service: the named locks held
// (by any process of the machine), whether the program runs elevated, the
// common application-data folder and what the program wrote to its console.
#pragma once

#include <set>
#include <string>

namespace pos::sim {

struct SimSessionState {
    std::set<std::wstring> heldLocks;  // lower-case names
    bool elevated = true;
    std::wstring programData = L"C:\\ProgramData";
    bool hasConsole = true;
    std::wstring console;
};

}  // namespace pos::sim
