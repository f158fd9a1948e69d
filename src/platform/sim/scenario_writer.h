// Writing a machine out as a scenario file (scenario_file.h) that loads
// into a machine in the same state: the system, the clock, the registry,
// the spooler with its ports, the services, the files, the plug-and-play
// devices, the outside programs' rules and the failures still to come, all
// from the machine as it is now. The parts the program only reads (the USB
// tree, the COM ports and network printers, Bluetooth, the module
// resources) are written as the scenario gave them: a USB device plugged in
// or a Bluetooth device paired while the program ran is not carried.
//
// What the machine recorded of the program's calls (the programs it started,
// the requests a service got, the ports configured) is history, not state,
// and is left out; so are the locks the program held, which its end frees.
// Written, loaded and written again, the text is the same.
#pragma once

#include <string>

namespace pos::sim {

class SimMachine;

[[nodiscard]] std::string writeScenario(SimMachine& machine);

}  // namespace pos::sim
