// Staging a model's driver files from the resource archive into the driver
// directory, against the plain way (inflate each member, write it with one
// file write) in the same run; and the staging step's peak memory.
//
// Read: BM_StageModelFiles / BM_PlainInflateAndWrite should stay <= 1.2.
// BM_StagingPeakMemory reports peak_extra (bytes allocated at the peak,
// beyond what was live before) and budget (twice the largest member; the
// archive itself is already in memory before the step).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

#include "../tools/testpackage/test_package.h"
#include "platform/error_text.h"
#include "base/text.h"
#include "catalog/model_driver_set.h"
#include "engine/archive_copy.h"
#include "platform/sim/sim_machine.h"

namespace {

// Allocation tracking for the memory benchmark only (off otherwise).
std::atomic<bool> g_tracking{false};
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void noteAllocation(void* p) {
    if (!p || !g_tracking.load(std::memory_order_relaxed)) return;
    const long long now = g_live.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                          static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
}

}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    noteAllocation(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (p && g_tracking.load(std::memory_order_relaxed)) g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace pos {
namespace {

constexpr wchar_t kDriverDirectory[] = L"C:\\Windows\\system32\\spool\\DRIVERS\\x64\\";

struct Fixture {
    Fixture() {
        zip = std::make_shared<std::vector<std::uint8_t>>(testpackage::packZip(testpackage::driverPackageFiles()));
        resources.setResourceZip(*zip, zip);
        const ModelDriverSet set = buildModelDriverSets().at(6);
        paths = set.packageFiles;
        const auto& arch = architectureFiles(set, arch::kAmd64);
        paths.insert(paths.end(), arch.begin(), arch.end());
    }
    std::shared_ptr<std::vector<std::uint8_t>> zip;
    tk::ResourceManager resources;
    std::vector<std::wstring> paths;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_StageModelFiles(benchmark::State& state) {
    Fixture& f = fixture();
    sim::SimMachine machine;
    std::unique_ptr<OpenFolder> folder;
    if (machine.platform().fileSystem.openFolder(kDriverDirectory, folder) != err::kSuccess) state.SkipWithError("no folder");
    for (auto _ : state) {
        std::vector<std::wstring> names;
        std::vector<std::uint8_t> scratch;
        for (const auto& path : f.paths)
            if (copyArchiveFile(f.resources, *folder, path, names, scratch) != err::kSuccess)
                state.SkipWithError("copy failed");
    }
}
BENCHMARK(BM_StageModelFiles)->Unit(benchmark::kMicrosecond);

void BM_PlainInflateAndWrite(benchmark::State& state) {
    Fixture& f = fixture();
    sim::SimMachine machine;
    std::unique_ptr<OpenFolder> folder;
    if (machine.platform().fileSystem.openFolder(kDriverDirectory, folder) != err::kSuccess) state.SkipWithError("no folder");
    const tk::ZipArchive& archive = *f.resources.archive();
    for (auto _ : state) {
        for (const auto& path : f.paths) {
            std::wstring entry = path;
            for (auto& c : entry)
                if (c == L'\\') c = L'/';
            std::vector<std::uint8_t> bytes;
            if (archive.extract(wideToUtf8(entry), bytes) != tk::ZipError::None ||
                writeFileInPlace(*folder, fileNameOfPath(path), bytes) != err::kSuccess)
                state.SkipWithError("plain copy failed");
        }
    }
}
BENCHMARK(BM_PlainInflateAndWrite)->Unit(benchmark::kMicrosecond);

// A file system that keeps nothing, so the measurement sees the staging
// step's own memory rather than the simulated disk's.
class DiscardingNewFile final : public NewFile {
public:
    const std::wstring& name() const noexcept override { return name_; }
    Win32Error write(std::span<const std::uint8_t>) override { return 0; }
    Win32Error commit(std::wstring_view, bool) override { return 0; }

private:
    std::wstring name_ = L"x.tmp";
};

class DiscardingFolder final : public OpenFolder {
public:
    const std::wstring& path() const noexcept override { return path_; }
    Result<std::vector<FileEntry>> list() override { return Result<std::vector<FileEntry>>::success({}); }
    Win32Error openFolder(std::wstring_view, std::unique_ptr<OpenFolder>&) override { return 2; }
    Win32Error createFolder(std::wstring_view, FolderProtection, std::unique_ptr<OpenFolder>&) override { return 5; }
    Win32Error createNewFile(std::wstring_view, std::unique_ptr<NewFile>& out) override {
        out = std::make_unique<DiscardingNewFile>();
        return 0;
    }
    Win32Error openAppendFile(std::wstring_view, AppendOpen, std::unique_ptr<AppendFile>&) override { return 5; }
    Win32Error renameEntry(std::wstring_view, std::wstring_view) override { return 0; }
    Win32Error deleteEntry(std::wstring_view) override { return 0; }
    Result<bool> onlyAdministratorsCanWrite() override { return Result<bool>::success(true); }

private:
    std::wstring path_ = L"C:\\Windows\\system32\\spool\\DRIVERS\\x64";
};

void BM_StagingPeakMemory(benchmark::State& state) {
    Fixture& f = fixture();
    DiscardingFolder files;
    std::size_t largest = 0;
    for (const auto& e : f.resources.archive()->entries()) largest = std::max<std::size_t>(largest, e.uncompressedSize);
    long long peakExtra = 0;
    for (auto _ : state) {
        g_live = 0;
        g_peak = 0;
        g_tracking = true;
        {
            std::vector<std::wstring> names;
            std::vector<std::uint8_t> scratch;
            for (const auto& path : f.paths)
                (void)copyArchiveFile(f.resources, files, path, names, scratch);
        }
        g_tracking = false;
        peakExtra = std::max(peakExtra, g_peak.load());
    }
    state.counters["peak_extra"] = static_cast<double>(peakExtra);
    state.counters["budget"] = static_cast<double>(2 * largest);
    state.counters["archive"] = static_cast<double>(f.zip->size());
}
BENCHMARK(BM_StagingPeakMemory)->Iterations(5);

}  // namespace
}  // namespace pos
