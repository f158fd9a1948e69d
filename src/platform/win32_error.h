// Every error number the program knows, in one place: Win32 error codes,
// the spooler's, the service manager's, the setup API's and Winsock's (which
// are Win32 codes too). The numbers are Windows' own on every build, so a
// failure shows the same system text on a real and on a simulated machine.
// No number has two names with different meanings; an HRESULT or a socket
// library's own number becomes one of these in the platform layer that
// called the system, never above it.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "base/result.h"

namespace pos {


namespace err {
inline constexpr Win32Error kSuccess = 0;
inline constexpr Win32Error kInvalidFunction = 1;
inline constexpr Win32Error kFileNotFound = 2;
inline constexpr Win32Error kPathNotFound = 3;
inline constexpr Win32Error kAccessDenied = 5;
inline constexpr Win32Error kInvalidHandle = 6;
inline constexpr Win32Error kNotEnoughMemory = 8;
inline constexpr Win32Error kInvalidData = 13;
inline constexpr Win32Error kNoMoreFiles = 18;
inline constexpr Win32Error kCrcError = 23;           // ERROR_CRC: an archive entry's check failed
inline constexpr Win32Error kGenFailure = 31;         // ERROR_GEN_FAILURE
inline constexpr Win32Error kSharingViolation = 32;
inline constexpr Win32Error kNotSupported = 50;
inline constexpr Win32Error kFileExists = 80;  // ERROR_FILE_EXISTS: CREATE_NEW on a name in use
inline constexpr Win32Error kInvalidParameter = 87;
inline constexpr Win32Error kInsufficientBuffer = 122;
inline constexpr Win32Error kInvalidName = 123;  // ERROR_INVALID_NAME
inline constexpr Win32Error kInvalidLevel = 124;
inline constexpr Win32Error kModuleNotFound = 126;
inline constexpr Win32Error kProcNotFound = 127;
inline constexpr Win32Error kDirNotEmpty = 145;
inline constexpr Win32Error kBadPathName = 161;
inline constexpr Win32Error kAlreadyExists = 183;
inline constexpr Win32Error kFileTooLarge = 223;
inline constexpr Win32Error kMoreData = 234;
inline constexpr Win32Error kWaitTimeout = 258;  // WAIT_TIMEOUT
inline constexpr Win32Error kNoMoreItems = 259;
inline constexpr Win32Error kDirectoryName = 267;  // ERROR_DIRECTORY: not a folder
// ERROR_STOPPED_ON_SYMLINK: a link where the call must not follow one.
inline constexpr Win32Error kStoppedOnLink = 681;
inline constexpr Win32Error kNotFound = 1168;
inline constexpr Win32Error kCancelled = 1223;  // the user cancelled the system's dialog
inline constexpr Win32Error kAccessDisabledByPolicy = 1260;  // ERROR_ACCESS_DISABLED_BY_POLICY
inline constexpr Win32Error kInvalidWindowHandle = 1400;
inline constexpr Win32Error kResourceTypeNotFound = 1813;
inline constexpr Win32Error kResourceNameNotFound = 1814;
// ERROR_INSTALL_ALREADY_RUNNING: the named lock is held by another process or
// object. Its own number: 183 (kAlreadyExists) means a file or folder.
inline constexpr Win32Error kLockHeld = 1618;
// The setup API's own codes (APPLICATION_ERROR_MASK | ERROR_SEVERITY_ERROR).
inline constexpr Win32Error kNoDriverSelected = 0xE0000203;
inline constexpr Win32Error kNoSuchDevInst = 0xE000020B;
// ERROR_IN_WOW64: a 32-bit process on a 64-bit system may not do this.
inline constexpr Win32Error kInWow64 = 0xE0000235;
}  // namespace err

// Errors of the print spooler.
namespace spool {
inline constexpr Win32Error kRpcServerUnavailable = 1722;
inline constexpr Win32Error kUnknownPort = 1796;
inline constexpr Win32Error kUnknownPrinterDriver = 1797;
inline constexpr Win32Error kUnknownPrintProcessor = 1798;
inline constexpr Win32Error kInvalidPrinterName = 1801;
inline constexpr Win32Error kPrinterAlreadyExists = 1802;
inline constexpr Win32Error kInvalidEnvironment = 1805;
inline constexpr Win32Error kUnknownPrintMonitor = 3000;
inline constexpr Win32Error kPrinterDriverInUse = 3001;
inline constexpr Win32Error kPrintMonitorAlreadyInstalled = 3006;
inline constexpr Win32Error kPrinterDriverWarned = 3013;   // on the system's list: install only when confirmed
inline constexpr Win32Error kPrinterDriverBlocked = 3014;  // on the system's block list
inline constexpr Win32Error kPrinterDriverPackageInUse = 3015;
}  // namespace spool

// Errors of the service control manager.
namespace svc {
inline constexpr Win32Error kDependentServicesRunning = 1051;
inline constexpr Win32Error kInvalidServiceControl = 1052;
inline constexpr Win32Error kServiceRequestTimeout = 1053;
inline constexpr Win32Error kServiceDatabaseLocked = 1055;
inline constexpr Win32Error kServiceAlreadyRunning = 1056;
inline constexpr Win32Error kServiceDependencyFail = 1068;
inline constexpr Win32Error kServiceDisabled = 1058;
inline constexpr Win32Error kServiceDoesNotExist = 1060;
inline constexpr Win32Error kServiceCannotAcceptControl = 1061;
inline constexpr Win32Error kServiceNotActive = 1062;
}  // namespace svc

// A socket call's error: Winsock's number (WSAGetLastError), which is a
// Win32 code; the host's sockets give the same numbers.
using SocketError = Win32Error;
namespace wsa {
inline constexpr SocketError kAccessDenied = 10013;  // also: an address this program may not use
inline constexpr SocketError kInvalidArgument = 10022;
inline constexpr SocketError kWouldBlock = 10035;
inline constexpr SocketError kNotSocket = 10038;
inline constexpr SocketError kConnectionReset = 10054;
inline constexpr SocketError kNotConnected = 10057;
inline constexpr SocketError kShutdown = 10058;
inline constexpr SocketError kTimedOut = 10060;
inline constexpr SocketError kConnectionRefused = 10061;
inline constexpr SocketError kHostNotFound = 11001;
}  // namespace wsa

}  // namespace pos
