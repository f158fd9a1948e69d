// The documents the port page prints without the spooler: the TSPL test
// label, the 58 mm and 80 mm ESC/POS test receipts (English or Chinese,
// Chinese in GBK) and the printers' self-test commands. Every builder empties
// its buffer, appends the document and then one 0x00 byte.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"

namespace pos {

// Model ids of the catalog that have a test document.
inline constexpr int kModelPos58 = 6;
inline constexpr int kModelPos80 = 7;
inline constexpr int kModelLabel = 11;

enum class ReceiptLanguage { English, Chinese };

// The test page of a model: the 58 mm or 80 mm receipt (the clock gives the
// time line), the TSPL label, or nothing for a model without one.
void BuildTestDocumentBytes(std::vector<std::uint8_t>& out, int modelId, ReceiptLanguage language, Clock& clock);

// The self-test command of a model: "SELFTEST\r\n" for the label printer,
// 1F 11 04 for the receipt printers, nothing for the others.
void BuildSelfTestBytes(std::vector<std::uint8_t>& out, int modelId);

}  // namespace pos
