// Calls a function of a delay-loaded DLL that is not in the system
// directory but sits beside this program. The delay-load hook must refuse
// it with the system's reason, and the runtime's helper must not then load
// it by bare name (which would find the copy beside the program).
//
// Prints "not loaded: <dll> (<error>)" and exits with that error when the
// load stops as it should; exits with 0 when the call went through, that is
// when the copy beside the program was loaded after all.
//
// With the argument "bare" it loads the DLL by bare name instead: the check
// that the copy beside the program is found that way at all.
#include <cstdio>
#include <cwchar>

#include "platform/win32/system_library.h"

#include <delayimp.h>

extern "C" int pos_delay_probe(void);

namespace {

constexpr DWORD kModuleNotFound = VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND);

// The helper's exception carries its DelayLoadInfo, with the system's reason.
LONG CALLBACK onException(PEXCEPTION_POINTERS pointers) {
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    if (!record || record->ExceptionCode != kModuleNotFound || record->NumberParameters < 1)
        return EXCEPTION_CONTINUE_SEARCH;
    const auto* info = reinterpret_cast<const DelayLoadInfo*>(record->ExceptionInformation[0]);
    const DWORD reason = info ? info->dwLastError : 0;
    std::printf("not loaded: %s (%lu)\n", info && info->szDll ? info->szDll : "?", static_cast<unsigned long>(reason));
    std::fflush(stdout);
    ::ExitProcess(reason == 0 ? 1 : reason);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wcscmp(argv[1], L"bare") == 0) return ::LoadLibraryW(L"posdelayprobe.dll") ? 0 : 1;
    // The DLL search is left as it is, as on a system without
    // SetDefaultDllDirectories: a load by bare name would find the copy
    // beside the program, so only the hook keeps it out.
    ::AddVectoredExceptionHandler(1, onException);
    const int answer = pos_delay_probe();
    std::printf("loaded: the call answered %d\n", answer);
    return 0;
}
