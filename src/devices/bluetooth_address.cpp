#include "devices/bluetooth_address.h"

namespace pos {

std::wstring FormatBluetoothAddress(std::uint64_t address, bool withDashes) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    text.reserve(17);
    for (int byte = 5; byte >= 0; --byte) {
        const auto value = static_cast<unsigned>((address >> (byte * 8)) & 0xFF);
        if (withDashes && byte != 5) text += L'-';
        text += kDigits[value >> 4];
        text += kDigits[value & 0xF];
    }
    return text;
}

}  // namespace pos
