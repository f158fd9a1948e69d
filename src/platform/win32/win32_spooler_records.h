// Conversions between winspool's structs and the platform's records, for
// the spooler implementation.
#pragma once

#include <string>
#include <vector>

#include "platform/spooler.h"
#include "platform/win32/windows_api.h"

#include <winspool.h>

namespace pos::win32 {

// A string field: empty for null.
std::wstring fromField(const wchar_t* text);
// The strings of a double-zero-terminated list.
std::vector<std::wstring> fromMultiString(const wchar_t* list);
// A double-zero-terminated list of the strings (two zeros when empty).
std::vector<wchar_t> toMultiString(const std::vector<std::wstring>& items);
// A field to pass: null for an empty string.
const wchar_t* orNull(const std::wstring& text);

PrinterInfo2 fromPrinterInfo2(const PRINTER_INFO_2W& p);
DriverInfo8 fromDriverInfo(const void* record, DWORD level);

// PRINTER_INFO_2W pointing into the record (which must outlive it).
PRINTER_INFO_2W toPrinterInfo2(const PrinterInfo2& p, std::vector<std::uint8_t>& devMode,
                               std::vector<std::uint8_t>& securityDescriptor);

}  // namespace pos::win32
