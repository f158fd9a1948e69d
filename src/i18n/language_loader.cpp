/*
 * Passes the start language's file name to the resource manager's loader.
 */
#include "i18n/language_loader.h"

namespace pos {

bool loadStartLanguage(tk::ResourceManager& resources, const LanguageEntry& start) {
    return resources.loadLanguage(start.file);
}

}  // namespace pos
