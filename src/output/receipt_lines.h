// The fixed texts of the test receipts and the test label, as the bytes the
// printers receive: ASCII, and GBK (code page 936) for Chinese.
#pragma once

#include <string_view>

namespace pos::receipt {

// Both receipt widths in one language.
struct ReceiptTexts {
    std::string_view rule;
    std::string_view title;
    std::string_view header;
    std::string_view items[4];
    std::string_view totals[3];
};

// [width: 0 = 58 mm, 1 = 80 mm][language: 0 = English, 1 = Chinese]
extern const ReceiptTexts kReceipts[2][2];

// The time line's prefix in each language; the rest of the line is
// "YYYY-MM-DD hh:mm:ss" and two CR LF.
extern const std::string_view kTimePrefix[2];

// The 27 command lines of the TSPL label.
extern const std::string_view kLabelLines[27];

}  // namespace pos::receipt
