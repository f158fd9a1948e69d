// The exit codes of the command line, as deployment tools read them.
#pragma once

namespace pos::cli::exitcode {

inline constexpr int kSuccess = 0;
inline constexpr int kNotElevated = 5;        // ERROR_ACCESS_DENIED (/install, /remove)
// /testprint's codes are the printer's states (5 is paper end there): a test
// print that needs rights it lacks says so with its own number.
inline constexpr int kElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED
inline constexpr int kBadArguments = 87;      // ERROR_INVALID_PARAMETER
inline constexpr int kFailure = 1603;         // ERROR_INSTALL_FAILURE
inline constexpr int kAnotherInstall = 1618;  // ERROR_INSTALL_ALREADY_RUNNING
inline constexpr int kRestartNeeded = 3010;   // ERROR_SUCCESS_REBOOT_REQUIRED

}  // namespace pos::cli::exitcode
