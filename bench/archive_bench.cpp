// Extraction speed of the resource archive against zlib's own inflate of the
// same deflate stream. ZipArchive::extract also allocates the output and
// checks the CRC-32; zlib alone does neither. The combined benchmark runs both
// in turn on every iteration and reports speed_ratio = extract speed / zlib
// speed, so both are measured under the same conditions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "formats/archive/zip_archive.h"
#include "formats/zip_builder.h"

namespace {

constexpr std::size_t kPayloadSize = 4 * 1024 * 1024;

// Four MiB resembling a driver package: blocks of text (INF-like lines and
// XML), machine code with a skewed byte distribution, zero padding and
// already-compressed data, in a fixed pseudo-random order.
std::vector<std::uint8_t> makePayload() {
    static constexpr std::string_view kWords[] = {
        "[Manufacturer]", "DriverVer=", "CopyFiles=", "RXPOS58.dll", "unidrv", "%ProviderName%",
        "<Text id=\"", "\" value=\"", "\"/>\r\n", "printer", "USB001", "ESC/POS", "0x0485", "\r\n",
        "Setup", "Data", "=", ",", " ", " ", " "};
    std::mt19937 rng(20240601);
    std::vector<std::uint8_t> out;
    out.reserve(kPayloadSize);
    while (out.size() < kPayloadSize) {
        const std::size_t block = 4096 + rng() % 61440;
        const std::size_t end = std::min(kPayloadSize, out.size() + block);
        switch (rng() % 10) {
        case 0: case 1: case 2: case 3:  // text
            while (out.size() < end) {
                const std::string_view w = kWords[rng() % std::size(kWords)];
                out.insert(out.end(), w.begin(), w.end());
            }
            out.resize(end);
            break;
        case 4: case 5: case 6:  // code: a few opcodes are common, most bytes rare
            while (out.size() < end) {
                const std::uint32_t r = rng();
                const unsigned bits = 1 + (r & 7);
                out.push_back(static_cast<std::uint8_t>((r >> 8) & ((1u << bits) - 1)));
            }
            break;
        case 7:  // padding
            out.resize(end, 0);
            break;
        default:  // compressed images and the like
            while (out.size() < end) out.push_back(static_cast<std::uint8_t>(rng()));
            break;
        }
    }
    return out;
}

struct Fixture {
    std::vector<std::uint8_t> payload = makePayload();
    pos::tk::test::BuiltZip zip;
    std::optional<pos::tk::ZipArchive> archive;
    std::vector<std::uint8_t> deflated;  // the member's raw deflate stream

    Fixture() {
        pos::tk::test::ZipMember member;
        member.name = "driver/c15/Driver64/payload.dll";
        member.data = payload;
        zip = pos::tk::test::ZipBuilder().add(member).build();
        archive = pos::tk::ZipArchive::open(std::span<const std::uint8_t>(zip.bytes));
        if (!archive) throw std::runtime_error("archive did not open");
        const auto first = zip.bytes.begin() + static_cast<std::ptrdiff_t>(zip.dataOffsets[0]);
        deflated.assign(first, first + static_cast<std::ptrdiff_t>(zip.dataSizes[0]));
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void archiveExtract(const Fixture& f, std::vector<std::uint8_t>& out) {
    if (f.archive->extract(f.archive->entries()[0], out) != pos::tk::ZipError::None)
        throw std::runtime_error("extract failed");
}

void zlibInflate(const Fixture& f, std::vector<std::uint8_t>& out) {
    z_stream zs{};
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) throw std::runtime_error("inflateInit2");
    zs.next_in = const_cast<Bytef*>(f.deflated.data());
    zs.avail_in = static_cast<uInt>(f.deflated.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    if (status != Z_STREAM_END) throw std::runtime_error("inflate failed");
}

void BM_ArchiveExtract(benchmark::State& state) {
    const Fixture& f = fixture();
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        archiveExtract(f, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.payload.size()));
    state.counters["ratio"] = static_cast<double>(f.payload.size()) / static_cast<double>(f.deflated.size());
}
BENCHMARK(BM_ArchiveExtract)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
    const Fixture& f = fixture();
    std::vector<std::uint8_t> out(f.payload.size());
    for (auto _ : state) {
        zlibInflate(f, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.payload.size()));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

// Both in turn on every iteration; the ratio is the speed of extract
// relative to zlib's (1.0 = as fast, above 0.9 is the goal).
void BM_ArchiveExtractVsZlibInflate(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Fixture& f = fixture();
    std::vector<std::uint8_t> extracted;
    std::vector<std::uint8_t> inflated(f.payload.size());
    Clock::duration extractTime{}, zlibTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        archiveExtract(f, extracted);
        const auto t1 = Clock::now();
        zlibInflate(f, inflated);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(extracted.data());
        benchmark::DoNotOptimize(inflated.data());
        extractTime += t1 - t0;
        zlibTime += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double megabytes = static_cast<double>(state.iterations() * f.payload.size()) / 1e6;
    state.counters["extract_MBps"] = megabytes / std::chrono::duration<double>(extractTime).count();
    state.counters["zlib_MBps"] = megabytes / std::chrono::duration<double>(zlibTime).count();
    state.counters["speed_ratio"] = static_cast<double>(zlibTime.count()) / static_cast<double>(extractTime.count());
}
BENCHMARK(BM_ArchiveExtractVsZlibInflate)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
