// State of the simulated machine's Session service: the named locks held
// (by any process of the machine), whether the program runs elevated, the
// common application-data folder and what the program wrote to its console.
#pragma once

#include <map>
#include <set>
#include <string>

namespace pos::sim {

// The console keys that end a console's processes unless they hold them,
// and the console's close and the session's logoff and shutdown, which end
// them once their handler returns.
enum class ConsoleEvent { CtrlC, CtrlBreak, Close, Logoff, Shutdown };

struct SimSessionState {
    // Lower-case names of the mutexes held by any process of the machine:
    // "global\\..." in the machine-wide namespace, which any user may take,
    // "private:<namespace>\\..." in a private namespace bounded by the
    // Administrators group, which only an administrator's process may enter.
    std::set<std::wstring> heldLocks;
    bool elevated = true;
    std::wstring programData = L"C:\\ProgramData";
    bool hasConsole = true;
    std::wstring console;
    bool consoleBreaksHeld = false;   // the program holds Ctrl+C and Ctrl+Break
    bool endedByConsoleKey = false;   // a key or end event not held ended the process
    int sessionEndHolds = 0;          // jobs that must not be cut, running now
    bool endWaitedForJob = false;     // an end event's handler waited for the job's end
    // The reasons windows gave for refusing the session's end, by window.
    std::map<const void*, std::wstring> shutdownBlockReasons;
};

}  // namespace pos::sim
