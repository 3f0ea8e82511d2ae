/*
 * Checks that ReadVersionResource finds the version block in the .rsrc_version section of ELF
 * files and refuses malformed ones. One test reads a module built with the section and one reads
 * the test program itself, which lacks it; the others build a minimal ELF image in memory with
 * BuildElf and read it through CMemorySource. BuildElf records where the version section's header
 * and e_shstrndx lie, so each broken case can damage one field and expect Malformed or
 * NoVersionResource.
 */
#include "platform/version/CMemorySource.h"
#include "platform/version/VersionInfo.h"
#include "platform/version/VersionResource.h"
#include "support/VersionImageBuilder.h"
#include "support/VersionQuery.h"

#include <gtest/gtest.h>

namespace {

using namespace version_image;

TEST(ElfVersionTest, ReadsTheSectionOfABuiltModule) {
    std::vector<BYTE> buffer = VersionBuffer(TOOLSHED_VERSION_SECTION_MODULE);
    ASSERT_FALSE(buffer.empty());
    EXPECT_EQ(QueryText(buffer, "\\StringFileInfo\\040904B0\\FileVersion"),
              TOOLSHED_PROJECT_VERSION);
    EXPECT_EQ(QueryText(buffer, "\\StringFileInfo\\040904B0\\OriginalFilename"),
              "libversion_section_module.so");
    EXPECT_EQ(QueryBinary(buffer, "\\VarFileInfo\\Translation"),
              (std::vector<BYTE>{0x09, 0x04, 0xB0, 0x04}));
}

TEST(ElfVersionTest, AModuleWithoutTheSectionHasNoVersion) {
    // /proc/self/exe is this test program, an ELF file without the section.
    EXPECT_EQ(VersionReadErrorOf(ReadVersionResource("/proc/self/exe")),
              VersionReadError::NoVersionResource);
}

// A minimal ELF file: the header, then sections null, ".shstrtab" and ".rsrc_version" with their
// contents, then the section table.
struct ElfImage {
    Bytes bytes;
    std::size_t versionHeader; // file offset of the version section's header
    std::size_t shstrndx;      // file offset of e_shstrndx
};

ElfImage BuildElf(const Bytes& block, bool is64, bool bigEndian) {
    ElfImage image{{}, 0, 0};
    Bytes& b = image.bytes;
    // Writes value in size bytes at offset at, growing the buffer as needed, low byte first or,
    // for big-endian, high byte first.
    const auto put = [&](std::size_t at, std::uint64_t value, unsigned size) {
        if (b.size() < at + size)
            b.resize(at + size);
        for (unsigned i = 0; i < size; ++i)
            b[at + (bigEndian ? size - 1 - i : i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    const unsigned address = is64 ? 8 : 4;
    const std::size_t headerSize = is64 ? 64 : 52;
    const std::size_t entrySize = is64 ? 64 : 40;
    b.resize(headerSize);
    // ELF identification: the magic, then the class (1 for 32-bit, 2 for 64-bit) and the data
    // encoding (1 little-, 2 big-endian).
    b[0] = 0x7F, b[1] = 'E', b[2] = 'L', b[3] = 'F';
    b[4] = is64 ? 2 : 1;
    b[5] = bigEndian ? 2 : 1;
    // The explicit length keeps the embedded NULs: ".shstrtab" starts at offset 1 and
    // ".rsrc_version" at 11, the name offsets the section headers use below.
    const std::string names = std::string("\0.shstrtab\0.rsrc_version\0", 25);
    const std::size_t namesAt = b.size();
    b.insert(b.end(), names.begin(), names.end());
    const std::size_t blockAt = b.size();
    b.insert(b.end(), block.begin(), block.end());
    Align4(b);
    const std::size_t table = b.size();
    // Header field offsets follow the ELF layout for each class; three sections, with the names
    // section at index 1.
    put(is64 ? 0x28 : 0x20, table, address); // e_shoff
    put(is64 ? 0x3A : 0x2E, entrySize, 2);   // e_shentsize
    put(is64 ? 0x3C : 0x30, 3, 2);           // e_shnum
    image.shstrndx = is64 ? 0x3E : 0x32;
    put(image.shstrndx, 1, 2);
    const auto section = [&](std::size_t index, std::uint32_t name, std::uint64_t offset,
                             std::uint64_t size) {
        const std::size_t at = table + index * entrySize;
        put(at, name, 4);
        put(at + 4, 1, 4); // SHT_PROGBITS
        put(at + (is64 ? 24 : 16), offset, address);
        put(at + (is64 ? 32 : 20), size, address);
        // Writing the entry's last byte grows the buffer to a full entry even though the later
        // fields stay zero.
        put(at + entrySize - 1, 0, 1);
    };
    section(0, 0, 0, 0);
    section(1, 1, namesAt, names.size());
    section(2, 11, blockAt, block.size());
    // Kept so broken cases can patch the version section's header: +4 is its type and +24 its
    // offset in the 64-bit layout.
    image.versionHeader = table + 2 * entrySize;
    return image;
}

VersionResource Read(const Bytes& bytes) {
    return ReadVersionResource(CMemorySource(bytes.data(), bytes.size()));
}

TEST(ElfVersionTest, ReadsBothClassesAndByteOrders) {
    // All four combinations of class and byte order must give the same strings.
    for (const bool is64 : {false, true})
        for (const bool bigEndian : {false, true}) {
            const VersionResource resource = Read(BuildElf(StandardBlock(), is64, bigEndian).bytes);
            ASSERT_TRUE(resource) << is64 << bigEndian << resource.Status().Why();
            std::vector<BYTE> buffer = MakeVersionInfoBuffer(resource.Value());
            EXPECT_EQ(QueryText(buffer, "\\StringFileInfo\\040904B0\\CompanyName"),
                      "CompanyName value");
        }
}

TEST(ElfVersionTest, BrokenFilesAreRefused) {
    struct Case {
        const char* name;
        void (*breakIt)(ElfImage&);
        VersionReadError error;
    };
    // Truncated cuts the file inside the 64-byte header; NamesIndexOutOfRange points e_shstrndx
    // past the three sections; SectionPastTheEnd sets byte 6 of the little-endian offset, far
    // beyond the file; NameOutsideTheNames sets the name offset to 0xF0, past the 25 name bytes,
    // so no section matches; NoContents sets the type to 8, SHT_NOBITS, a section with no bytes in
    // the file.
    const Case cases[] = {
        {"Truncated", [](ElfImage& i) { i.bytes.resize(40); }, VersionReadError::Malformed},
        {"SectionTableCut", [](ElfImage& i) { i.bytes.resize(i.bytes.size() - 8); },
         VersionReadError::Malformed},
        {"NamesIndexOutOfRange", [](ElfImage& i) { i.bytes[i.shstrndx] = 9; },
         VersionReadError::Malformed},
        {"UnknownClass", [](ElfImage& i) { i.bytes[4] = 7; }, VersionReadError::Malformed},
        {"SectionPastTheEnd", [](ElfImage& i) { i.bytes[i.versionHeader + 24 + 6] = 0x7F; },
         VersionReadError::Malformed},
        {"NameOutsideTheNames", [](ElfImage& i) { i.bytes[i.versionHeader] = 0xF0; },
         VersionReadError::NoVersionResource},
        {"NoContents", [](ElfImage& i) { i.bytes[i.versionHeader + 4] = 8; },
         VersionReadError::Malformed},
    };
    for (const Case& c : cases) {
        // Every case starts from a 64-bit little-endian image, which the offsets the cases patch
        // assume.
        ElfImage image = BuildElf(StandardBlock(), true, false);
        c.breakIt(image);
        EXPECT_EQ(VersionReadErrorOf(Read(image.bytes)), c.error) << c.name;
    }
}

} // namespace
