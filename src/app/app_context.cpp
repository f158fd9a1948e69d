#include "app/app_context.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/ui_text_message.h"
#include "app/window_messages.h"
#include "base/text.h"

namespace pos {
namespace {

std::optional<AppServices>& processServices() {
    static std::optional<AppServices> services;
    return services;
}

}  // namespace

AppContext::AppContext(AppServices services) : services_(services) {
    modelDriverSets.clear();
    modelDriverSets = buildModelDriverSets();
}

void AppContext::setProcessServices(AppServices services) { processServices().emplace(services); }

AppContext& AppContext::instance() {
    static AppContext context = [] {
        if (!processServices()) {
            std::fputs("AppContext::instance used before setProcessServices\n", stderr);
            std::abort();
        }
        return AppContext(*processServices());
    }();
    return context;
}

LanguageEntry AppContext::defaultLanguage() {
    const LangId uiLanguage = services_.platform.system.userDefaultUiLanguage();
    auto it = languages.find(uiLanguage);
    if (it == languages.end()) it = languages.find(kLangEnglish);
    const LanguageEntry entry = it != languages.end() ? it->second : LanguageEntry{kLangEnglish, L"lan_en.xml"};
    languageId = entry.langId;
    return entry;
}

void AppContext::appendInstallLog(std::wstring_view text, bool red, bool clear) {
    UiTextMessage message{std::wstring(text), static_cast<std::uint8_t>(red ? 1 : 0),
                          static_cast<std::uint8_t>(clear ? 1 : 0), 1};
    tk::sendMessage(mainWindow, msg::kInstallLog, 0, reinterpret_cast<std::intptr_t>(&message));
}

std::wstring AppContext::text(std::wstring_view id) const { return services_.resources.getText(id); }

std::wstring AppContext::text(std::wstring_view id, std::wstring_view arg) const {
    return fillFormat(services_.resources.getText(id), arg);
}

}  // namespace pos
