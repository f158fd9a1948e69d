// Owners of the Windows handles the platform layer opens.
#pragma once

#include "base/unique_handle.h"
#include "platform/win32/windows_api.h"

#include <setupapi.h>
#include <winspool.h>

namespace pos::win32 {

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null, so that is the empty value for
// kernel handles opened this way.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) noexcept { ::CloseHandle(h); }
};
// Handles whose failure value is null rather than INVALID_HANDLE_VALUE.
struct KernelNullHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle h) noexcept { ::CloseHandle(h); }
};
// RegCloseKey, not CloseHandle, releases a registry key.
struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle h) noexcept { ::RegCloseKey(h); }
};
// FindFirstFileW fails with INVALID_HANDLE_VALUE, and its handles are closed only through
// FindClose, not CloseHandle.
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) noexcept { ::FindClose(h); }
};
// FreeLibrary drops one module reference, so this fits modules loaded with LoadLibrary;
// GetModuleHandleW adds none, so its result, as in ntdll(), is not one to own here.
struct ModuleTraits {
    using Handle = HMODULE;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle h) noexcept { ::FreeLibrary(h); }
};

// Printer handles are released by ClosePrinter, never CloseHandle.
struct PrinterHandleTraits {
    using Handle = HANDLE;
    static Handle invalid() noexcept { return nullptr; }
    static void close(Handle h) noexcept { ::ClosePrinter(h); }
};
// SetupDiGetClassDevs fails with INVALID_HANDLE_VALUE, and a device information list is released
// with SetupDiDestroyDeviceInfoList.
struct DevInfoTraits {
    using Handle = HDEVINFO;
    static Handle invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) noexcept { ::SetupDiDestroyDeviceInfoList(h); }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueEventHandle = UniqueHandle<KernelNullHandleTraits>;
using UniqueRegKey = UniqueHandle<RegistryKeyTraits>;
using UniqueFindHandle = UniqueHandle<FindHandleTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniquePrinter = UniqueHandle<PrinterHandleTraits>;
using UniqueDevInfo = UniqueHandle<DevInfoTraits>;

}  // namespace pos::win32
