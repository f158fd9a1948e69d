#include "platform/sim/sim_machine.h"

#include "base/text.h"
#include "platform/sim/sim_basic_services.h"
#include "platform/sim/sim_spooler.h"
#include "platform/sim/sim_spooler_ports.h"
#include "platform/sim/sim_service_control.h"
#include "platform/sim/sim_device_setup.h"
#include "platform/sim/sim_pnp_installer.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_device_io.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_bluetooth.h"
#include "platform/sim/sim_sockets.h"
#include "platform/sim/sim_session.h"

namespace pos::sim {

struct SimMachine::Services {
    explicit Services(SimMachine& m)
        : system(m), registry(m), clock(m), resources(m), errors(m), com(m), spooler(m), spoolerPorts(m), serviceControl(m), deviceSetup(m), pnpInstaller(m), fileSystem(m), deviceIo(m), shell(m), bluetooth(m), sockets(m), session(m) {}
    SimSystemInfo system;
    SimRegistry registry;
    SimClock clock;
    SimModuleResources resources;
    SimErrorTexts errors;
    SimComRuntime com;
    SimSpooler spooler;
    SimSpoolerPorts spoolerPorts;
    SimServiceControl serviceControl;
    SimDeviceSetup deviceSetup;
    SimPnpInstaller pnpInstaller;
    SimFileSystem fileSystem;
    SimDeviceIo deviceIo;
    SimShell shell;
    SimBluetooth bluetooth;
    SimSockets sockets;  // real sockets on every build, counted and failed by the machine
    SimSession session;
};

SimMachine::SimMachine()
    : services_(std::make_unique<Services>(*this)),
      platform_(std::make_unique<Platform>(Platform{services_->system, services_->registry,
                                                    services_->resources, services_->clock,
                                                    services_->errors, services_->com,
                                                    services_->spooler,
                                                    services_->spoolerPorts,
                                                    services_->serviceControl,
                                                    services_->deviceSetup,
                                                    services_->pnpInstaller,
                                                    services_->fileSystem,
                                                    services_->deviceIo,
                                                    services_->shell,
                                                    services_->bluetooth,
                                                    services_->sockets,
                                                    services_->session})) {}

SimMachine::~SimMachine() = default;

Platform& SimMachine::platform() noexcept { return *platform_; }

std::wstring SimMachine::normalizeKeyPath(const std::wstring& path) {
    std::wstring p = toLowerAscii(path);
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    while (!p.empty() && p.back() == L'\\') p.pop_back();
    static const std::pair<const wchar_t*, const wchar_t*> kHives[] = {
        {L"hkey_local_machine\\", L"hklm\\"}, {L"hkey_current_user\\", L"hkcu\\"},
        {L"hkey_classes_root\\", L"hkcr\\"}, {L"hkey_users\\", L"hku\\"}};
    for (const auto& [longName, shortName] : kHives) {
        const std::wstring l(longName);
        if (p.compare(0, l.size(), l) == 0) return shortName + p.substr(l.size());
    }
    return p;
}

SimRegKey* SimMachine::findKey(const std::wstring& normalizedPath, int view) {
    SimRegKey* shared = nullptr;
    for (auto& key : registry) {
        if (normalizeKeyPath(key.path) != normalizedPath) continue;
        if (key.view == view) return &key;
        if (key.view == 0) shared = &key;
    }
    return shared;
}

SimRegKey& SimMachine::keyFor(const std::wstring& path, int view) {
    const std::wstring norm = normalizeKeyPath(path);
    for (auto& key : registry)
        if (key.view == view && normalizeKeyPath(key.path) == norm) return key;
    registry.push_back(SimRegKey{path, view, {}, {}});
    return registry.back();
}

void SimMachine::addRegistryKey(const std::wstring& path, int view) {
    std::lock_guard lock(mutex);
    keyFor(path, view);
}

void SimMachine::setRegistryString(const std::wstring& path, int view, const std::wstring& name,
                                   const std::wstring& text) {
    std::lock_guard lock(mutex);
    auto& key = keyFor(path, view);
    const std::wstring lower = toLowerAscii(name);
    key.values[lower] = SimRegValue{RegValueType::String, text, 0};
    key.valueNames[lower] = name;
}

void SimMachine::setRegistryDword(const std::wstring& path, int view, const std::wstring& name,
                                  std::uint32_t number) {
    std::lock_guard lock(mutex);
    auto& key = keyFor(path, view);
    const std::wstring lower = toLowerAscii(name);
    key.values[lower] = SimRegValue{RegValueType::Dword, {}, number};
    key.valueNames[lower] = name;
}

void SimMachine::setResource(int id, const std::wstring& type, std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(mutex);
    for (auto& r : resources)
        if (r.id == id && equalsNoCase(r.type, type)) { r.bytes = std::move(bytes); return; }
    resources.push_back(SimModuleResource{id, type, std::move(bytes)});
}

}  // namespace pos::sim
