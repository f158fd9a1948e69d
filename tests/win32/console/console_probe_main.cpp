// A GUI-subsystem program that writes one line through the session's console
// output, as the product's command line does: the line reaches whatever the
// program that started it reads (its console, or the file or pipe it handed
// over). Exits 0 when the write went through.
#include "platform/win32/win32_session.h"
#include "platform/win32/windows_api.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    pos::win32::Win32Session session;
    return session.writeConsole(L"console probe: a line for the caller\r\n") ? 0 : 1;
}
