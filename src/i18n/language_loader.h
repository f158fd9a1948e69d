// Loads the start language into the text table.
#pragma once

#include "i18n/language_entry.h"
#include "formats/resources/resource_manager.h"

namespace pos {

// Loads the file of the start language (AppContext::defaultLanguage) into
// the text table. A missing or damaged file leaves the table as it was, so
// the bare ids show. Returns whether the file loaded.
bool loadStartLanguage(tk::ResourceManager& resources, const LanguageEntry& start);

}  // namespace pos
