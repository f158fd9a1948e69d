// One result type for everything above the operating system's calls: a
// value, or the system's error code that prevented it, with the call that
// failed (when the platform layer names it) and, where a person is told,
// the id of the text that tells it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace pos {

// A Win32 error code (socket and setup errors are Win32 codes too; an
// HRESULT is converted where the system call is made).
using Win32Error = std::uint32_t;

template <class T>
struct Result {
    Win32Error error = 0;
    T value{};
    std::wstring_view operation{};  // a literal: the name lives as long as the program
    std::wstring_view textId{};     // a literal: the text the user sees for this failure; empty: none chosen
    std::wstring argument{};        // what fills the text's %s (a switch, a path); empty: nothing

    [[nodiscard]] bool ok() const noexcept { return error == 0; }
    static Result success(T v) { return Result{0, std::move(v), {}, {}, {}}; }
    static Result failure(Win32Error e, std::wstring_view failedCall = {}) {
        return Result{e, T{}, failedCall, {}, {}};
    }
    // A failure the user is told with the given text, naming `argument`.
    static Result refusal(Win32Error e, std::wstring_view text, std::wstring argument = {}) {
        return Result{e, T{}, {}, text, std::move(argument)};
    }
};

// A result that carries no value.
struct Done {};
using Outcome = Result<Done>;

}  // namespace pos
