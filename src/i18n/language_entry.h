// One registered language: its LANGID and its file in the resource archive.
#pragma once

#include <cstdint>
#include <string>

namespace pos {

using LangId = std::uint16_t;

inline constexpr LangId kLangChinese = 2052;
inline constexpr LangId kLangEnglish = 1033;

struct LanguageEntry {
    LangId langId = 0;
    std::wstring file;
};

}  // namespace pos
