// What code outside the toolkit does with a rich-text pane: clear it, set
// the character format of the selection, append at the end and scroll.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pos::tk {

// The character format fields the program sets (a CHARFORMAT2 on Windows).
struct CharFormat {
    std::uint32_t mask = 0;        // CFM_* flags
    std::uint32_t effects = 0;     // CFE_* flags
    std::int32_t heightTwips = 0;
    std::uint32_t color = 0;       // COLORREF: 0x00BBGGRR
    std::wstring faceName;
};

namespace cfm {
inline constexpr std::uint32_t kBold = 0x00000001;
inline constexpr std::uint32_t kItalic = 0x00000002;
inline constexpr std::uint32_t kUnderline = 0x00000004;
inline constexpr std::uint32_t kSize = 0x80000000;
inline constexpr std::uint32_t kColor = 0x40000000;
inline constexpr std::uint32_t kFace = 0x20000000;
}  // namespace cfm
inline constexpr std::uint32_t kScfSelectionWord = 3;  // SCF_SELECTION | SCF_WORD

class RichEditPane {
public:
    virtual ~RichEditPane() = default;
    virtual void setText(std::wstring_view text) = 0;
    // EM_SETCHARFORMAT on the selection.
    virtual void setSelectionCharFormat(const CharFormat& format, std::uint32_t scfFlags) = 0;
    // Moves the selection to the end and replaces it with the text, without
    // an undo record; the text takes the selection's format.
    virtual void appendText(std::wstring_view text) = 0;
    virtual void scrollToEnd() = 0;
};

}  // namespace pos::tk
