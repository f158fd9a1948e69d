/*
 * Reads the os, clock, registry, resource and faults sections of a scenario file into the
 * simulated machine held by a ScenarioContext, and provides the shared parseHexBytes and
 * readWholeFile helpers. Each reader reads its element's attributes through the context's integer
 * and flag helpers. These return the given fallback when an attribute is absent, and record an
 * error through fail and return nothing when a value does not parse. A reader returns false at its
 * first bad value with ctx.error set. Anything it already wrote into ctx.machine stays written, so
 * a failing section can leave the machine partly changed.
 */
#include "platform/sim/scenario_sections.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {
namespace {

// std::stoll with base 0 takes the base from the prefix: "0x1F" gives 31, "010" is read as octal
// 8, and "12" gives 12. Text that is not a number, or that is out of range, throws and is caught
// below. Comparing used with the size rejects trailing text: "12abc" stops after 2 of 5 characters
// and yields nothing.
std::optional<std::int64_t> parseInteger(const std::wstring& text) {
    if (text.empty()) return std::nullopt;
    const std::string s = wideToUtf8(text);
    try {
        size_t used = 0;
        const long long v = std::stoll(s, &used, 0);  // decimal, 0x hex
        if (used != s.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Names match case-insensitively. Any other text is accepted as a plain integer in 0..65535, so
// "9" and "x64" give the same result, while "70000" or "-1" give nothing.
std::optional<std::uint16_t> parseArchitecture(const std::wstring& text) {
    static const std::pair<const wchar_t*, std::uint16_t> kNames[] = {
        {L"x86", 0}, {L"arm", 5}, {L"arm32", 5}, {L"ia64", 6}, {L"x64", 9}, {L"amd64", 9}, {L"arm64", 12}};
    for (const auto& [name, value] : kNames)
        if (equalsNoCase(text, name)) return value;
    if (auto n = parseInteger(text); n && *n >= 0 && *n <= 0xFFFF) return static_cast<std::uint16_t>(*n);
    return std::nullopt;
}

// "YYYY-MM-DD hh:mm:ss.mmm" (the time part may stop after the seconds).
std::optional<LocalTime> parseTime(const std::wstring& text) {
    int y, mo, d, h, mi, s, ms = 0;
    const std::string t = wideToUtf8(text);
    // %*[ T] skips one or more spaces or T characters between the date and the time. sscanf
    // returns how many fields it assigned, so text that stops after the seconds gives n = 6 and ms
    // keeps its 0.
    const int n = std::sscanf(t.c_str(), "%d-%d-%d%*[ T]%d:%d:%d.%d", &y, &mo, &d, &h, &mi, &s, &ms);
    // The year must lie in 1601..30827, and each other field is checked only against its own fixed
    // range.
    if (n < 6 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59 || ms < 0 || ms > 999 || y < 1601 || y > 30827)
        return std::nullopt;
    LocalTime lt;
    lt.year = static_cast<std::uint16_t>(y);
    lt.month = static_cast<std::uint16_t>(mo);
    lt.day = static_cast<std::uint16_t>(d);
    lt.hour = static_cast<std::uint16_t>(h);
    lt.minute = static_cast<std::uint16_t>(mi);
    lt.second = static_cast<std::uint16_t>(s);
    lt.milliseconds = static_cast<std::uint16_t>(ms);
    return lt;
}

}  // namespace

// An absent attribute yields the fallback. A present but unparseable one records the error and
// returns nothing, so callers only test the optional and return false without calling fail again.
// Because fail overwrites error, only the last bad attribute's message is kept when callers read
// several before checking.
std::optional<std::int64_t> ScenarioContext::integer(const tk::XmlElement& e, std::wstring_view name,
                                                     std::int64_t fallback) {
    const std::wstring* v = e.attribute(name);
    if (!v) return fallback;
    auto n = parseInteger(*v);
    if (!n) fail(L"attribute " + std::wstring(name) + L"=\"" + *v + L"\" is not a number");
    return n;
}

// Accepts 1, true or yes and 0, false or no, in any letter case. Any other text records an error.
std::optional<bool> ScenarioContext::flag(const tk::XmlElement& e, std::wstring_view name, bool fallback) {
    const std::wstring* v = e.attribute(name);
    if (!v) return fallback;
    if (equalsNoCase(*v, L"1") || equalsNoCase(*v, L"true") || equalsNoCase(*v, L"yes")) return true;
    if (equalsNoCase(*v, L"0") || equalsNoCase(*v, L"false") || equalsNoCase(*v, L"no")) return false;
    fail(L"attribute " + std::wstring(name) + L"=\"" + *v + L"\" is not true or false");
    return std::nullopt;
}

// Odd-length text is rejected at once. Each pair becomes high * 16 + low, so "1F" gives 1 * 16 +
// 15 = 31. Empty text gives an empty vector, not nothing.
std::optional<std::vector<std::uint8_t>> parseHexBytes(std::wstring_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    const auto digit = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9') return c - L'0';
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        if (c >= L'A' && c <= L'F') return c - L'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return out;
}

// Binary mode keeps the bytes unchanged. Only bad() after the copy counts as a read failure, so an
// empty file yields an empty string.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buf.str();
}

// Every attribute is optional, and an absent one leaves the machine's current value. A version of
// "10" sets major 10 and minor 0, because swscanf needs only the first field.
bool readOsSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    auto& os = ctx.machine.os;
    if (const auto* a = e.attribute(L"architecture")) {
        auto v = parseArchitecture(*a);
        if (!v) return ctx.fail(L"unknown architecture \"" + *a + L"\"");
        os.nativeArchitecture = *v;
    }
    if (const auto* v = e.attribute(L"version")) {
        unsigned major = 0, minor = 0;
        if (std::swscanf(v->c_str(), L"%u.%u", &major, &minor) < 1)
            return ctx.fail(L"version \"" + *v + L"\" is not major.minor");
        os.major = major;
        os.minor = minor;
    }
    // The four values use the current settings as fallbacks and are all checked before any is
    // assigned. A bad one therefore leaves these four fields unchanged, though architecture and
    // version may already be written.
    auto build = ctx.integer(e, L"build", os.build);
    auto lang = ctx.integer(e, L"uilanguage", os.uiLanguage);
    auto wowFails = ctx.flag(e, L"wow64callfails", os.wow64CallFails);
    auto versionFails = ctx.flag(e, L"versioncallfails", os.versionCallFails);
    if (!build || !lang || !wowFails || !versionFails) return false;
    os.build = static_cast<std::uint32_t>(*build);
    // The cast keeps only the low 16 bits of the language number.
    os.uiLanguage = static_cast<std::uint16_t>(*lang);
    os.wow64CallFails = *wowFails;
    os.versionCallFails = *versionFails;
    os.servicePack = e.attributeOr(L"servicepack", os.servicePack);
    os.programFolder = e.attributeOr(L"programfolder", os.programFolder);
    // Unlike most names in this file, protectedprint is compared case-sensitively, so "On" is
    // rejected.
    if (const auto* a = e.attribute(L"protectedprint")) {
        static const std::pair<std::wstring_view, SimProtectedPrint> kAnswers[] = {
            {L"missing", SimProtectedPrint::Missing}, {L"off", SimProtectedPrint::Off},
            {L"on", SimProtectedPrint::On}, {L"unreadable", SimProtectedPrint::Unreadable}};
        const auto* found = std::find_if(std::begin(kAnswers), std::end(kAnswers),
                                         [a](const auto& answer) { return answer.first == *a; });
        if (found == std::end(kAnswers))
            return ctx.fail(L"protectedprint \"" + *a + L"\" is not missing, off, on or unreadable");
        os.protectedPrint = found->second;
    }
    return true;
}

bool readClockSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    auto tick = ctx.integer(e, L"tick", ctx.machine.clock.tick);
    if (!tick) return false;
    ctx.machine.clock.tick = static_cast<std::uint32_t>(*tick);
    // startTick is set to the same value as tick, whether tick came from the attribute or stayed
    // at its fallback.
    ctx.machine.clock.startTick = ctx.machine.clock.tick;
    if (const auto* t = e.attribute(L"time")) {
        auto lt = parseTime(*t);
        if (!lt) return ctx.fail(L"time \"" + *t + L"\" is not YYYY-MM-DD hh:mm:ss.mmm");
        ctx.machine.clock.start = *lt;
    }
    return true;
}

