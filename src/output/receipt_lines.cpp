#include "output/receipt_lines.h"

namespace pos::receipt {

namespace {
constexpr std::string_view kRule58 = "- - - - - - - - - - - - - - - - \r\n";
constexpr std::string_view kRule80 = "------------------------------------------------\r\n";
// Shared by both widths: the long item name wraps onto a line of its own.
constexpr std::string_view kItem2En = "Salt Pepper Beer Shrimp\r\n";
constexpr std::string_view kItem2Cn =
    "\xB6\xC0\xBC\xD2\xD1\xCE\xBD\xB7\xC6\xA1\xBE\xC6\xCF\xBA(\xB3\xAC\xB4\xF3\xB7\xDD)\r\n";
}  // namespace

const ReceiptTexts kReceipts[2][2] = {
    {
        // 58 mm, English
        {kRule58,
         "Ticket 58\n",
         "Product           QTY    Price\r\n",
         {"Champion platter   1    330.00\r\n", kItem2En, "                   1    128.00\r\n",
          "Hot Pot            1    104.00\r\n"},
         {"Total amount            562.00\r\n", "Discount                0.00\r\n",
          "Total Pay               562.00\r\n"}},
        // 58 mm, Chinese
        {kRule58,
         "\xB2\xE2\xCA\xD4" "58\xD0\xA1\xC6\xB1\n",
         "\xC9\xCC\xC6\xB7\xC3\xFB\xB3\xC6          \xCA\xFD\xC1\xBF  \xBC\xDB\xB8\xF1\r\n",
         {"\xB9\xDA\xBE\xFC\xB4\xF3\xC6\xB4\xC5\xCC        1\xB7\xDD   330.00\r\n", kItem2Cn,
          "                  1\xB7\xDD   128.00\r\n",
          "\xC4\xCF\xD1\xF3\xBB\xF0\xB9\xF8          1\xB7\xDD   104.00\r\n"},
         {"\xBA\xCF\xBC\xC6\xBD\xF0\xB6\xEE                562.00\r\n",
          "\xB5\xA5\xBC\xDB\xD5\xDB\xBF\xDB\xBD\xF0\xB6\xEE            0.00\r\n",
          "\xBD\xF0\xB6\xEE\xD0\xA1\xBC\xC6                562.00\r\n"}},
    },
    {
        // 80 mm, English
        {kRule80,
         "Ticket 80\n",
         "Product            QTY     UnitPrice    Total\r\n",
         {"Champion platter   1       330.00       330.00\r\n", kItem2En,
          "                   1       128.00       128.00\r\n", "Hot Pot            1       104.00       104.00\r\n"},
         {"Total amount                            562.00\r\n", "Discount                                0.00\r\n",
          "Total Pay                               562.00\r\n"}},
        // 80 mm, Chinese
        {kRule80,
         "\xB2\xE2\xCA\xD4" "80\xD0\xA1\xC6\xB1\n",
         "\xC9\xCC\xC6\xB7\xC3\xFB\xB3\xC6          \xCA\xFD\xC1\xBF     \xB5\xA5\xBC\xDB     \xD7\xDC\xBC\xDB\r\n",
         {"\xB9\xDA\xBE\xFC\xB4\xF3\xC6\xB4\xC5\xCC        1\xB7\xDD      330.00   330.00\r\n", kItem2Cn,
          "                  1\xB7\xDD      128.00   128.00\r\n",
          "\xC4\xCF\xD1\xF3\xBB\xF0\xB9\xF8          1\xB7\xDD      104.00   104.00\r\n"},
         {"\xBA\xCF\xBC\xC6\xBD\xF0\xB6\xEE                  562.00\r\n",
          "\xB5\xA5\xBC\xDB\xD5\xDB\xBF\xDB\xBD\xF0\xB6\xEE              0.00\r\n",
          "\xBD\xF0\xB6\xEE\xD0\xA1\xBC\xC6                  562.00\r\n"}},
    },
};

const std::string_view kTimePrefix[2] = {"Print time:", "\xB4\xF2\xD3\xA1\xCA\xB1\xBC\xE4:"};

const std::string_view kLabelLines[27] = {
    "SIZE 60 mm, 40 mm\r\n",
    "DIRECTION 1\r\n",
    "REFERENCE 0, 0\r\n",
    "GAP 2 mm, 2\r\n",
    "SPEED 8\r\n",
    "DENSITY 8\r\n",
    "CLS\r\n",
    "TEXT 149, 10, \"TSS24.BF2\", 0, 1, 1, \"\xD3\xC5\xD6\xCA\xB2\xBB\xB8\xC9\xBD\xBA\xB1\xEA\xC7\xA9\xD6\xBD\"\r\n",
    "BAR 60, 38, 360, 4\r\n",
    "QRCODE 80, 70, L, 7, A, 0, 1, 7, \"teststring\"\r\n",
    "TEXT 100, 230, \"TSS24.BF2\", 0, 1, 1, \"12345678\"\r\n",
    "BOX 285, 70, 315, 100, 1\r\n",
    "TEXT 290, 65, \"TSS24.BF2\", 0, 1, 1, \"\xA1\xCC\"\r\n",
    "TEXT 335, 70, \"TSS24.BF2\", 0, 1, 1, \"\xB7\xC0\xCB\xAE\"\r\n",
    "BOX 285, 110, 315, 140, 1\r\n",
    "TEXT 290, 105, \"TSS24.BF2\", 0, 1, 1, \"\xA1\xCC\"\r\n",
    "TEXT 335, 110, \"TSS24.BF2\", 0, 1, 1, \"\xB7\xC0\xD3\xCD\"\r\n",
    "BOX 285, 150, 315, 180, 1\r\n",
    "TEXT 290, 145, \"TSS24.BF2\", 0, 1, 1, \"\xA1\xCC\"\r\n",
    "TEXT 335, 150, \"TSS24.BF2\", 0, 1, 1, \"\xB7\xC0\xB9\xCE\xB2\xC1\"\r\n",
    "BOX 285, 190, 315, 220, 1\r\n",
    "TEXT 290, 185, \"TSS24.BF2\", 0, 1, 1, \"\xA1\xCC\"\r\n",
    "TEXT 335, 190, \"TSS24.BF2\", 0, 1, 1, \"\xB7\xC0\xBE\xC6\xBE\xAB\"\r\n",
    "BOX 285, 230, 315, 260, 1\r\n",
    "TEXT 290, 225, \"TSS24.BF2\", 0, 1, 1, \"\xA1\xCC\"\r\n",
    "TEXT 335, 230, \"TSS24.BF2\", 0, 1, 1, \"\xB7\xC0PVC\"\r\n",
    "PRINT 1, 1\r\n",
};

}  // namespace pos::receipt
