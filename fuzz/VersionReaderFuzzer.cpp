/*
 * Fuzzes the version-resource reader. The bytes are first read as a whole file through a
 * prefix-caching source, and if the format is not recognised, read again as raw resource data. Any
 * block that reads is then queried through VerQueryValueA: its root, its string table, and eight
 * standard strings for each listed translation. The fuzzer traps when a returned string's length
 * differs from its strlen.
 */
#include "platform/version/CMemorySource.h"
#include "platform/version/CPrefixCachedSource.h"
#include "platform/version/VersionBlock.h"
#include "platform/version/VersionInfo.h"
#include "platform/version/VersionResource.h"

#include <cstdio>
#include <cstring>

namespace {

void QueryEverything(const std::vector<BYTE>& block) {
    std::vector<BYTE> buffer = MakeVersionInfoBuffer(block);
    void* value = nullptr;
    unsigned length = 0;
    VerQueryValueA(buffer.data(), "\\", &value, &length);
    VerQueryValueA(buffer.data(), "\\StringFileInfo", &value, &length);
    if (!VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", &value, &length))
        return;
    // Rounding the length down to a multiple of four drops a trailing partial entry, so the loop
    // below reads whole four-byte entries only.
    std::vector<BYTE> translations(static_cast<BYTE*>(value),
                                   static_cast<BYTE*>(value) + length / 4 * 4);
    static const char* const kNames[] = {"CompanyName",  "FileDescription", "FileVersion",
                                         "InternalName", "LegalCopyright",  "OriginalFilename",
                                         "ProductName",  "ProductVersion"};
    // At most 16 translations, 64 bytes, are queried, which caps the work done for each input.
    for (std::size_t i = 0; i < translations.size() && i < 64; i += 4) {
        // Each entry is two little-endian 16-bit words, and the first becomes the high half. For
        // example, bytes 09 04 E4 04 give the block name 040904E4.
        const unsigned key = (translations[i] | translations[i + 1] << 8) << 16 |
                             translations[i + 2] | translations[i + 3] << 8;
        for (const char* name : kNames) {
            char query[64];
            // The longest query, with OriginalFilename, is 41 characters, which fits the 64-byte
            // buffer.
            std::snprintf(query, sizeof query, "\\StringFileInfo\\%08X\\%s", key, name);
            // The length VerQueryValueA reports must equal the strlen of the string it returns.
            if (VerQueryValueA(buffer.data(), query, &value, &length) &&
                std::strlen(static_cast<char*>(value)) != length)
                __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CMemorySource source(data, size);
    VersionResource resource = ReadVersionResource(CPrefixCachedSource(source));
    // Only an unknown format gets the second reading as raw resource data; any other read error
    // ends the run there.
    if (VersionReadErrorOf(resource) == VersionReadError::UnknownFormat)
        resource = VersionBlockFromResourceData(std::vector<BYTE>(data, data + size));
    if (resource)
        QueryEverything(resource.Value());
    return 0;
}
