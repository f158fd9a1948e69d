/*
 * Holds the toolkit's resource sources: an optional zip archive that readFile extracts from, an
 * id-to-file map loaded from XML that resolveFile consults, and a text table filled from language
 * XML. Only the text table is guarded by textMutex_; loadLanguage takes it exclusively, and the
 * text readers share it. An archive must be set before readFile, loadResourceMap or a file-named
 * loadLanguage can find anything.
 */
#include "formats/resources/resource_manager.h"

#include <mutex>

#include "base/text.h"
#include "formats/xml/xml_document.h"

namespace pos::tk {

bool ResourceManager::setResourceZip(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner) {
    // Replaces any earlier archive; when opening fails the optional ends up empty, so later reads
    // find nothing.
    archive_ = ZipArchive::open(bytes, std::move(owner));
    return archive_.has_value();
}

std::optional<std::vector<std::uint8_t>> ResourceManager::readFile(std::wstring_view path) const {
    if (!archive_) return std::nullopt;
    const ZipEntry* entry = archive_->find(path);
    if (!entry) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // Any result other than None gives nothing, the same as a missing entry.
    if (archive_->extract(*entry, bytes) != ZipError::None) return std::nullopt;
    return bytes;
}

bool ResourceManager::loadResourceMap(std::wstring_view file) {
    const auto bytes = readFile(file);
    if (!bytes) return false;
    const auto doc = parseXml(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!doc.ok) return false;
    // Element names are not checked; a later duplicate id overwrites an earlier one, and entries
    // this file does not name stay as they were.
    for (const auto& e : doc.root.children) {
        const std::wstring* id = e.attribute(L"id");
        const std::wstring* target = e.attribute(L"file");
        if (id && target) resourceMap_[*id] = *target;
    }
    return true;
}

std::wstring ResourceManager::resolveFile(std::wstring_view idOrFile) const {
    const auto it = resourceMap_.find(idOrFile);
    return it != resourceMap_.end() ? it->second : std::wstring(idOrFile);
}

bool ResourceManager::loadLanguage(std::wstring_view fileOrXml) {
    std::string xml;
    // A leading '<' means the argument is the XML itself, converted to UTF-8 for the parser.
    if (!fileOrXml.empty() && fileOrXml.front() == L'<') {
        xml = wideToUtf8(fileOrXml);
    } else {
        const auto bytes = readFile(fileOrXml);
        if (!bytes) return false;
        // File bytes are passed on unchanged, leaving encoding detection to parseXml.
        xml.assign(bytes->begin(), bytes->end());
    }
    const auto doc = parseXml(xml);
    if (!doc.ok || !doc.root.is(L"Res")) return false;
    // Parsing is done before the lock is taken, so a failed parse leaves the table untouched and
    // readers wait only while entries are written.
    std::unique_lock lock(textMutex_);
    for (const auto& e : doc.root.children) {
        if (!e.is(L"Text")) continue;
        const std::wstring* id = e.attribute(L"id");
        const std::wstring* value = e.attribute(L"value");
        if (id && value) texts_[*id] = *value;
    }
    return true;
}

std::wstring ResourceManager::getText(const wchar_t* id) const {
    // A null pointer gives empty text instead of being turned into a view.
    return id ? getText(std::wstring_view(id)) : std::wstring();
}

std::wstring ResourceManager::getText(std::wstring_view id) const {
    std::shared_lock lock(textMutex_);
    const auto it = texts_.find(id);
    // An unknown id falls back to the id itself, so a missing translation shows its key.
    return it != texts_.end() ? it->second : std::wstring(id);
}

bool ResourceManager::hasText(std::wstring_view id) const {
    std::shared_lock lock(textMutex_);
    return texts_.find(id) != texts_.end();
}

std::size_t ResourceManager::textCount() const {
    std::shared_lock lock(textMutex_);
    return texts_.size();
}

}  // namespace pos::tk
