// The record a worker passes by address with the text-carrying window
// messages. It lives on the sender's stack for the synchronous send.
#pragma once

#include <cstdint>
#include <string>

namespace pos {

struct UiTextMessage {
    std::wstring text;
    std::uint8_t red = 0;         // show in red
    std::uint8_t clear = 0;       // empty the log instead of appending
    std::uint8_t enableNext = 1;  // 1 in every record sent; enables the next button of 760
};

}  // namespace pos
