#include "output/test_documents.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "output/receipt_lines.h"

namespace pos {
namespace {

constexpr std::uint8_t kInitialise[] = {0x1B, 0x40};     // ESC @
constexpr std::uint8_t kTitleOn[] = {0x1D, 0x21, 0x11,   // GS ! double width and height
                                     0x1B, 0x61, 0x01};  // ESC a centre
constexpr std::uint8_t kTitleOff[] = {0x1B, 0x61, 0x00,  // ESC a left
                                      0x1D, 0x21, 0x00}; // GS ! normal size
constexpr std::uint8_t kFeed[] = {0x1B, 0x4A, 0x78};     // ESC J: feed 120 units
constexpr std::uint8_t kPartialCut[] = {0x1D, 0x56, 0x01};  // GS V
constexpr std::uint8_t kPosSelfTest[] = {0x1F, 0x11, 0x04};

void append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

template <std::size_t N>
void append(std::vector<std::uint8_t>& out, const std::uint8_t (&bytes)[N]) {
    out.insert(out.end(), bytes, bytes + N);
}

// "Print time:2026-03-07 09:05:03\r\n\r\n" (the year unpadded), behind the
// prefix of the receipt's language.
void appendTimeLine(std::vector<std::uint8_t>& out, std::string_view prefix, const LocalTime& t) {
    char line[256];
    const int n = std::snprintf(line, sizeof line, "%hu-%02hu-%02hu %02hu:%02hu:%02hu\r\n\r\n", t.year, t.month,
                                t.day, t.hour, t.minute, t.second);
    append(out, prefix);
    if (n > 0) append(out, std::string_view(line, static_cast<std::size_t>(n)));
}

void appendReceipt(std::vector<std::uint8_t>& out, bool wide, ReceiptLanguage language, Clock& clock) {
    const int lang = language == ReceiptLanguage::Chinese ? 1 : 0;
    const receipt::ReceiptTexts& t = receipt::kReceipts[wide ? 1 : 0][lang];
    // The 58 mm printer is initialised on both sides of the clock reading.
    if (!wide) append(out, kInitialise);
    const LocalTime now = clock.localTime();
    append(out, kInitialise);
    append(out, t.rule);
    append(out, kTitleOn);
    append(out, t.title);
    append(out, kTitleOff);
    append(out, t.rule);
    append(out, t.rule);
    append(out, t.header);
    append(out, t.rule);
    for (std::string_view item : t.items) append(out, item);
    append(out, t.rule);
    for (std::string_view total : t.totals) append(out, total);
    append(out, t.rule);
    appendTimeLine(out, receipt::kTimePrefix[lang], now);
    append(out, kFeed);
    if (wide) append(out, kPartialCut);
}

}  // namespace

void BuildTestDocumentBytes(std::vector<std::uint8_t>& out, int modelId, ReceiptLanguage language, Clock& clock) {
    out.clear();
    switch (modelId) {
    case kModelPos58: appendReceipt(out, false, language, clock); break;
    case kModelPos80: appendReceipt(out, true, language, clock); break;
    case kModelLabel:
        for (std::string_view line : receipt::kLabelLines) append(out, line);
        break;
    default: break;  // panel and dot-matrix printers have no test page
    }
    out.push_back(0x00);
}

void BuildSelfTestBytes(std::vector<std::uint8_t>& out, int modelId) {
    out.clear();
    if (modelId == kModelLabel)
        append(out, "SELFTEST\r\n");
    else if (modelId == kModelPos58 || modelId == kModelPos80)
        append(out, kPosSelfTest);
    out.push_back(0x00);
}

}  // namespace pos