// Every key is added to the machine, even one without values. View 0, the default, is also
// accepted, although the message names only 32 and 64.
bool readRegistrySection(ScenarioContext& ctx, const tk::XmlElement& e) {
    for (const auto& key : e.children) {
        if (!key.is(L"key")) return ctx.fail(L"unexpected <" + key.name + L">, expected <key>");
        const std::wstring* path = key.attribute(L"path");
        if (!path || path->empty()) return ctx.fail(L"<key> needs a path");
        auto view = ctx.integer(key, L"view", 0);
        if (!view) return false;
        if (*view != 0 && *view != 32 && *view != 64) return ctx.fail(L"view must be 32 or 64");
        ctx.machine.addRegistryKey(*path, static_cast<int>(*view));
        for (const auto& value : key.children) {
            if (!value.is(L"value")) return ctx.fail(L"unexpected <" + value.name + L"> in <key>");
            const std::wstring name = value.attributeOr(L"name", L"");
            // The type defaults to sz, and the name and data default to empty text. expand_sz is
            // stored through the same string setter as sz.
            const std::wstring type = value.attributeOr(L"type", L"sz");
            const std::wstring data = value.attributeOr(L"data", L"");
            if (equalsNoCase(type, L"dword")) {
                auto n = parseInteger(data);
                // A dword must fit in 0..0xFFFFFFFF, so "-1" or "0x100000000" fails.
                if (!n || *n < 0 || *n > 0xFFFFFFFFLL) return ctx.fail(L"dword \"" + data + L"\" out of range");
                ctx.machine.setRegistryDword(*path, static_cast<int>(*view), name, static_cast<std::uint32_t>(*n));
            } else if (equalsNoCase(type, L"sz") || equalsNoCase(type, L"expand_sz")) {
                ctx.machine.setRegistryString(*path, static_cast<int>(*view), name, data);
            } else {
                return ctx.fail(L"unknown value type \"" + type + L"\"");
            }
        }
    }
    return true;
}

