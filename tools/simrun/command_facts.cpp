// simrun facts: the system facts as the settings page shows them, and the
// language the program starts in.
#include "app/app_context.h"
#include "base/text.h"
#include "simrun_support.h"
#include "sysinfo/system_facts.h"
#include "ui/window_messages.h"

namespace pos::simrun {

namespace {

// Returns 2 only when the machine cannot be loaded; otherwise it prints the five fact lines and
// returns 0.
int runFacts(const Args& args) {
    auto machine = loadMachine(args);
    if (!machine) return 2;
    Platform& platform = machine->platform();
    tk::ResourceManager resources;
    AppContext context(AppServices{platform, resources, kWindowMessageView});
    // Both language entries are registered before defaultLanguage is asked, so the start language
    // is picked among these two ids; no language file is loaded because nothing here needs text.
    context.languages.emplace(kLangChinese, LanguageEntry{kLangChinese, L"lan_cn.xml"});
    context.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});

    // The version is read once, from registry and system together, and feeds both the label and
    // the build line.
    const WindowsVersionInfo version = ReadWindowsVersion(platform.registry, platform.system);
    printLine(L"processor: " + ReadProcessorName(platform.registry));
    printLine(L"architecture: " + ReadArchitectureName(platform.system));
    printLine(L"version: " + VersionLabelText(version));
    printLine(L"build: " + version.buildText);
    // The chosen language is printed as its numeric id, not its file name.
    printLine(L"language: " + decimal(context.defaultLanguage().langId));
    return 0;
}

const CommandRegistration kFacts{{"facts", "system facts and the start language of a machine",
                                  "simrun facts --machine FILE", runFacts, {"machine"}}};

}  // namespace
}  // namespace pos::simrun
