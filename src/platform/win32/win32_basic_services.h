// The basic Windows services: system information, registry, clock, module
// resources, error texts and COM.
#pragma once

#include "platform/platform.h"

namespace pos::win32 {

class Win32SystemInfo final : public SystemInfo {
public:
    std::uint16_t nativeProcessorArchitecture() noexcept override;
    std::uint16_t processorArchitecture() noexcept override;
    std::optional<bool> isWow64Process() noexcept override;
    std::optional<OsVersion> version() noexcept override;
    std::uint16_t userDefaultUiLanguage() noexcept override;
    std::optional<bool> protectedPrintEnabled() noexcept override;
    void debugOutput(std::wstring_view text) noexcept override;
};

class Win32Registry final : public Registry {
public:
    Win32Error openKey(RegistryHive hive, std::wstring_view path, std::uint32_t access,
                       std::unique_ptr<RegistryKey>& key) override;
    Win32Error writeString(RegistryHive hive, std::wstring_view path, std::uint32_t view, std::wstring_view name,
                           std::wstring_view text) override;
    Win32Error deleteValue(RegistryHive hive, std::wstring_view path, std::uint32_t view,
                           std::wstring_view name) override;
};

class Win32Clock final : public Clock {
public:
    std::uint32_t tickCount() noexcept override;
    void sleep(std::uint32_t milliseconds) noexcept override;
    LocalTime localTime() noexcept override;
};

class Win32ModuleResources final : public ModuleResources {
public:
    Result<std::span<const std::uint8_t>> load(int id, std::wstring_view type) override;
    std::wstring programFolder() override;
};

class Win32ErrorTexts final : public ErrorTexts {
public:
    std::wstring message(Win32Error code, std::uint16_t languageId) override;
};

class Win32ComRuntime final : public ComRuntime {
public:
    bool coInitialize() noexcept override;
    void oleInitialize() noexcept override;
    void oleUninitialize() noexcept override;
    void coUninitialize() noexcept override;
};

}  // namespace pos::win32
