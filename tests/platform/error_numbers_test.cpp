// The program's error numbers: each has one name and one meaning, so a log
// line's code always tells what failed. A number added to the header goes
// into this table as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

#include "platform/win32_error.h"

namespace pos {
namespace {

// Pairs each constant with its spelled-out name, so a clash found at run time is reported by both
// names rather than by two bare numbers.
struct Named {
    std::string_view name;
    Win32Error value;
};

// Every error constant, grouped by namespace: err, spool, svc and wsa. Only numbers listed here
// take part in the uniqueness checks below. Because the array is constexpr, each value must be a
// compile-time constant.
constexpr std::array kEveryNumber = {
    Named{"err::kSuccess", err::kSuccess},
    Named{"err::kInvalidFunction", err::kInvalidFunction},
    Named{"err::kFileNotFound", err::kFileNotFound},
    Named{"err::kPathNotFound", err::kPathNotFound},
    Named{"err::kAccessDenied", err::kAccessDenied},
    Named{"err::kInvalidHandle", err::kInvalidHandle},
    Named{"err::kNotEnoughMemory", err::kNotEnoughMemory},
    Named{"err::kInvalidData", err::kInvalidData},
    Named{"err::kNoMoreFiles", err::kNoMoreFiles},
    Named{"err::kCrcError", err::kCrcError},
    Named{"err::kGenFailure", err::kGenFailure},
    Named{"err::kSharingViolation", err::kSharingViolation},
    Named{"err::kNotSupported", err::kNotSupported},
    Named{"err::kInvalidParameter", err::kInvalidParameter},
    Named{"err::kInsufficientBuffer", err::kInsufficientBuffer},
    Named{"err::kInvalidLevel", err::kInvalidLevel},
    Named{"err::kModuleNotFound", err::kModuleNotFound},
    Named{"err::kProcNotFound", err::kProcNotFound},
    Named{"err::kDirNotEmpty", err::kDirNotEmpty},
    Named{"err::kBadPathName", err::kBadPathName},
    Named{"err::kAlreadyExists", err::kAlreadyExists},
    Named{"err::kFileTooLarge", err::kFileTooLarge},
    Named{"err::kMoreData", err::kMoreData},
    Named{"err::kWaitTimeout", err::kWaitTimeout},
    Named{"err::kNoMoreItems", err::kNoMoreItems},
    Named{"err::kDirectoryName", err::kDirectoryName},
    Named{"err::kStoppedOnLink", err::kStoppedOnLink},
    Named{"err::kNotFound", err::kNotFound},
    Named{"err::kCancelled", err::kCancelled},
    Named{"err::kResourceTypeNotFound", err::kResourceTypeNotFound},
    Named{"err::kResourceNameNotFound", err::kResourceNameNotFound},
    Named{"err::kLockHeld", err::kLockHeld},
    Named{"err::kNoDriverSelected", err::kNoDriverSelected},
    Named{"err::kNoSuchDevInst", err::kNoSuchDevInst},
    Named{"spool::kRpcServerUnavailable", spool::kRpcServerUnavailable},
    Named{"spool::kUnknownPort", spool::kUnknownPort},
    Named{"spool::kUnknownPrinterDriver", spool::kUnknownPrinterDriver},
    Named{"spool::kUnknownPrintProcessor", spool::kUnknownPrintProcessor},
    Named{"spool::kInvalidPrinterName", spool::kInvalidPrinterName},
    Named{"spool::kPrinterAlreadyExists", spool::kPrinterAlreadyExists},
    Named{"spool::kInvalidEnvironment", spool::kInvalidEnvironment},
    Named{"spool::kUnknownPrintMonitor", spool::kUnknownPrintMonitor},
    Named{"spool::kPrinterDriverInUse", spool::kPrinterDriverInUse},
    Named{"spool::kPrintMonitorAlreadyInstalled", spool::kPrintMonitorAlreadyInstalled},
    Named{"spool::kPrinterDriverWarned", spool::kPrinterDriverWarned},
    Named{"spool::kPrinterDriverBlocked", spool::kPrinterDriverBlocked},
    Named{"spool::kPrinterDriverPackageInUse", spool::kPrinterDriverPackageInUse},
    Named{"svc::kDependentServicesRunning", svc::kDependentServicesRunning},
    Named{"svc::kInvalidServiceControl", svc::kInvalidServiceControl},
    Named{"svc::kServiceRequestTimeout", svc::kServiceRequestTimeout},
    Named{"svc::kServiceDatabaseLocked", svc::kServiceDatabaseLocked},
    Named{"svc::kServiceAlreadyRunning", svc::kServiceAlreadyRunning},
    Named{"svc::kServiceDisabled", svc::kServiceDisabled},
    Named{"svc::kServiceDoesNotExist", svc::kServiceDoesNotExist},
    Named{"svc::kServiceCannotAcceptControl", svc::kServiceCannotAcceptControl},
    Named{"svc::kServiceNotActive", svc::kServiceNotActive},
    Named{"wsa::kAccessDenied", wsa::kAccessDenied},
    Named{"wsa::kInvalidArgument", wsa::kInvalidArgument},
    Named{"wsa::kWouldBlock", wsa::kWouldBlock},
    Named{"wsa::kNotSocket", wsa::kNotSocket},
    Named{"wsa::kConnectionReset", wsa::kConnectionReset},
    Named{"wsa::kNotConnected", wsa::kNotConnected},
    Named{"wsa::kShutdown", wsa::kShutdown},
    Named{"wsa::kTimedOut", wsa::kTimedOut},
    Named{"wsa::kConnectionRefused", wsa::kConnectionRefused},
    Named{"wsa::kHostNotFound", wsa::kHostNotFound},
};

// Compares each pair once, with j always after i, so n entries take n(n-1)/2 comparisons. It
// returns false at the first equal pair.
constexpr bool everyNumberHasOneName() {
    for (std::size_t i = 0; i < kEveryNumber.size(); ++i)
        for (std::size_t j = i + 1; j < kEveryNumber.size(); ++j)
            if (kEveryNumber[i].value == kEveryNumber[j].value) return false;
    return true;
}
// Evaluated at compile time, so two names sharing a number stop the build before any test runs.
static_assert(everyNumberHasOneName(), "an error number has two names");

// Every pair is checked with EXPECT_NE rather than stopping at the first clash, so each clash is
// listed with both of its names.
TEST(ErrorNumbersTest, NoNumberHasTwoMeanings) {
    for (std::size_t i = 0; i < kEveryNumber.size(); ++i)
        for (std::size_t j = i + 1; j < kEveryNumber.size(); ++j)
            EXPECT_NE(kEveryNumber[i].value, kEveryNumber[j].value)
                << kEveryNumber[i].name << " and " << kEveryNumber[j].name;
    // The lock held by another install is not "already exists" (a file).
    EXPECT_EQ(err::kLockHeld, 1618u);
    // Socket numbers are Win32 codes: the system's text names them.
    static_assert(std::is_same_v<SocketError, Win32Error>);
}

}  // namespace
}  // namespace pos
