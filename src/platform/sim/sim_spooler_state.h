// State of the simulated machine's print spooler, filled by the scenario's
// <spooler> section: printers, drivers per environment with their INF paths,
// monitors, the default printer, the driver directory of each environment
// with the files in it, and the driver packages in the driver store.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spooler.h"

namespace pos::sim {

// One processor environment and its driver directory. The file names are
// the files present in that directory (lower case): a driver added with
// APD_COPY_ALL_FILES needs all of its files there.
struct SimDriverEnvironment {
    std::wstring name;       // "Windows x64"
    std::wstring directory;  // "C:\Windows\system32\spool\DRIVERS\x64", no trailing backslash
    std::set<std::wstring> files;
};

// Whether a printer name is a connection ("\\server\queue"). A local
// printer's name holds no backslash.
bool isConnectionName(std::wstring_view printerName);

struct SimSpoolerState {
    // Without administrator rights every call that changes the spooler, and
    // opening a printer for administration, is denied (5).
    bool admin = true;
    // Whether winspool.drv exports DeletePrinterDriverPackageW (Wine does not).
    bool packageFunction = true;
    // The system's own "Generic / Text Only" driver in its ntprint.inf, as
    // the driver-store install finds it: there, missing from this system's
    // store, or refused by the system.
    enum class InboxDriver { Present, Missing, Refused };
    InboxDriver inboxDriver = InboxDriver::Present;
    // Whether winspool.drv exports SetDefaultPrinterW.
    bool defaultExport = true;
    std::vector<SimDriverEnvironment> environments = {
        {L"Windows NT x86", L"C:\\Windows\\system32\\spool\\DRIVERS\\W32X86", {}},
        {L"Windows x64", L"C:\\Windows\\system32\\spool\\DRIVERS\\x64", {}},
        {L"Windows IA64", L"C:\\Windows\\system32\\spool\\DRIVERS\\IA64", {}},
        {L"Windows ARM64", L"C:\\Windows\\system32\\spool\\DRIVERS\\ARM64", {}},
    };
    std::vector<DriverInfo8> drivers;     // in enumeration order; environment always set
    // In enumeration order. A printer whose name starts with two
    // backslashes is this user's connection to another machine's shared
    // queue ("\\server\queue"): EnumPrintersW lists it under
    // PRINTER_ENUM_CONNECTIONS, not PRINTER_ENUM_LOCAL.
    std::vector<PrinterInfo2> printers;
    // The connections whose queue on its server was deleted through them:
    // DeletePrinter on an open connection deletes the printer object it
    // names, the server's queue, where this account administers it. The
    // connection itself stays until DeletePrinterConnectionW.
    std::vector<std::wstring> deletedServerQueues;
    std::vector<MonitorInfo2> monitors;
    std::vector<std::wstring> packages;   // INF paths of the packages in the driver store
    std::wstring defaultPrinter;
};

// Whether the queue a connection points to was deleted on its server.
bool serverQueueDeleted(const SimSpoolerState& spooler, std::wstring_view connection);

}  // namespace pos::sim
