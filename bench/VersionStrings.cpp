// The side of our reader in bench/version_compare.py: reads file names from standard input,
// one a line, and either prints the eight strings of every translation of each file as JSON
// lines, or only reads the files' bytes for comparison. The time of the work alone (no process
// start, no printing) goes to standard error as "seconds <s>".
#include "platform/version/ByteView.h"
#include "platform/version/CReadOnlyFile.h"
#include "platform/version/CVersionStringInfo.h"
#include "platform/version/VersionInfo.h"
#include "platform/version/VersionResource.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Returns JSON null when the file has no readable version resource and an empty array when it has
// no translation table. Otherwise it returns one [key, strings] pair per translation.
Json ReadStrings(const std::string& file) {
    const VersionResource resource = ReadVersionResource(file);
    if (!resource)
        return nullptr;
    std::vector<BYTE> buffer = MakeVersionInfoBuffer(resource.Value());
    void* value = nullptr;
    unsigned length = 0;
    Json translations = Json::array();
    if (!VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", &value, &length))
        return translations;
    // Only whole four-byte entries are kept: a length of 10 yields 8 bytes, that is two
    // translations.
    const std::vector<BYTE> table(static_cast<BYTE*>(value),
                                  static_cast<BYTE*>(value) + length / 4 * 4);
    for (std::size_t i = 0; i < table.size(); i += 4) {
        char key[16];
        // Each entry is two little-endian 16-bit words printed high byte first, so the bytes 01 02
        // 03 04 become the key "02010403".
        std::snprintf(key, sizeof key, "%02X%02X%02X%02X", table[i + 1], table[i], table[i + 3],
                      table[i + 2]);
        Json strings = Json::object();
        // Strings the block lacks are left out of the object rather than written empty.
        for (int index = 0; index < CVersionStringInfo::kStringCount; ++index) {
            const char* name = CVersionStringInfo::ValueName(index);
            const std::string query = std::string("\\StringFileInfo\\") + key + name;
            // The JSON name drops the value name's first character, which in the query follows the
            // translation key directly.
            if (VerQueryValueA(buffer.data(), query.c_str(), &value, &length))
                strings[name + 1] = std::string(static_cast<const char*>(value), length);
        }
        translations.push_back({key, std::move(strings)});
    }
    return translations;
}

// What a plain reader of the same information must read at least: the headers and the whole
// resource section.
std::size_t ReadHeadersAndResources(const std::string& file) {
    CReadOnlyFile source;
    std::vector<BYTE> bytes;
    // Reads at most the first 4,096 bytes, or the whole file if it is smaller. A failed open or
    // read counts 0 bytes.
    if (source.Open(file) != 0 ||
        !source.ReadAt(0, std::min<std::uint64_t>(4096, source.Size()), bytes))
        return 0;
    const CByteView head(bytes);
    // Header fields that lie outside the bytes read fall back to 0 through value_or, so a short or
    // foreign file yields few or no sections instead of an error.
    const DWORD lfanew = head.Dword(0x3C).value_or(0);
    const WORD sections = head.Word(lfanew + 6).value_or(0);
    const WORD optionalSize = head.Word(lfanew + 20).value_or(0);
    const WORD magic = head.Word(lfanew + 24).value_or(0);
    // Where the resource address is read depends on the magic value read just before it.
    const DWORD resourceRva =
        head.Dword(lfanew + 24 + (magic == 0x20B ? 112 : 96) + 16).value_or(0);
    // The total starts with the header bytes already read.
    std::size_t total = bytes.size();
    for (WORD i = 0; i < sections; ++i) {
        // Section entries follow the optional header, 40 bytes apart. A section is read only when
        // its address equals the resource address and all three fields were in range.
        const std::uint64_t at = lfanew + 24 + optionalSize + i * 40ull;
        const auto va = head.Dword(at + 12);
        const auto rawSize = head.Dword(at + 16);
        const auto rawAt = head.Dword(at + 20);
        if (va && rawSize && rawAt && *va == resourceRva) {
            std::vector<BYTE> section;
            if (source.ReadAt(*rawAt, *rawSize, section))
                total += section.size();
        }
    }
    return total;
}

// Counts the bytes of the whole file; 0 when it cannot be opened or read.
std::size_t ReadWholeFile(const std::string& file) {
    CReadOnlyFile source;
    std::vector<BYTE> bytes;
    if (source.Open(file) != 0 || !source.ReadAt(0, source.Size(), bytes))
        return 0;
    return bytes.size();
}

} // namespace

int main(int argc, char* argv[]) {
    // Without an argument the mode is "strings". Any mode other than "strings" or "read-resources"
    // reads whole files.
    const std::string mode = argc > 1 ? argv[1] : "strings";
    std::vector<std::string> files;
    for (std::string line; std::getline(std::cin, line);)
        files.push_back(line);

    // Results are kept until the timing ends, so printing stays out of the measured time.
    std::vector<Json> results(files.size());
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (mode == "strings")
            results[i] = ReadStrings(files[i]);
        else if (mode == "read-resources")
            bytes += ReadHeadersAndResources(files[i]);
        else
            bytes += ReadWholeFile(files[i]);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    if (mode == "strings")
        for (std::size_t i = 0; i < files.size(); ++i)
            std::cout << Json({{"file", files[i]}, {"translations", results[i]}}).dump() << '\n';
    // bytes stays 0 in "strings" mode.
    std::cerr << "seconds " << elapsed.count() << " bytes " << bytes << '\n';
    return 0;
}
