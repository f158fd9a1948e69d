// Start-up work of the installer: open the resource archive (1,000 entries),
// read the resource map, load a language file, build the model catalog and
// the application context. Compared with reading the archive's directory
// alone, the cheapest step, in the same run.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "app/app_context.h"
#include "app/entry.h"
#include "catalog/model_catalog.h"
#include "i18n/language_loader.h"
#include "platform/sim/sim_machine.h"
#include "formats/archive/zip_archive.h"
#include "toolkit/headless/recording_message_boxes.h"
#include "formats/zip_builder.h"
#include "ui/window_messages.h"

namespace {

// Reads the whole skin file under POS_SKIN_DIR in binary mode, so its bytes, line ends included,
// go into the archive unchanged.
std::string skinFile(const char* name) {
    std::ifstream in(std::string(POS_SKIN_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Built on the first call and kept for the whole process, so both benchmarks open identical bytes;
// BM_StartupWork makes that first call before its timed loop, so building the zip is never timed.
const std::vector<std::uint8_t>& startupArchive() {
    static const std::vector<std::uint8_t> bytes = [] {
        pos::tk::test::ZipBuilder zip;
        zip.add("res.xml", "<Res><Layout id=\"XML_MAIN\" file=\"main.xml\"/><Layout id=\"XML_MSG\" file=\"msg.xml\"/></Res>");
        zip.add("lan_en.xml", skinFile("lan_en.xml"));
        zip.add("lan_cn.xml", skinFile("lan_cn.xml"));
        // Together with res.xml and the two language files, 997 images make the archive's 1,000
        // entries; each image holds 200 to 249 copies of one letter, e.g. i = 53 gives 203 bytes
        // of 'b'.
        for (int i = 0; i < 997; ++i)
            zip.add("main/image_" + std::to_string(i) + ".png", std::string(200 + i % 50, static_cast<char>('a' + i % 26)));
        return zip.build().bytes;
    }();
    return bytes;
}

// Its window hooks do nothing, so openResourceArchive can run without a real window system; it
// owns the resource manager that the context then reads from.
class BenchToolkit final : public pos::tk::Toolkit {
public:
    void setInstance(void*) override {}
    void setResourceKind(pos::tk::ResourceKind) override {}
    pos::tk::ResourceManager& resources() override { return resources_; }
    pos::tk::MessageBoxes& messageBoxes() override { return boxes_; }
    void runMessageLoop() override {}
    void shutdown() override {}

private:
    pos::tk::ResourceManager resources_;
    pos::tk::RecordingMessageBoxes boxes_;
};

void BM_StartupWork(benchmark::State& state) {
    pos::sim::SimMachine machine;
    // The archive is placed on the simulated machine as resource 129 of kind ZIPRES before timing,
    // where openResourceArchive reaches it through the platform's resources.
    machine.setResource(129, L"ZIPRES", startupArchive());
    for (auto _ : state) {
        // A new toolkit in each iteration means every run opens the archive into an empty resource
        // manager.
        BenchToolkit toolkit;
        pos::openResourceArchive(machine.platform().resources, toolkit);
        pos::AppContext context(pos::AppServices{machine.platform(), toolkit.resources(), pos::kWindowMessageView});
        context.languages.emplace(pos::kLangChinese, pos::LanguageEntry{pos::kLangChinese, L"lan_cn.xml"});
        context.languages.emplace(pos::kLangEnglish, pos::LanguageEntry{pos::kLangEnglish, L"lan_en.xml"});
        // Both languages must be registered before this call, because the start language comes
        // from the context's default.
        if (!pos::loadStartLanguage(context.resources(), context.defaultLanguage())) state.SkipWithError("language file did not load");
        benchmark::DoNotOptimize(context.modelDriverSets.size());
    }
}
BENCHMARK(BM_StartupWork)->Unit(benchmark::kMillisecond);

void BM_ArchiveDirectoryOnly(benchmark::State& state) {
    const auto& bytes = startupArchive();
    for (auto _ : state) {
        // Opens the archive over the same cached bytes; only the entry count is read, so no entry
        // is extracted.
        auto archive = pos::tk::ZipArchive::open(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
        benchmark::DoNotOptimize(archive->entries().size());
    }
}
BENCHMARK(BM_ArchiveDirectoryOnly)->Unit(benchmark::kMillisecond);

}  // namespace
