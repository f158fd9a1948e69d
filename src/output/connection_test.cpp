/*
 * Runs the network port test and turns its outcome into a sentence. TryNetworkConnection parses
 * the port text, makes one connection attempt with a one-second limit and records whether name
 * lookup failed. connectionTestSentence picks a name-lookup sentence filled with the address, or
 * else the connect sentence. StartConnectionTest runs the attempt on a job and hands the answer to
 * the callback.
 */
#include "output/connection_test.h"

#include <climits>

#include "base/text.h"
#include "base/trace.h"
#include "output/tcp_connection.h"

namespace pos {
namespace {

constexpr std::uint32_t kTestTimeoutMs = 1000;

// Blanks are space and the codes tab through CR (0x9–0xD).
bool isBlank(wchar_t c) noexcept { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

}  // namespace

std::wstring_view ConnectionTestAnswer::textId() const noexcept {
    if (nameNotFound) return connecttext::kHostNotFound;
    if (nameTimedOut) return connecttext::kHostLookupTimeout;
    return connected ? connecttext::kSucceeded : connecttext::kFailed;
}

std::wstring connectionTestSentence(const ConnectionTestAnswer& answer,
                                    const std::function<std::wstring(std::wstring_view)>& text) {
    std::wstring sentence;
    // A name failure tries its own format first; if that text is empty, the connection sentence
    // below is used.
    if (answer.nameNotFound || answer.nameTimedOut) {
        const std::wstring format = text(answer.textId());
        if (!format.empty()) sentence = fillFormat(format, answer.address);
    }
    if (sentence.empty()) sentence = text(answer.connected ? connecttext::kSucceeded : connecttext::kFailed);
    return sentence;
}

std::uint16_t portNumberOfText(std::wstring_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    // Saturates as _wtoi does on overflow.
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        // Stops once past INT_MAX + 1, so value cannot overflow; further digits could not lower
        // the result. For example "99999999999" saturates to INT_MAX, whose low 16 bits give
        // 65535.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    int number = 0;
    if (negative)
        number = value > static_cast<long long>(INT_MAX) + 1 ? INT_MIN : static_cast<int>(-value);
    else
        number = value > INT_MAX ? INT_MAX : static_cast<int>(value);
    // For example "70000" gives 70000 & 0xFFFF = 4464, and "-1" gives 65535.
    return static_cast<std::uint16_t>(static_cast<unsigned>(number) & 0xFFFFu);
}

ConnectionTestAnswer TryNetworkConnection(const std::wstring& address, const std::wstring& portText,
                                          Sockets& sockets) noexcept {
    ConnectionTestAnswer answer;
    // Copying the address can throw; since the function is noexcept, a failed copy leaves address
    // empty instead of terminating.
    try {
        answer.address = address;
    } catch (...) {
    }
    ConnectFailure failure = ConnectFailure::None;
    TcpConnection connection =
        ConnectWithTimeout(sockets, address, portNumberOfText(portText), kTestTimeoutMs, &failure);
    answer.connected = static_cast<bool>(connection);
    answer.nameNotFound = failure == ConnectFailure::NameNotFound;
    answer.nameTimedOut = failure == ConnectFailure::NameTimedOut;
    if (answer.connected) {
        // The send side is shut down before closing. A failure is only traced, and the answer
        // stays connected.
        if (const SocketError e = sockets.shutdownSend(connection.socket()); e != 0)
            trace(L"connection test: shutdown failed: " + decimal(e));
        connection.close();
    }
    return answer;
}

JobRunner::JobId StartConnectionTest(JobRunner& jobs, std::wstring address, std::wstring portText, Sockets& sockets,
                                     ConnectionTestAnswered answered) {
    // Inputs are moved into the job. sockets is captured by reference, so it must outlive the job.
    // The stop token is ignored, so a started test runs to its end.
    return jobs.start([address = std::move(address), portText = std::move(portText), &sockets,
                       answered = std::move(answered)](const StopToken&) {
        ConnectionTestAnswer answer = TryNetworkConnection(address, portText, sockets);
        if (answered) answered(std::move(answer));
    });
}

}  // namespace pos
