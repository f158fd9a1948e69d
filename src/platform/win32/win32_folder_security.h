// The permissions of folders only administrators may write, as descriptors:
// what such a folder is given, and the judgement of one read back.
#pragma once

#include "platform/win32_error.h"

namespace pos::win32 {

// Owner Administrators; protected DACL (nothing inherited): Administrators
// and SYSTEM full control, Users read and execute, each inherited by what is
// created inside.
inline constexpr wchar_t kProtectedFolder[] = L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)";
// The same without the entry for Users: only Administrators and SYSTEM may
// even read what is inside (the log folder).
inline constexpr wchar_t kAdministratorsOnlyFolder[] = L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";

// Whether a security descriptor (owner and DACL) lets only Administrators,
// SYSTEM or the system's installer service write, delete or change the
// permissions of what it protects.
[[nodiscard]] Result<bool> onlyAdministratorsWrite(void* descriptor);

}  // namespace pos::win32
