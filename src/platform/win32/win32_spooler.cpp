/*
 * Wraps the Windows print spooler: enumerating printers and drivers, adding and deleting printers,
 * drivers, driver packages and port monitors, and setting the default printer. Enumeration goes
 * through twoCall, which sizes the result buffer with a first call that passes no buffer. The
 * record helpers turn the spooler's raw structures into the platform's types and back. The
 * per-printer calls go through Win32PrinterHandle, which openPrinter creates from an OpenPrinterW
 * handle. Exports that may be absent are looked up in winspool.drv at run time, and each of those
 * calls loads the library for its own length only.
 */
#include "platform/win32/win32_spooler.h"

#include <cwchar>

#include "base/unique_handle.h"
#include "platform/win32/hresult_error.h"
#include "platform/win32/system_library.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_spooler_records.h"

namespace pos::win32 {
namespace {

// The thread's last Win32 error, in the platform's error type.
Win32Error lastError() { return static_cast<Win32Error>(::GetLastError()); }

// An environment to pass: null lets the spooler use the caller's own.
const wchar_t* environmentOrNull(const std::wstring& environment) { return orNull(environment); }

// The two-call form: ask for the byte count with no buffer, allocate
// exactly that, call again. `call` is call(buffer, size, &needed, &count)
// and returns the call's BOOL. A zero byte count is an empty answer.
template <class Call>
Result<std::vector<BYTE>> twoCall(Call call, DWORD& count) {
    DWORD needed = 0;
    count = 0;
    // Success with no buffer means there is nothing to return, so count is left at 0.
    // ERROR_INSUFFICIENT_BUFFER is the expected failure, and any other failure is returned.
    if (call(nullptr, 0, &needed, &count)) return Result<std::vector<BYTE>>::success({});
    const Win32Error first = lastError();
    if (first != ERROR_INSUFFICIENT_BUFFER) return Result<std::vector<BYTE>>::failure(first);
    if (needed == 0) return Result<std::vector<BYTE>>::success({});
    std::vector<BYTE> buffer(needed);
    count = 0;
    // The second call gets exactly the size the first one asked for; count is cleared again on
    // failure so that the caller never reads a partial count.
    if (!call(buffer.data(), needed, &needed, &count)) {
        count = 0;
        return Result<std::vector<BYTE>>::failure(lastError());
    }
    return Result<std::vector<BYTE>>::success(std::move(buffer));
}

class Win32PrinterHandle final : public PrinterHandle {
public:
    explicit Win32PrinterHandle(HANDLE h) : printer_(h) {}

    Result<PrinterInfo2> getInfo2() override {
        DWORD needed = 0;
        // The sizing call must fail with ERROR_INSUFFICIENT_BUFFER. If it succeeds instead, or
        // fails with no last error set, the result is ERROR_INVALID_DATA rather than a success
        // code.
        if (::GetPrinterW(printer_.get(), 2, nullptr, 0, &needed) || ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return Result<PrinterInfo2>::failure(::GetLastError() ? lastError() : ERROR_INVALID_DATA);
        std::vector<BYTE> buffer(needed);
        if (!::GetPrinterW(printer_.get(), 2, buffer.data(), needed, &needed))
            return Result<PrinterInfo2>::failure(lastError());
        // The buffer holds the PRINTER_INFO_2W record at its start, followed by the strings it
        // points to, so it is converted while the buffer is still alive.
        return Result<PrinterInfo2>::success(fromPrinterInfo2(*reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())));
    }

    Win32Error setInfo2(const PrinterInfo2& info) override {
        std::vector<std::uint8_t> devMode, securityDescriptor;
        // devMode and securityDescriptor are declared here and passed to toPrinterInfo2, so they
        // live through the SetPrinterW call that uses the record.
        PRINTER_INFO_2W record = toPrinterInfo2(info, devMode, securityDescriptor);
        // Command 0 makes SetPrinterW apply the level 2 record rather than carry out a command
        // such as pause or purge.
        if (!::SetPrinterW(printer_.get(), 2, reinterpret_cast<BYTE*>(&record), 0)) return lastError();
        return ERROR_SUCCESS;
    }

