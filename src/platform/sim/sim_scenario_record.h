// What a machine's scenario said about the parts the program only reads:
// the USB tree, the COM ports and network printers, Bluetooth, as the
// elements were loaded, and the file each module resource came from. The
// scenario writer gives them back as they were, so a saved machine loads
// with the same hardware around it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formats/xml/xml_document.h"

namespace pos::sim {

struct SimScenarioRecord {
    std::vector<tk::XmlElement> hardwareSections;                  // in load order
    std::map<std::pair<int, std::wstring>, std::string> resourceFiles;  // (id, type) -> full path
};

}  // namespace pos::sim
