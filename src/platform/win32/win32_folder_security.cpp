// Folders only administrators may write: the descriptor they are created
// with, and the judgement of one read through a folder's handle (opened
// without following a link, so a junction planted at the path is seen
// rather than walked through).
#include "platform/win32/win32_folder_security.h"

#include "platform/win32/win32_file_system.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/win32_handles.h"
#include "platform/win32/windows_api.h"

#include <aclapi.h>
#include <sddl.h>

namespace pos::win32 {
namespace {

// NT SERVICE\TrustedInstaller, which owns the system's own folders.
constexpr wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// Rights that let a holder change the folder's contents or permissions.
constexpr DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD |
                               FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL |
                               MAXIMUM_ALLOWED;

Win32Error lastError() {
    const DWORD e = ::GetLastError();
    return e ? e : err::kInvalidFunction;
}

struct LocalFreeDeleter {
    void operator()(void* p) const noexcept { ::LocalFree(p); }
};
using LocalSecurityDescriptor = std::unique_ptr<void, LocalFreeDeleter>;

bool isTrusted(PSID sid, PSID administrators, PSID system, PSID installer) {
    return sid && (::EqualSid(sid, administrators) || ::EqualSid(sid, system) || (installer && ::EqualSid(sid, installer)));
}

}  // namespace

namespace files {

void* folderDescriptor(FolderProtection protection) {
    const wchar_t* sddl = protection == FolderProtection::AdministratorsOnly        ? kAdministratorsOnlyFolder
                          : protection == FolderProtection::AdministratorsUsersRead ? kProtectedFolder
                                                                                    : nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!sddl || !::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr))
        return nullptr;
    return sd;
}

Result<bool> onlyAdministratorsCanWrite(void* folder) {
    using R = Result<bool>;
    DWORD size = 0;
    const SECURITY_INFORMATION what = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    (void)::GetKernelObjectSecurity(folder, what, nullptr, 0, &size);
    if (size == 0) return R::failure(lastError());
    std::vector<std::uint8_t> buffer(size);
    if (!::GetKernelObjectSecurity(folder, what, buffer.data(), size, &size)) return R::failure(lastError());
    return onlyAdministratorsWrite(buffer.data());
}

}  // namespace files

Result<bool> onlyAdministratorsWrite(void* descriptor) {
    using R = Result<bool>;
    const PSECURITY_DESCRIPTOR sd = descriptor;
    BYTE administrators[SECURITY_MAX_SID_SIZE], system[SECURITY_MAX_SID_SIZE];
    DWORD adminSize = sizeof(administrators), systemSize = sizeof(system);
    if (!::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &adminSize) ||
        !::CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &systemSize))
        return R::failure(lastError());
    PSID installerSid = nullptr;
    (void)::ConvertStringSidToSidW(kTrustedInstaller, &installerSid);
    const std::unique_ptr<void, LocalFreeDeleter> installer(installerSid);

    // The owner may always rewrite the DACL.
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!::GetSecurityDescriptorOwner(sd, &owner, &defaulted)) return R::failure(lastError());
    if (!isTrusted(owner, administrators, system, installerSid)) return R::success(false);

    BOOL present = FALSE;
    PACL dacl = nullptr;
    if (!::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted)) return R::failure(lastError());
    if (!present || !dacl) return R::success(false);  // no DACL: everyone has every right
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!::GetAce(dacl, i, &entry)) return R::failure(lastError());
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceFlags & INHERIT_ONLY_ACE) continue;  // for what is created inside, not the folder
        if (header->AceType == ACCESS_DENIED_ACE_TYPE) continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return R::success(false);  // a kind not judged here
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if (!(allowed->Mask & kWriteRights)) continue;
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if (!isTrusted(sid, administrators, system, installerSid)) return R::success(false);
    }
    return R::success(true);
}

}  // namespace pos::win32
