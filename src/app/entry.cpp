#include "app/entry.h"

#include "app/app_context.h"
#include "catalog/model_catalog.h"

namespace pos {

bool openResourceArchive(Platform& platform, tk::Toolkit& toolkit) {
    auto& resources = toolkit.resources();
    toolkit.setResourceKind(tk::ResourceKind::ZipInModuleResource);
    resources.setResourcePath(platform.resources.programFolder() + L"skin\\Tessaly\\");
    const auto loaded = platform.resources.load(kResourceArchiveId, kResourceArchiveType);
    if (!loaded.ok() || loaded.value.empty()) return false;
    // Module resources stay mapped for the whole run, so the archive reads
    // them in place.
    if (!resources.setResourceZip(loaded.value)) return false;
    resources.loadResourceMap(L"res.xml");
    return true;
}

int runInstaller(EntryServices& services, void* instanceHandle) {
    Platform& platform = services.platform;
    if (!platform.com.coInitialize()) return 0;
    platform.com.oleInitialize();

    services.toolkit.setInstance(instanceHandle);
    openResourceArchive(platform, services.toolkit);
    ModelCatalog::instance().build();

    // First use of the context: it is built here, with its driver sets.
    if (!services.context) AppContext::setProcessServices(AppServices{platform, services.toolkit.resources()});
    AppContext& context = services.context ? *services.context : AppContext::instance();
    context.languages.emplace(kLangChinese, LanguageEntry{kLangChinese, L"lan_cn.xml"});
    context.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});

    {
        std::unique_ptr<MainWindowHost> mainWindow = services.makeMainWindow ? services.makeMainWindow() : nullptr;
        if (mainWindow) {
            mainWindow->create(L"printer driver", kWsOverlappedWindow | kWsVisible, 0, 0, 0, 560, 400);
            mainWindow->centerWindow();
        }
        services.toolkit.runMessageLoop();
    }
    // The window was closed while an install job runs: the job still uses
    // the toolkit's text table and the system, so they stay as they are and
    // the job ends with the process.
    if (context.installJobRunning()) return 0;
    services.toolkit.shutdown();
    platform.com.oleUninitialize();
    platform.com.coUninitialize();
    return 0;
}

}  // namespace pos
