#include "i18n/language_loader.h"

namespace pos {

bool loadStartLanguage(AppContext& context) {
    const LanguageEntry entry = context.defaultLanguage();
    return context.resources().loadLanguage(entry.file);
}

}  // namespace pos