    Win32Error deletePrinter() override {
        if (!::DeletePrinter(printer_.get())) return lastError();
        return ERROR_SUCCESS;
    }

private:
    // Owns the handle opened by openPrinter.
    UniquePrinter printer_;
};

}  // namespace

Result<std::vector<PrinterInfo2>> Win32Spooler::enumPrinters(std::uint32_t flags) {
    using R = Result<std::vector<PrinterInfo2>>;
    DWORD count = 0;
    auto buffer = twoCall(
        [flags](BYTE* b, DWORD size, DWORD* needed, DWORD* returned) {
            return ::EnumPrintersW(flags, nullptr, 2, b, size, needed, returned);
        },
        count);
    // An empty buffer, from a successful first call or a byte count of 0, yields an empty list.
    if (!buffer.ok()) return R::failure(buffer.error);
    std::vector<PrinterInfo2> out;
    if (buffer.value.empty()) return R::success(std::move(out));
    // EnumPrintersW places the count records first as an array, with their strings after them in
    // the same buffer, so records[i] indexes that array directly.
    const auto* records = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.value.data());
    out.reserve(count);
    for (DWORD i = 0; i < count; ++i) out.push_back(fromPrinterInfo2(records[i]));
    return R::success(std::move(out));
}

Result<std::vector<DriverInfo8>> Win32Spooler::enumPrinterDrivers(std::wstring_view environment, std::uint32_t level) {
    using R = Result<std::vector<DriverInfo8>>;
    // Only levels 1, 6 and 8 are accepted, since they are the only levels for which the record
    // size below is known.
    if (level != 1 && level != 6 && level != 8) return R::failure(ERROR_INVALID_LEVEL);
    const std::wstring env(environment);
    DWORD count = 0;
    auto buffer = twoCall(
        [&](BYTE* b, DWORD size, DWORD* needed, DWORD* returned) {
            return ::EnumPrinterDriversW(nullptr, const_cast<wchar_t*>(environmentOrNull(env)), level, b, size,
                                         needed, returned);
        },
        count);
    if (!buffer.ok()) return R::failure(buffer.error);
    std::vector<DriverInfo8> out;
    if (buffer.value.empty()) return R::success(std::move(out));
    // Records form an array whose element size depends on the level; for example, at level 6
    // record i starts at i * sizeof(DRIVER_INFO_6W). fromDriverInfo receives the level so that it
    // reads the matching layout.
    const size_t stride = level == 1 ? sizeof(DRIVER_INFO_1W) : level == 6 ? sizeof(DRIVER_INFO_6W) : sizeof(DRIVER_INFO_8W);
    out.reserve(count);
    for (DWORD i = 0; i < count; ++i) out.push_back(fromDriverInfo(buffer.value.data() + i * stride, level));
    return R::success(std::move(out));
}

Result<std::wstring> Win32Spooler::printerDriverDirectory(std::wstring_view environment) {
    using R = Result<std::wstring>;
    const std::wstring env(environment);
    DWORD needed = 0;
    ::GetPrinterDriverDirectoryW(nullptr, const_cast<wchar_t*>(environmentOrNull(env)), 1, nullptr, 0, &needed);
    if (needed == 0) return R::failure(::GetLastError() ? lastError() : ERROR_INVALID_DATA);
    // One character more than asked for keeps the text terminated.
    std::vector<wchar_t> buffer(needed / sizeof(wchar_t) + 1, L'\0');
    if (!::GetPrinterDriverDirectoryW(nullptr, const_cast<wchar_t*>(environmentOrNull(env)), 1,
                                      reinterpret_cast<BYTE*>(buffer.data()), needed, &needed))
        return R::failure(lastError());
    return R::success(std::wstring(buffer.data()));
}

