// The <files> section of a scenario file: folders and files present on the
// machine.
//   <folder path="C:\Program Files (x86)\Corvalen"/>
//   <folder path="C:\Corvalen" userwritable="1" link="0" usersread="0"/>  (permissions: see SimFileNode)
//   <file path="C:\...\RX-POS58.pcd" text="..." size="312" readonly="1"/>
//   <file path="C:\...\install.log" hex="efbbbf3230..."/>
// A file holds its text, its bytes in hex, or `size` bytes of 0x5A.
#include "base/text.h"
#include "platform/sim/scenario_sections.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_machine.h"

namespace pos::sim {

bool readFilesSection(ScenarioContext& ctx, const tk::XmlElement& e) {
    for (const auto& item : e.children) {
        const std::wstring path = item.attributeOr(L"path", L"");
        if (path.size() < 3 || path[1] != L':') return ctx.fail(L"<" + item.name + L"> needs an absolute path");
        if (item.is(L"folder")) {
            auto userWritable = ctx.flag(item, L"userwritable", false);
            auto link = ctx.flag(item, L"link", false);
            auto usersRead = ctx.flag(item, L"usersread", true);
            if (!userWritable || !link || !usersRead) return false;
            setSimFolderSecurity(ctx.machine, path, !*userWritable, *link);
            if (!*usersRead) setSimFolderUsersMayRead(ctx.machine, path, false);
            continue;
        }
        if (!item.is(L"file")) return ctx.fail(L"unexpected <" + item.name + L">, expected <file> or <folder>");
        auto size = ctx.integer(item, L"size", 0);
        auto readOnly = ctx.flag(item, L"readonly", false);
        if (!size || !readOnly) return false;
        if (*size < 0 || *size > (64 << 20)) return ctx.fail(L"file size out of range");
        std::vector<std::uint8_t> bytes;
        if (const auto* text = item.attribute(L"text")) {
            const std::string utf8 = wideToUtf8(*text);
            bytes.assign(utf8.begin(), utf8.end());
        } else if (const auto* hex = item.attribute(L"hex")) {
            auto parsed = parseHexBytes(*hex);
            if (!parsed) return ctx.fail(L"<file> hex is not pairs of hex digits");
            bytes = std::move(*parsed);
        } else {
            bytes.assign(static_cast<std::size_t>(*size), 0x5A);
        }
        addSimFile(ctx.machine, path, std::move(bytes), *readOnly);
    }
    return true;
}

}  // namespace pos::sim
