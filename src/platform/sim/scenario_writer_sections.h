// The scenario writer's sections for the parts of the machine the program
// changes: the spooler and its ports, the services, the plug-and-play
// devices, the files and the outside programs' rules. The machine's lock is
// held.
#pragma once

namespace pos::sim {

class SimMachine;
class ScenarioXmlOut;

void writeSpoolerSection(ScenarioXmlOut& out, SimMachine& m);
void writeSpoolerPortsSection(ScenarioXmlOut& out, SimMachine& m);
void writeServicesSection(ScenarioXmlOut& out, SimMachine& m);
void writePnpSection(ScenarioXmlOut& out, SimMachine& m);
void writeFilesSection(ScenarioXmlOut& out, SimMachine& m);
void writeProgramsSection(ScenarioXmlOut& out, SimMachine& m);

}  // namespace pos::sim
