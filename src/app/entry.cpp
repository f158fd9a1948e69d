#include "app/entry.h"

#include "app/app_context.h"
#include "app/app_install_log.h"
#include "app/install_lock.h"
#include "engine/log_file.h"
#include "i18n/language_loader.h"
#include "toolkit/message_box.h"

namespace pos {

bool openResourceArchive(ModuleResources& module, tk::Toolkit& toolkit) {
    auto& resources = toolkit.resources();
    toolkit.setResourceKind(tk::ResourceKind::ZipInModuleResource);
    resources.setResourcePath(module.programFolder() + L"skin\\Tessaly\\");
    const auto loaded = module.load(kResourceArchiveId, kResourceArchiveType);
    if (!loaded.ok() || loaded.value.empty()) return false;
    // Module resources stay mapped for the whole run, so the archive reads
    // them in place.
    if (!resources.setResourceZip(loaded.value)) return false;
    resources.loadResourceMap(L"res.xml");
    return true;
}

AppContext* startProcess(EntryServices& services, void* instanceHandle, ComUse com) {
    Platform& platform = services.platform;
    if (com != ComUse::None && !platform.com.coInitialize()) return nullptr;
    if (com == ComUse::ComAndOle) platform.com.oleInitialize();

    services.toolkit.setInstance(instanceHandle);
    openResourceArchive(platform.resources, services.toolkit);

    AppContext& context = services.context;
    context.languages.emplace(kLangChinese, LanguageEntry{kLangChinese, L"lan_cn.xml"});
    context.languages.emplace(kLangEnglish, LanguageEntry{kLangEnglish, L"lan_en.xml"});
    return &context;
}

void endProcess(EntryServices& services, ComUse com) {
    services.toolkit.shutdown();
    if (com == ComUse::ComAndOle) services.platform.com.oleUninitialize();
    if (com != ComUse::None) services.platform.com.coUninitialize();
}

int runInstaller(EntryServices& services, void* instanceHandle) {
    AppContext* started = startProcess(services, instanceHandle);
    if (!started) return 0;
    AppContext& context = *started;

    // One install at a time on the machine: a second wizard, or one started
    // while a command-line install runs, says so and ends.
    std::unique_ptr<NamedLock> lock;
    if (const Win32Error e = acquireInstallLock(services.platform.session, lock); e == err::kLockHeld) {
        loadStartLanguage(context.resources(), context.defaultLanguage());
        services.toolkit.messageBoxes().show(tk::WindowHandle{}, context.text(L"tip.anotherinstall"),
                                             context.text(L"tip.dlgtitle"), tk::mb::kIconInformation);
        endProcess(services);
        return kAnotherInstallRunning;
    } else if (e != err::kSuccess) {
        // Without the lock two installs could run at once: the wizard does
        // not start, and says why.
        loadStartLanguage(context.resources(), context.defaultLanguage());
        services.toolkit.messageBoxes().show(
            tk::WindowHandle{}, context.text(L"tip.lockfail", context.errorText(e)), context.text(L"tip.dlgtitle"),
            tk::mb::kIconInformation);
        endProcess(services);
        return kStartFailed;
    }
    // Every install of the wizard is appended to the log file as well.
    const PreparedLogFile logFile = prepareDefaultLogFile(services.platform.session, services.platform.fileSystem, services.platform.clock);
    if (logFile.error == err::kSuccess) {
        context.logFile = std::make_shared<LogFile>(services.platform.fileSystem, services.platform.clock, logFile.path);
        if (context.logFile->firstError() != err::kSuccess) context.logFile.reset();
        writeLogFileNotes(context, logFile);
    }
    // The run's diagnostics go to its log file too, until its jobs have ended.
    const std::unique_ptr<TraceCopy> traceCopy = traceIntoLogFile(context.logFile);

    {
        std::unique_ptr<MainWindowHost> mainWindow = services.makeMainWindow ? services.makeMainWindow() : nullptr;
        if (mainWindow) {
            mainWindow->create(L"printer driver", kWsOverlappedWindow | kWsVisible, 0, 0, 0, 560, 400);
            mainWindow->centerWindow();
        }
        services.toolkit.runMessageLoop();
    }
    // The window stays until its install job has ended; whatever else still
    // runs (a popup's worker told to stop) ends here, before the toolkit, COM
    // and the install lock go.
    context.jobs.requestStopAll();
    context.jobs.joinAll();
    endProcess(services);
    return 0;
}

}  // namespace pos
