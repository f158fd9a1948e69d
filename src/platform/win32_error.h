// Win32 error codes. The numbers are Windows' own on every build, so a
// failure shows the same system text on a real and on a simulated machine.
#pragma once

#include <cstdint>
#include <utility>

namespace pos {

using Win32Error = std::uint32_t;

namespace err {
inline constexpr Win32Error kSuccess = 0;
inline constexpr Win32Error kInvalidFunction = 1;
inline constexpr Win32Error kFileNotFound = 2;
inline constexpr Win32Error kPathNotFound = 3;
inline constexpr Win32Error kAccessDenied = 5;
inline constexpr Win32Error kInvalidHandle = 6;
inline constexpr Win32Error kNotEnoughMemory = 8;
inline constexpr Win32Error kInvalidData = 13;
inline constexpr Win32Error kNotSupported = 50;
inline constexpr Win32Error kInvalidParameter = 87;
inline constexpr Win32Error kInsufficientBuffer = 122;
inline constexpr Win32Error kProcNotFound = 127;
inline constexpr Win32Error kAlreadyExists = 183;
inline constexpr Win32Error kMoreData = 234;
inline constexpr Win32Error kNoMoreItems = 259;
inline constexpr Win32Error kResourceTypeNotFound = 1813;
inline constexpr Win32Error kResourceNameNotFound = 1814;
}  // namespace err

// A value or the Win32 error that prevented it.
template <class T>
struct Result {
    Win32Error error = err::kSuccess;
    T value{};

    [[nodiscard]] bool ok() const noexcept { return error == err::kSuccess; }
    static Result success(T v) { return Result{err::kSuccess, std::move(v)}; }
    static Result failure(Win32Error e) { return Result{e, T{}}; }
};

}  // namespace pos
