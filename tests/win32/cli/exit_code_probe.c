/* Runs the command line it is given, waits for it and prints its full exit
   code: a Windows exit code such as 1603 does not fit the 8 bits that
   Wine's own exit status passes on. The child shares the standard handles. */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

int wmain(void) {
    const wchar_t* line = GetCommandLineW();
    /* Skip this program's own name, quoted or not. */
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    wchar_t* command = _wcsdup(line);
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    if (!command || !CreateProcessW(NULL, command, NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
        fprintf(stderr, "cannot start: %lu\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    free(command);
    fflush(stdout);
    fprintf(stderr, "exit code %lu\n", code);
    return 0;
}
