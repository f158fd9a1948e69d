#include <fstream>
#include <iterator>

#include "resource_checks.h"
#include "formats/archive/zip_archive.h"
#include "formats/xml/xml_document.h"

namespace check {
namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under `dir` is the member `prefix` + its relative path, with
// the same bytes.
void sameFiles(Report& report, const pos::tk::ZipArchive& zip, const std::filesystem::path& dir,
               const std::string& prefix) {
    std::error_code error;
    std::size_t files = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir, error)) {
        if (!item.is_regular_file()) continue;
        ++files;
        const std::string member = prefix + item.path().lexically_relative(dir).generic_string();
        std::vector<std::uint8_t> packed;
        if (zip.extract(member, packed) != pos::tk::ZipError::None) report.fail("archive lacks " + member);
        else if (packed != readFile(item.path())) report.fail("archive member " + member + " differs from its source");
    }
    if (error || files == 0) report.fail("no files read from " + dir.string());
}

}  // namespace

void archive(Report& report, std::span<const std::uint8_t> bytes, const std::filesystem::path& skinDir,
             const std::filesystem::path& driverDir) {
    if (bytes.empty()) return report.fail("no archive (resource 129 of type ZIPRES)");
    const auto zip = pos::tk::ZipArchive::open(bytes);
    if (!zip) return report.fail("resource 129 is not a readable zip archive");
    report.archiveMembers = zip->entries().size();

    std::vector<std::uint8_t> map;
    if (zip->extract("res.xml", map) != pos::tk::ZipError::None) return report.fail("archive lacks res.xml");
    const auto parsed = pos::tk::parseXml(std::string_view(reinterpret_cast<const char*>(map.data()), map.size()));
    if (!parsed.ok) return report.fail("res.xml is not well-formed");
    std::size_t named = 0;
    for (const auto& element : parsed.root.children) {
        const std::wstring* file = element.attribute(L"file");
        if (!file) continue;
        ++named;
        const std::string member(file->begin(), file->end());
        std::vector<std::uint8_t> content;
        if (zip->extract(member, content) != pos::tk::ZipError::None || content.empty())
            report.fail("archive lacks " + member + ", which res.xml names");
    }
    if (named == 0) report.fail("res.xml names no file");

    sameFiles(report, *zip, skinDir, "");
    if (!driverDir.empty()) {
        sameFiles(report, *zip, driverDir, "driver/c15/");
    } else {
        for (const auto& entry : zip->entries())
            if (entry.name.rfind("driver/", 0) == 0) {
                report.fail("archive carries " + entry.name + " though no driver folder was packed");
                break;
            }
    }
}

}  // namespace check
