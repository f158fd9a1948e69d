// Opens arbitrary bytes as a resource archive, looks every entry up by its
// name and extracts it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "formats/archive/zip_archive.h"

namespace {

// Aborts the process, so the fuzzer records the input as a crash whenever a stated property fails.
void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto archive = pos::tk::ZipArchive::open(std::span<const std::uint8_t>(data, size));
    if (!archive) return 0;
    std::vector<std::uint8_t> out;
    std::size_t tried = 0;
    for (const pos::tk::ZipEntry& entry : archive->entries()) {
        // Only the first 64 entries are tried: the 65th breaks out before any lookup, so an
        // archive with a huge directory cannot make one input slow.
        if (++tried > 64) break;
        const pos::tk::ZipEntry* found = archive->find(entry.name);
        // Only non-null is checked, since with duplicate names the lookup may return a different
        // entry of the same name.
        check(found != nullptr);
        // The same buffer is reused for every entry: success must leave exactly uncompressedSize
        // bytes in it, and a failure must leave it empty.
        const pos::tk::ZipError error = archive->extract(entry, out);
        if (error == pos::tk::ZipError::None)
            check(out.size() == entry.uncompressedSize);
        else
            check(out.empty());
    }
    return 0;
}
