/*
 * Builds the application context and gives it its language, log and text helpers. Construction
 * fills the model catalog and then the per-model driver sets. defaultLanguage records the chosen
 * language's id in languageId, which installLog passes on to each log it makes. Every text lookup
 * goes through the resource manager.
 */
#include "app/app_context.h"

#include "base/text.h"

namespace pos {

AppContext::AppContext(AppServices services) : services_(services) {
    catalog.build();
    modelDriverSets = buildModelDriverSets();
}

LanguageEntry AppContext::defaultLanguage() {
    const LangId uiLanguage = services_.platform.system.userDefaultUiLanguage();
    auto it = languages.find(uiLanguage);
    if (it == languages.end()) it = languages.find(kLangEnglish);
    // When neither the UI language nor English is registered, a built-in English entry naming
    // lan_en.xml is used. For example, an unregistered UI language with English present gives
    // English's own entry.
    const LanguageEntry entry = it != languages.end() ? it->second : LanguageEntry{kLangEnglish, L"lan_en.xml"};
    languageId = entry.langId;
    return entry;
}

void AppContext::appendInstallLog(std::wstring_view text, bool red, bool clear) {
    view().logLine(mainWindow, text, red, clear);
    // When clearing, the given text is sent first with the clear flag, and the heading follows it.
    if (clear && !installLogHeading.empty()) view().logLine(mainWindow, installLogHeading, false, false);
}

AppInstallLog AppContext::installLog(tk::WindowHandle window) const {
    return AppInstallLog(services_.resources, services_.platform.errors, languageId, services_.view, window,
                         logFile.get());
}

std::wstring AppContext::text(std::wstring_view id) const { return services_.resources.getText(id); }

std::wstring AppContext::text(std::wstring_view id, std::wstring_view arg) const {
    return fillFormat(services_.resources.getText(id), arg);
}

}  // namespace pos
