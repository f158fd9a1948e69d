// The toolkit's resource manager: the resource archive, the resource map
// ("res.xml": layout and image ids to files) and the process-wide text table
// that every user-visible text goes through.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/archive/zip_archive.h"

namespace pos::tk {

class ResourceManager {
public:
    // Folder the windows' files are taken from when no archive is set.
    void setResourcePath(std::wstring path) { resourcePath_ = std::move(path); }
    [[nodiscard]] const std::wstring& resourcePath() const noexcept { return resourcePath_; }

    // Takes the archive from memory (no password). The bytes must outlive the
    // manager unless owner keeps them. False when the archive can't be read;
    // the manager then has no archive.
    bool setResourceZip(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner = nullptr);
    [[nodiscard]] bool hasArchive() const noexcept { return archive_.has_value(); }
    [[nodiscard]] const ZipArchive* archive() const noexcept { return archive_ ? &*archive_ : nullptr; }

    // A file of the archive by relative path; nothing when absent or damaged.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readFile(std::wstring_view path) const;

    // Loads the resource map; its <Layout id= file=> and <Image id= file=>
    // elements bind ids to archive files (any element with id and file counts).
    bool loadResourceMap(std::wstring_view file);
    // The file a layout or image id names, or the argument itself when it is
    // no id of the map.
    [[nodiscard]] std::wstring resolveFile(std::wstring_view idOrFile) const;

    // Loads a language file from the archive into the text table, or the XML
    // text itself when the name begins with "<". Each <Text id= value=>
    // element sets its id; ids the file lacks keep their text. False, with the
    // table unchanged, when the file is missing or not well-formed.
    bool loadLanguage(std::wstring_view fileOrXml);
    // The text of an id; the id itself when the table has none; empty for null.
    [[nodiscard]] std::wstring getText(const wchar_t* id) const;
    [[nodiscard]] std::wstring getText(std::wstring_view id) const;
    [[nodiscard]] bool hasText(std::wstring_view id) const;
    [[nodiscard]] std::size_t textCount() const;

private:
    std::wstring resourcePath_;
    std::optional<ZipArchive> archive_;
    std::map<std::wstring, std::wstring, std::less<>> resourceMap_;  // id -> file
    mutable std::shared_mutex textMutex_;
    std::map<std::wstring, std::wstring, std::less<>> texts_;
};

}  // namespace pos::tk
