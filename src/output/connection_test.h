// The network connection test of the add-network-port popup: one TCP
// connection attempt, limited to one second, to the typed address and port.
// Nothing is sent to the printer and nothing is shown: the answer says how
// it went and which sentence the user is told, and the popup tells it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/job_runner.h"
#include "platform/sockets.h"

namespace pos {

// The sentence ids of a test's answer.
namespace connecttext {
inline constexpr std::wstring_view kFailed = L"tip.connectfail";
inline constexpr std::wstring_view kSucceeded = L"tip.connectsuccess";
inline constexpr std::wstring_view kHostNotFound = L"tip.hostnotfound";        // %s: the host name
inline constexpr std::wstring_view kHostLookupTimeout = L"tip.hostlookuptimeout";  // %s: the host name
}  // namespace connecttext

// What a test found: the address it tried and how it went.
struct ConnectionTestAnswer {
    std::wstring address;
    bool connected = false;
    bool nameNotFound = false;  // the address was a name the resolver did not know
    bool nameTimedOut = false;  // the address was a name the resolver did not answer in time

    // The sentence the user is told: a name's own sentence (%s: the
    // address), else the connection's.
    [[nodiscard]] std::wstring_view textId() const noexcept;
};

// The answer's sentence with `text` (id to text): textId()'s text with the
// address for its %s, or, when a name's sentence has no text, the
// connection's.
[[nodiscard]] std::wstring connectionTestSentence(const ConnectionTestAnswer& answer,
                                                  const std::function<std::wstring(std::wstring_view)>& text);

// The port number text as _wtoi reads it (leading blanks, a sign, leading
// digits; 0 when there are none), cut to its low 16 bits.
[[nodiscard]] std::uint16_t portNumberOfText(std::wstring_view text) noexcept;

// The connection itself, on the calling thread: connects to `address` on
// the port of `portText` and closes again.
[[nodiscard]] ConnectionTestAnswer TryNetworkConnection(const std::wstring& address, const std::wstring& portText,
                                                        Sockets& sockets) noexcept;

// Told the answer on the test's job.
using ConnectionTestAnswered = std::function<void(ConnectionTestAnswer)>;

// Runs TryNetworkConnection on a job of `jobs` and hands its answer to
// `answered` on that job's thread. The job holds its inputs and `answered`
// only, never the popup. kNoJob when no thread could start (nothing runs).
JobRunner::JobId StartConnectionTest(JobRunner& jobs, std::wstring address, std::wstring portText, Sockets& sockets,
                                     ConnectionTestAnswered answered);

}  // namespace pos
