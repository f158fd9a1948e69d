// The generated test driver package: placeholder files under the names of
// the maker's driver package (driver/c15/...), for tests, benchmarks, the
// scenario runner and the demo. The files are NOT drivers: each says so in
// its first line. Header-only, so every host and test program can use it
// without a library of its own.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <zlib.h>

namespace pos::testpackage {

// With the default, the package has no INF or common files; only driverPackageFiles reads this
// flag.
struct PackageOptions {
    // Adds what the maker's package lacks for the plug-and-play path: the
    // INF files of both models (which name the staged files), the label
    // driver's files and the Unidrv common files.
    bool installerFiles = false;
};

// Deterministic filler that compresses about as well as program code.
inline std::string fillerBytes(const std::string& seed, std::size_t size) {
    // Every file opens with this marker line naming its seed; a size shorter than the line keeps
    // only part of it, since the result is cut to size at the end.
    std::string out = "PLACEHOLDER " + seed + " -- generated for tests, not a printer driver\r\n";
    // The seed is hashed with 32-bit FNV-1a and then stepped by xorshift (13, 17, 5), so the same
    // seed always yields the same bytes.
    std::uint32_t x = 2166136261u;
    for (char c : seed) x = (x ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // Each step appends either eight copies of one byte (low three bits 0, 1 or 2, three cases in
    // eight) or a single byte, so the string can overshoot size by up to seven bytes.
    while (out.size() < size) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Runs of repeated words among random bytes, as in a DLL.
        if ((x & 7) < 3) out.append(8, static_cast<char>(x >> 8));
        else out.push_back(static_cast<char>(x >> 16));
    }
    // Trims the last run's overshoot so the result is exactly size bytes.
    out.resize(size);
    return out;
}

// Builds a test INF for one paper width; e.g. "58" gives model RX-POS58, install section RXPOS58
// and the DLL names PAGEPOS58LABELUI_TY.dll and PAGEPOS58LABELUNI_TY.dll.
inline std::string infText(const std::string& width) {
    const std::string model = "RX-POS" + width;
    const std::string ui = "PAGEPOS" + width + "LABELUI_TY.dll", uni = "PAGEPOS" + width + "LABELUNI_TY.dll";
    std::string t = "; Test INF generated for the simulated machine; not the maker's INF.\r\n"
                    "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Printer\r\n"
                    "ClassGuid={4D36E979-E325-11CE-BFC1-08002BE10318}\r\nProvider=MQ\r\nCatalogFile=mqtspl.cat\r\n"
                    "[Manufacturer]\r\nCorvalen=Corvalen,NTx86,NTamd64,NTia64\r\n";
    // One model section per architecture named under [Manufacturer], each mapping the model to the
    // same install section and hardware ID.
    for (const char* arch : {"NTx86", "NTamd64", "NTia64"})
        t += std::string("[Corvalen.") + arch + "]\r\n\"" + model + "\" = RXPOS" + width + ", USBPRINT\\MQ-TSPL-7319\r\n";
    t += "[RXPOS" + width + "]\r\nCopyFiles=RXPOS" + width + "_FILES\r\nDataFile=mqlabel.pcd\r\n";
    t += "[SourceDisksNames]\r\n1 = \"Corvalen\"\r\n";
    t += "[SourceDisksFiles]\r\nmqlabel.pcd = 1\r\nplotui.hlp = 1\r\n";
    // The per-architecture source lists put both DLLs and UNIDRV.DLL in i386, AMD64 or IA64,
    // folders that driverPackageFiles fills with common files when installerFiles is set.
    for (const auto& [section, folder] : {std::pair<const char*, const char*>{"x86", "i386"}, {"amd64", "AMD64"},
                                          {"ia64", "IA64"}})
        t += std::string("[SourceDisksFiles.") + section + "]\r\n" + ui + " = 1," + folder + "\r\n" + uni + " = 1," +
             folder + "\r\nUNIDRV.DLL = 1," + folder + "\r\n";
    return t;
}

// Archive path (forward slashes) -> content.
inline std::map<std::string, std::string> driverPackageFiles(const PackageOptions& options = {}) {
    // A sorted map, so packZip stores entries in path order and the same options always give the
    // same archive.
    std::map<std::string, std::string> files;
    const std::string root = "driver/c15/";
    // Four folders times two widths gives sixteen DLLs (160 KiB UI, 320 KiB UNI), each seeded with
    // its own path so no two match.
    for (const char* arch : {"Driver32", "Driver64", "IA64", "ARM64"}) {
        for (const char* width : {"58", "80"}) {
            const std::string ui = std::string("PAGEPOS") + width + "LABELUI_TY.dll";
            const std::string uni = std::string("PAGEPOS") + width + "LABELUNI_TY.dll";
            files[root + arch + "/" + ui] = fillerBytes(std::string(arch) + "/" + ui, 160 * 1024);
            files[root + arch + "/" + uni] = fillerBytes(std::string(arch) + "/" + uni, 320 * 1024);
        }
    }
    for (const char* width : {"58", "80"}) {
        const std::string model = std::string("RX-POS") + width;
        files[root + model + ".pcd"] = fillerBytes(model + ".pcd", 312);
        files[root + model + ".hlp"] = fillerBytes(model + ".hlp", 24 * 1024);
    }
    files[root + "corvalen.cer"] = fillerBytes("corvalen.cer", 1200);
    files[root + "mqtspl.cat"] = fillerBytes("mqtspl.cat", 9000);
    for (const char* tool : {"devcon32.exe", "devcon64.exe", "devconARM64.exe", "devconXP32.exe"})
        files[root + tool] = fillerBytes(tool, 80 * 1024);
    // The INFs name mqlabel.pcd and plotui.hlp as source files, so both are added with them.
    if (options.installerFiles) {
        files[root + "RXPOS58.inf"] = infText("58");
        files[root + "RXPOS80.inf"] = infText("80");
        files[root + "CVLABELNew.inf"] = fillerBytes("CVLABELNew.inf", 4000);
        files[root + "plotui.hlp"] = fillerBytes("plotui.hlp", 8000);
        files[root + "mqlabel.pcd"] = fillerBytes("mqlabel.pcd", 312);
        // Five folders times eight common files gives forty entries; Driver32 and Driver64 get
        // them too.
        for (const char* arch : {"i386", "AMD64", "IA64", "Driver32", "Driver64"})
            for (const char* common : {"UNIDRV.DLL", "UNIDRV.HLP", "UNIDRVUI.DLL", "UNIRES.DLL", "STDNAMES.GPD",
                                       "STDDTYPE.GDL", "STDSCHEM.GDL", "STDSCHMX.GDL"})
                files[root + arch + "/" + common] = fillerBytes(std::string(arch) + "/" + common, 2000);
    }
    return files;
}

// A zip archive of the files, deflated (level 6), as the resource archive
// holds them.
inline std::vector<std::uint8_t> packZip(const std::map<std::string, std::string>& files) {
    std::vector<std::uint8_t> out, directory;
    // Zip fields are little-endian; put16 writes the low 16 bits of x, low byte first.
    const auto put16 = [](std::vector<std::uint8_t>& v, std::uint32_t x) {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    };
    const auto put32 = [&](std::vector<std::uint8_t>& v, std::uint32_t x) {
        put16(v, x & 0xFFFF);
        put16(v, x >> 16);
    };
    // Sixteen bits, as the end record stores entry counts.
    std::uint16_t count = 0;
    for (const auto& file : files) {
        // Named references: lambdas below may not capture structured bindings.
        const auto& name = file.first;
        const auto& content = file.second;
        const auto* data = reinterpret_cast<const Bytef*>(content.data());
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(content.size())));
        // compressBound plus slack lets one Z_FINISH call write the whole stream.
        std::vector<std::uint8_t> packed(compressBound(static_cast<uLong>(content.size())) + 64);
        z_stream z{};
        // Negative window bits give raw deflate without zlib's header and checksum, as zip method
        // 8 expects; the CRC-32 above stands in for the checksum.
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(content.size());
        z.next_out = packed.data();
        z.avail_out = static_cast<uInt>(packed.size());
        deflate(&z, Z_FINISH);
        packed.resize(z.total_out);
        deflateEnd(&z);
        // Taken before the local header is written, since the central record points at that
        // header's start.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        // Writes the local header, or with central set the central record, which adds
        // version-made-by before and the comment, disk, attribute and offset fields after.
        const auto header = [&](std::vector<std::uint8_t>& v, bool central) {
            put32(v, central ? 0x02014b50 : 0x04034b50);
            if (central) put16(v, 20);
            // Version 20, no flags, deflate, and fixed time and date fields, so the bytes do not
            // depend on when the archive is built.
            put16(v, 20);
            put16(v, 0);
            put16(v, 8);
            put16(v, 0);
            put16(v, 0x21);
            put32(v, crc);
            put32(v, static_cast<std::uint32_t>(packed.size()));
            put32(v, static_cast<std::uint32_t>(content.size()));
            put16(v, static_cast<std::uint32_t>(name.size()));
            put16(v, 0);
            if (central) {
                put16(v, 0);
                put16(v, 0);
                put16(v, 0);
                put32(v, 0);
                put32(v, offset);
            }
            v.insert(v.end(), name.begin(), name.end());
        };
        header(out, false);
        out.insert(out.end(), packed.begin(), packed.end());
        // Central records collect in directory and are appended after all file data.
        header(directory, true);
        ++count;
    }
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    // End record: one disk, the entry count twice, directory size and offset, no comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

}  // namespace pos::testpackage
