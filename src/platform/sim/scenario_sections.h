// Readers of the sections of a scenario file, one per part of the machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xml/xml_document.h"

namespace pos::sim {

class SimMachine;

struct ScenarioContext {
    SimMachine& machine;
    std::string baseFolder;
    std::wstring error;

    bool fail(const std::wstring& what) {
        error = what;
        return false;
    }
    // Attribute helpers that record a clear error on a bad value.
    std::optional<std::int64_t> integer(const tk::XmlElement& e, std::wstring_view name, std::int64_t fallback);
    std::optional<bool> flag(const tk::XmlElement& e, std::wstring_view name, bool fallback);
};

bool readOsSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readClockSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readRegistrySection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readResourceSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readFaultsSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readSpoolerSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readSpoolerportsSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readServicesSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readDevicesSection(ScenarioContext& ctx, const tk::XmlElement& e);
// A <printer>, <device> or <hub> element of the devices section put on a
// free port of a hub; usbPath gets its USB device interface path.
bool plugUsbDevice(ScenarioContext& ctx, const std::wstring& hubName, int port, const tk::XmlElement& e,
                   std::wstring& usbPath);
bool readPnpSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readFilesSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readPortsSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readProgramsSection(ScenarioContext& ctx, const tk::XmlElement& e);
bool readBluetoothSection(ScenarioContext& ctx, const tk::XmlElement& e);

// Bytes written as pairs of hex digits ("hex" attributes); nothing when the
// text is not that.
std::optional<std::vector<std::uint8_t>> parseHexBytes(std::wstring_view text);

// Reads a whole file; nothing when it can't be read.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace pos::sim
