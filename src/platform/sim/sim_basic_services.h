// The simulated machine's basic services: system information, registry,
// clock, module resources, error texts and COM. Each reads and changes the
// SimMachine it was built on.
#pragma once

#include "platform/platform.h"

namespace pos::sim {

class SimMachine;

// Each service here holds only a reference to the machine it was built on and owns nothing, so the
// machine must outlive it. Answers from SystemInfo that can be unknown come back as optionals.
class SimSystemInfo final : public SystemInfo {
public:
    explicit SimSystemInfo(SimMachine& m) : m_(m) {}
    std::uint16_t nativeProcessorArchitecture() noexcept override;
    std::uint16_t processorArchitecture() noexcept override;
    std::optional<bool> isWow64Process() noexcept override;
    std::optional<OsVersion> version() noexcept override;
    std::uint16_t userDefaultUiLanguage() noexcept override;
    std::optional<bool> protectedPrintEnabled() noexcept override;
    void debugOutput(std::wstring_view text) noexcept override;

private:
    SimMachine& m_;
};

// Writes and deletes name a value by hive, path, view and name. The scenario writer puts a key's
// view in the file only when it is not 0.
class SimRegistry final : public Registry {
public:
    explicit SimRegistry(SimMachine& m) : m_(m) {}
    Win32Error openKey(RegistryHive hive, std::wstring_view path, std::uint32_t access,
                       std::unique_ptr<RegistryKey>& key) override;
    Win32Error writeString(RegistryHive hive, std::wstring_view path, std::uint32_t view, std::wstring_view name,
                           std::wstring_view text) override;
    Win32Error deleteValue(RegistryHive hive, std::wstring_view path, std::uint32_t view,
                           std::wstring_view name) override;

private:
    SimMachine& m_;
};

// The machine keeps a tick count that other simulated calls also move on, such as a Bluetooth
// inquiry. The scenario writer saves that tick together with the local time.
class SimClock final : public Clock {
public:
    explicit SimClock(SimMachine& m) : m_(m) {}
    std::uint32_t tickCount() noexcept override;
    void sleep(std::uint32_t milliseconds) noexcept override;
    LocalTime localTime() noexcept override;

private:
    SimMachine& m_;
};

// Resources are looked up by id and type together, the same pair the scenario writer uses to find
// a resource's file.
class SimModuleResources final : public ModuleResources {
public:
    explicit SimModuleResources(SimMachine& m) : m_(m) {}
    Result<std::span<const std::uint8_t>> load(int id, std::wstring_view type) override;
    std::wstring programFolder() override;

private:
    SimMachine& m_;
};

class SimErrorTexts final : public ErrorTexts {
public:
    explicit SimErrorTexts(SimMachine& m) : m_(m) {}
    std::wstring message(Win32Error code, std::uint16_t languageId) override;

private:
    SimMachine& m_;
};

// Of the four calls, only coInitialize returns a result.
class SimComRuntime final : public ComRuntime {
public:
    explicit SimComRuntime(SimMachine& m) : m_(m) {}
    bool coInitialize() noexcept override;
    void oleInitialize() noexcept override;
    void oleUninitialize() noexcept override;
    void coUninitialize() noexcept override;

private:
    SimMachine& m_;
};

}  // namespace pos::sim