// The id defaults to 129 and the type to ZIPRES. file takes precedence over hex. With neither
// attribute, an empty byte vector is still stored.
bool readResourceSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    auto id = ctx.integer(e, L"id", 129);
    if (!id) return false;
    const std::wstring type = e.attributeOr(L"type", L"ZIPRES");
    std::vector<std::uint8_t> bytes;
    if (const auto* file = e.attribute(L"file")) {
        std::string path = wideToUtf8(*file);
        // A path not starting with '/' is taken relative to the scenario's baseFolder. The
        // resourceFiles entry, keyed by id and type, gets the absolute normalized path, or the
        // joined path when absolute() reports an error.
        if (!path.empty() && path[0] != '/') path = ctx.baseFolder + "/" + path;
        auto content = readWholeFile(path);
        if (!content) return ctx.fail(L"cannot read resource file " + utf8ToWide(path));
        bytes.assign(content->begin(), content->end());
        std::error_code ec;
        const auto full = std::filesystem::absolute(path, ec);
        ctx.machine.scenario.resourceFiles[{static_cast<int>(*id), type}] = ec ? path : full.lexically_normal().string();
    } else if (const auto* hex = e.attribute(L"hex")) {
        auto parsed = parseHexBytes(*hex);
        if (!parsed) return ctx.fail(L"resource hex is not pairs of hex digits");
        bytes = std::move(*parsed);
    }
    ctx.machine.setResource(static_cast<int>(*id), type, std::move(bytes));
    return true;
}

// op is required. error defaults to 5, times to -1 and skip to 0, and each rule is added in
// document order.
bool readFaultsSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    for (const auto& f : e.children) {
        if (!f.is(L"fail")) return ctx.fail(L"unexpected <" + f.name + L">, expected <fail>");
        FaultRule rule;
        rule.operation = f.attributeOr(L"op", L"");
        if (rule.operation.empty()) return ctx.fail(L"<fail> needs an op");
        rule.subject = f.attributeOr(L"subject", L"");
        auto error = ctx.integer(f, L"error", 5);
        auto times = ctx.integer(f, L"times", -1);
        auto skip = ctx.integer(f, L"skip", 0);
        if (!error || !times || !skip) return false;
        rule.error = static_cast<Win32Error>(*error);
        rule.remaining = static_cast<int>(*times);
        rule.skip = static_cast<int>(*skip);
        ctx.machine.faults.add(std::move(rule));
    }
    return true;
}

}  // namespace pos::sim
