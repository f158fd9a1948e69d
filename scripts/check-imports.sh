#!/usr/bin/env bash
# Fails when a Windows executable imports, in its import table, a DLL that
# the system does not always load from its own folder. Such a DLL would be
# searched for beside the exe first, so a copy planted in a downloads folder
# would run inside the elevated installer. Everything else must be loaded at
# run time (delay-loaded through the platform layer's system-library loader).
#
# The allowed names are in the KnownDLLs list of every Windows from 7 to 11
# (ntdll is mapped by the kernel itself before any import is resolved).
#
# usage: scripts/check-imports.sh EXE
set -euo pipefail
exe="${1:?usage: $0 EXE}"
objdump="${OBJDUMP:-i686-w64-mingw32-objdump}"

allowed=" advapi32.dll comdlg32.dll gdi32.dll imagehlp.dll imm32.dll kernel32.dll msvcrt.dll ntdll.dll ole32.dll "
allowed+="oleaut32.dll psapi.dll rpcrt4.dll setupapi.dll shell32.dll shlwapi.dll user32.dll ws2_32.dll "

table="$("$objdump" -p "$exe")"
names="$(printf '%s\n' "$table" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | tr -d '\r')"
if [ -z "$names" ]; then
  echo "check-imports: no import table read from $exe" >&2
  exit 1
fi
bad=0
while IFS= read -r name; do
  case "$allowed" in
    *" $name "*) ;;
    *) echo "check-imports: $exe imports $name, which is not always loaded from the system folder" >&2; bad=1 ;;
  esac
done <<<"$names"
[ "$bad" -eq 0 ] && echo "check-imports: $(echo $names | wc -w) DLLs imported, all from the system's known list"
exit "$bad"
