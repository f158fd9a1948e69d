// Starts like the installer (the DLL search restricted first, the toolkit's
// process set-up) and then reaches every DLL the installer loads at run
// time through the real platform layer: the spooler (delay-loaded and
// looked up by name), the device installer, Bluetooth. The results do not
// matter; only which files get loaded.
//
// With the argument "bare" it instead loads one DLL by bare name, the way
// the search must not be done: the check that a planted copy is noticed at
// all.
#include <cwchar>

#include "platform/win32/system_library.h"
#include "platform/win32/win32_platform.h"
#include "toolkit/win32/win32_native_window.h"

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wcscmp(argv[1], L"bare") == 0) return ::LoadLibraryW(L"gdiplus.dll") ? 0 : 1;
    pos::win32::restrictDllSearch();
    pos::tk::win32::ensureProcessSetup();
    pos::win32::Win32Platform real;
    pos::Platform& p = real.platform();
    (void)p.spooler.enumPrinters(2);
    (void)p.spooler.deletePrinterDriverPackage(L"C:\\no\\such.inf", L"");
    (void)p.pnpInstaller.updateDriverForPlugAndPlayDevices(nullptr, L"USBPRINT\\NO-SUCH-DEVICE", L"C:\\no\\such.inf", 0);
    (void)p.bluetooth.findFirstRadio();
    return 0;
}