Win32Error Win32Spooler::addPrinterDriver(const DriverInfo6& driver, std::uint32_t flags) {
    // The multi-strings are built before the record, which points into them, and they stay alive
    // until AddPrinterDriverExW returns.
    std::vector<wchar_t> dependent = toMultiString(driver.dependentFiles);
    std::vector<wchar_t> previous = toMultiString(driver.previousNames);
    DRIVER_INFO_6W record{};
    record.cVersion = driver.version;
    record.pName = const_cast<wchar_t*>(orNull(driver.name));
    record.pEnvironment = const_cast<wchar_t*>(orNull(driver.environment));
    record.pDriverPath = const_cast<wchar_t*>(orNull(driver.driverPath));
    record.pDataFile = const_cast<wchar_t*>(orNull(driver.dataFile));
    record.pConfigFile = const_cast<wchar_t*>(orNull(driver.configFile));
    record.pHelpFile = const_cast<wchar_t*>(orNull(driver.helpFile));
    record.pDependentFiles = driver.dependentFiles.empty() ? nullptr : dependent.data();
    // nullMonitorName tells a null monitor apart from an empty name, which orNull would also turn
    // into null.
    record.pMonitorName = driver.nullMonitorName ? nullptr : const_cast<wchar_t*>(driver.monitorName.c_str());
    record.pDefaultDataType = const_cast<wchar_t*>(orNull(driver.defaultDataType));
    record.pszzPreviousNames = driver.previousNames.empty() ? nullptr : previous.data();
    // The 64-bit date is split into FILETIME halves: 0x0000000100000002 gives dwLowDateTime 2 and
    // dwHighDateTime 1.
    record.ftDriverDate.dwLowDateTime = static_cast<DWORD>(driver.driverDate);
    record.ftDriverDate.dwHighDateTime = static_cast<DWORD>(driver.driverDate >> 32);
    record.dwlDriverVersion = driver.driverVersion;
    record.pszMfgName = const_cast<wchar_t*>(orNull(driver.mfgName));
    record.pszOEMUrl = const_cast<wchar_t*>(orNull(driver.oemUrl));
    record.pszHardwareID = const_cast<wchar_t*>(orNull(driver.hardwareId));
    record.pszProvider = const_cast<wchar_t*>(orNull(driver.provider));
    if (!::AddPrinterDriverExW(nullptr, 6, reinterpret_cast<BYTE*>(&record), flags)) return lastError();
    return ERROR_SUCCESS;
}

Win32Error Win32Spooler::addPrinter(const PrinterInfo2& printer) {
    std::vector<std::uint8_t> devMode, securityDescriptor;
    PRINTER_INFO_2W record = toPrinterInfo2(printer, devMode, securityDescriptor);
    // AddPrinterW returns a handle to the new printer on success. It is held in UniquePrinter only
    // long enough to test it, since only the error is returned.
    UniquePrinter created(::AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&record)));
    if (!created) return lastError();
    return ERROR_SUCCESS;
}

Win32Error Win32Spooler::setDefaultPrinter(std::wstring_view printerName) {
    // SetDefaultPrinterW is looked up in winspool.drv at run time, and the library is held only
    // for the length of this call.
    UniqueModule winspool(loadSystemLibrary(L"winspool.drv"));
    if (!winspool) return lastError();
    using SetDefault = BOOL(WINAPI*)(LPCWSTR);
    // "SetDefaultPrinter function" documents the export by its name; an
    // ordinal is the library's internal numbering and may move.
    const auto setDefault = procAddress<SetDefault>(winspool.get(), "SetDefaultPrinterW");
    if (!setDefault) return ERROR_PROC_NOT_FOUND;
    const std::wstring name(printerName);
    // The view is copied into a std::wstring because the export needs a terminated string.
    if (!setDefault(name.c_str())) return lastError();
    return ERROR_SUCCESS;
}

Win32Error Win32Spooler::openPrinter(std::wstring_view printerName, std::uint32_t access,
                                     std::unique_ptr<PrinterHandle>& printer) {
    printer.reset();
    std::wstring name(printerName);
    // No data type or device mode is given; only the access mask is requested.
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE h = nullptr;
    // OpenPrinterW takes a writable string, hence the mutable copy of the name. On failure
    // `printer` stays empty, because it was reset above.
    if (!::OpenPrinterW(name.data(), &h, &defaults)) return lastError();
    printer = std::make_unique<Win32PrinterHandle>(h);
    return ERROR_SUCCESS;
}

Win32Error Win32Spooler::deletePrinterConnection(std::wstring_view printerName) {
    // "DeletePrinterConnection function": removes the connection only. The
    // shared queue it points to stays on its server.
    std::wstring name(printerName);
    // The name is copied because DeletePrinterConnectionW takes a writable, terminated string.
    if (!::DeletePrinterConnectionW(name.data())) return lastError();
    return ERROR_SUCCESS;
}

