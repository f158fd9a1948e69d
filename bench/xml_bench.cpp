// Parsing a language file against the cost of only converting its bytes to
// a wide string (the least any reader must do): parse_cost = parse time /
// conversion time, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "base/text.h"
#include "formats/xml/xml_document.h"

namespace {

// A language file of 210 texts, with comments and non-ASCII values.
std::string languageFile() {
    // A UTF-8 byte order mark and CRLF line ends come before the content, so the parser has to get
    // past both.
    std::string xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Res>\r\n";
    for (int i = 0; i < 210; ++i) {
        // A comment comes before every 25th text: at i = 0, 25, …, 200, which gives nine comments,
        // group 0 to group 8.
        if (i % 25 == 0) xml += "  <!-- group " + std::to_string(i / 25) + " -->\r\n";
        xml += "  <Text id=\"tip.message" + std::to_string(i) + "\" value=\"";
        // Odd i get an ASCII message with an &amp; entity, even i a multi-byte UTF-8 value, so
        // both kinds of text are parsed.
        xml += (i % 2) ? "Installation failed with error message:%s &amp; retry"
                       : "\xE5\xAE\x89\xE8\xA3\x85\xE9\xA9\xB1\xE5\x8A\xA8\xE5\xA4\xB1\xE8\xB4\xA5:%s";
        xml += "\"/>\r\n";
    }
    return xml + "</Res>\r\n";
}

void BM_XmlParseLanguageFile(benchmark::State& state) {
    const std::string xml = languageFile();
    for (auto _ : state) {
        pos::tk::XmlParseResult result = pos::tk::parseXml(xml);
        if (!result.ok) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(result.root.children.data());
    }
    // Sets the total bytes handled over all iterations, so the report shows parsing throughput in
    // bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_XmlParseLanguageFile)->Unit(benchmark::kMicrosecond);

// Times both steps inside one loop with its own clock, so the ratio compares runs made under the
// same conditions.
void BM_XmlParseVsUtf8ToWide(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string xml = languageFile();
    Clock::duration parseTime{}, convertTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pos::tk::XmlParseResult result = pos::tk::parseXml(xml);
        const auto t1 = Clock::now();
        std::wstring wide = pos::utf8ToWide(xml);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(result.root.children.data());
        benchmark::DoNotOptimize(wide.data());
        parseTime += t1 - t0;
        convertTime += t2 - t1;
        // With UseManualTime, the reported time is parse plus conversion for each iteration.
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["parse_us"] =
        std::chrono::duration<double, std::micro>(parseTime).count() / static_cast<double>(state.iterations());
    // A ratio of raw clock ticks, so the units cancel: a parse of 300 µs against a conversion of
    // 20 µs gives 15.
    state.counters["parse_cost"] =
        static_cast<double>(parseTime.count()) / static_cast<double>(convertTime.count());
}
BENCHMARK(BM_XmlParseVsUtf8ToWide)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
