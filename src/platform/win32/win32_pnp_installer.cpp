#include "platform/win32/win32_pnp_installer.h"

#include <string>

#include "base/unique_handle.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

#include <setupapi.h>
#include <newdev.h>

namespace pos::win32 {
namespace {

class Win32DeviceInfoList final : public DeviceInfoList {
public:
    explicit Win32DeviceInfoList(HDEVINFO set) : set_(set) {}

private:
    UniqueDevInfo set_;
};

}  // namespace

Win32Error Win32PnpInstaller::createDeviceInfoList(void* parentWindow, std::unique_ptr<DeviceInfoList>& list) {
    list.reset();
    HDEVINFO set = ::SetupDiCreateDeviceInfoList(nullptr, static_cast<HWND>(parentWindow));
    if (set == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        return e != 0 ? e : err::kInvalidFunction;
    }
    list = std::make_unique<Win32DeviceInfoList>(set);
    return err::kSuccess;
}

DriverUpdateResult Win32PnpInstaller::updateDriverForPlugAndPlayDevices(void* parentWindow,
                                                                        std::wstring_view hardwareId,
                                                                        std::wstring_view infPath,
                                                                        std::uint32_t flags) {
    const std::wstring id(hardwareId), inf(infPath);
    BOOL reboot = FALSE;
    if (::UpdateDriverForPlugAndPlayDevicesW(static_cast<HWND>(parentWindow), id.c_str(), inf.c_str(), flags,
                                             &reboot))
        return DriverUpdateResult{err::kSuccess, reboot != FALSE};
    const DWORD e = ::GetLastError();
    return DriverUpdateResult{e != 0 ? e : err::kInvalidFunction, false};
}

}  // namespace pos::win32
