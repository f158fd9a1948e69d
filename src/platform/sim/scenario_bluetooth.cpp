// The <bluetooth> section of a scenario file:
//   <bluetooth radios="1" library="true" setservicestate="true"
//              servicefailures="0|N|always" serviceerror="1168" serviceresult="0|87">
//     <device name="RPP02N" address="00-1B-10-5A-3C-0F" cod="0x40680"
//             authenticated="false" remembered="false" connected="false"
//             pin="8767" wrongpinerror="1244" authresult="259"
//             comport="COM5" portafter="3" serviceenabled="false"/>
//   </bluetooth>
#include <cwctype>

#include "base/text.h"
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

// Twelve hexadecimal digits, optionally in pairs joined by "-" or ":".
std::optional<std::uint64_t> parseAddress(const std::wstring& text) {
    std::uint64_t value = 0;
    int digits = 0;
    for (wchar_t c : text) {
        if (c == L'-' || c == L':') continue;
        if (!std::iswxdigit(static_cast<wint_t>(c)) || ++digits > 12) return std::nullopt;
        const int v = (c <= L'9') ? c - L'0' : (asciiLower(c) - L'a' + 10);
        value = (value << 4) | static_cast<std::uint64_t>(v);
    }
    if (digits != 12) return std::nullopt;
    return value;
}

bool readDevice(ScenarioContext& ctx, const tk::XmlElement& e, SimBluetoothDevice& d) {
    const std::wstring* address = e.attribute(L"address");
    if (!address) return ctx.fail(L"<device> needs an address");
    auto value = parseAddress(*address);
    if (!value) return ctx.fail(L"address \"" + *address + L"\" is not twelve hexadecimal digits");
    d.info.address = *value;
    d.info.name = e.attributeOr(L"name", L"");
    if (d.info.name.size() > 247) return ctx.fail(L"a device name holds at most 247 characters");
    auto cod = ctx.integer(e, L"cod", 0);
    auto authenticated = ctx.flag(e, L"authenticated", false);
    auto remembered = ctx.flag(e, L"remembered", false);
    auto connected = ctx.flag(e, L"connected", false);
    auto wrongPin = ctx.integer(e, L"wrongpinerror", d.wrongPinError);
    auto portAfter = ctx.integer(e, L"portafter", 0);
    auto serviceEnabled = ctx.flag(e, L"serviceenabled", false);
    if (!cod || !authenticated || !remembered || !connected || !wrongPin || !portAfter || !serviceEnabled)
        return false;
    if (*cod < 0 || *cod > 0xFFFFFFFFLL) return ctx.fail(L"cod out of range");
    if (*portAfter < 0) return ctx.fail(L"portafter must not be negative");
    d.info.classOfDevice = static_cast<std::uint32_t>(*cod);
    d.info.authenticated = *authenticated;
    d.info.remembered = *remembered;
    d.info.connected = *connected;
    d.wrongPinError = static_cast<Win32Error>(*wrongPin);
    d.portAfterLookups = static_cast<int>(*portAfter);
    d.serviceEnabled = *serviceEnabled;
    d.pin = e.attributeOr(L"pin", L"");
    d.comPort = e.attributeOr(L"comport", L"");
    if (e.attribute(L"authresult")) {
        auto result = ctx.integer(e, L"authresult", 0);
        if (!result) return false;
        d.authenticateResult = static_cast<Win32Error>(*result);
    }
    return true;
}

}  // namespace

bool readBluetoothSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    auto& bt = ctx.machine.bluetooth;
    auto radios = ctx.integer(e, L"radios", bt.radios);
    auto library = ctx.flag(e, L"library", bt.libraryPresent);
    auto setState = ctx.flag(e, L"setservicestate", bt.setServiceStateExists);
    auto serviceError = ctx.integer(e, L"serviceerror", bt.serviceError);
    auto serviceResult = ctx.integer(e, L"serviceresult", bt.serviceResult);
    if (!radios || !library || !setState || !serviceError || !serviceResult) return false;
    bt.radios = static_cast<int>(*radios);
    bt.libraryPresent = *library;
    bt.setServiceStateExists = *setState;
    bt.serviceError = static_cast<Win32Error>(*serviceError);
    bt.serviceResult = static_cast<Win32Error>(*serviceResult);
    if (const auto* failures = e.attribute(L"servicefailures")) {
        if (equalsNoCase(*failures, L"always")) {
            bt.serviceFailures = -1;
        } else {
            auto n = ctx.integer(e, L"servicefailures", 0);
            if (!n) return false;
            if (*n < 0) return ctx.fail(L"servicefailures must be a count or \"always\"");
            bt.serviceFailures = static_cast<int>(*n);
        }
    }
    for (const auto& child : e.children) {
        if (!child.is(L"device")) return ctx.fail(L"unexpected <" + child.name + L">, expected <device>");
        SimBluetoothDevice d;
        if (!readDevice(ctx, child, d)) return false;
        bt.devices.push_back(std::move(d));
    }
    return true;
}

}  // namespace pos::sim