Win32Error Win32Spooler::deletePrinterDriver(std::wstring_view environment, std::wstring_view driverName) {
    const std::wstring env(environment);
    std::wstring name(driverName);
    // An empty environment becomes null here, as in every other call that takes one.
    if (!::DeletePrinterDriverW(nullptr, const_cast<wchar_t*>(environmentOrNull(env)), name.data()))
        return lastError();
    return ERROR_SUCCESS;
}

Win32Error Win32Spooler::deletePrinterDriverPackage(std::wstring_view infPath, std::wstring_view environment) {
    UniqueModule winspool(loadSystemLibrary(L"winspool.drv"));
    // A failed load is reported as ERROR_PROC_NOT_FOUND, the same as a missing export, so the
    // caller sees a single code for an unavailable function.
    if (!winspool) return ERROR_PROC_NOT_FOUND;
    using DeletePackage = HRESULT(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR);
    const auto deletePackage = procAddress<DeletePackage>(winspool.get(), "DeletePrinterDriverPackageW");
    if (!deletePackage) return ERROR_PROC_NOT_FOUND;
    const std::wstring inf(infPath);
    const std::wstring env(environment);
    ::SetLastError(ERROR_SUCCESS);
    const HRESULT result = deletePackage(nullptr, inf.c_str(), environmentOrNull(env));
    if (result == S_OK) return ERROR_SUCCESS;
    // A last error set by the call is preferred; otherwise win32ErrorOfHresult converts the
    // HRESULT, with the raw HRESULT as its fallback.
    const Win32Error error = lastError();
    if (error != ERROR_SUCCESS) return error;
    // No last error: the HRESULT itself says what failed.
    return win32ErrorOfHresult(result, static_cast<Win32Error>(result));
}

Win32Error Win32Spooler::installDriverFromPackage(std::wstring_view infPath, std::wstring_view driverName,
                                                  std::wstring_view environment) {
    UniqueModule winspool(loadSystemLibrary(L"winspool.drv"));
    if (!winspool) return ERROR_PROC_NOT_FOUND;
    using InstallFromPackage = HRESULT(WINAPI*)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, DWORD);
    const auto install = procAddress<InstallFromPackage>(winspool.get(), "InstallPrinterDriverFromPackageW");
    if (!install) return ERROR_PROC_NOT_FOUND;
    const std::wstring inf(infPath), name(driverName), env(environment);
    ::SetLastError(ERROR_SUCCESS);
    // "InstallPrinterDriverFromPackage function": pszInfPath is a path in
    // the driver store, or NULL for a driver in an INF that ships with
    // Windows; %windir%\inf\ntprint.inf by its path is neither.
    const HRESULT result = install(nullptr, orNull(inf), name.c_str(), environmentOrNull(env), 0);
    if (result == S_OK) return ERROR_SUCCESS;
    // The order differs from deletePrinterDriverPackage: a Win32 code carried inside the HRESULT
    // comes first, then any last error, and the raw HRESULT only when neither is present.
    if (const Win32Error wrapped = win32ErrorOfHresult(result, ERROR_SUCCESS)) return wrapped;
    const Win32Error error = lastError();
    return error != ERROR_SUCCESS ? error : static_cast<Win32Error>(result);
}

Win32Error Win32Spooler::addMonitor(const MonitorInfo2& monitor) {
    // The strings are copied because MONITOR_INFO_2W holds writable pointers; only an empty
    // environment is passed as null.
    std::wstring name = monitor.name, environment = monitor.environment, dll = monitor.dllName;
    MONITOR_INFO_2W record{name.data(), environment.empty() ? nullptr : environment.data(), dll.data()};
    if (!::AddMonitorW(nullptr, 2, reinterpret_cast<BYTE*>(&record))) return lastError();
    return ERROR_SUCCESS;
}

Win32Error Win32Spooler::deleteMonitor(std::wstring_view environment, std::wstring_view monitorName) {
    const std::wstring env(environment);
    std::wstring name(monitorName);
    // The monitor name is copied into a mutable, terminated string for DeleteMonitorW.
    if (!::DeleteMonitorW(nullptr, const_cast<wchar_t*>(environmentOrNull(env)), name.data())) return lastError();
    return ERROR_SUCCESS;
}

}  // namespace pos::win32
