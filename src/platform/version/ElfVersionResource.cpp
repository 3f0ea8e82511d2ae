/*
 * Finds the version block in an ELF module by section name. It reads the file header and resolves
 * extended section counts. It then reads the whole section table and the section-name string
 * table, and hands the first section whose name is exactly kElfVersionSection to
 * VersionBlockFromResourceData. Every read goes through the source's bounded ReadAt, and counts
 * and sizes are checked or capped before use.
 */
#include "platform/version/ElfVersionResource.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr BYTE kElfClass32 = 1;
constexpr BYTE kElfClass64 = 2;
constexpr BYTE kElfDataLsb = 1;
constexpr BYTE kElfDataMsb = 2;
constexpr DWORD kShtNobits = 8;
constexpr DWORD kShnXindex = 0xFFFF;
// The version section is cut to this many bytes before it is parsed.
constexpr std::uint64_t kMaxVersionBlock = 0xFFFF;
constexpr std::uint64_t kMaxSections = 1u << 20;     // far beyond any linker's output
constexpr std::uint64_t kMaxSectionNames = 1u << 24; // likewise

CStatus Malformed(std::string why) {
    return VersionReadFailure(VersionReadError::Malformed, std::move(why));
}

// Reads integers of the file's byte order and class from bytes already read.
class CElfFields {
public:
    CElfFields(bool bigEndian, bool is64) : m_bigEndian(bigEndian), m_is64(is64) {}

    bool Is64() const { return m_is64; }
    // Builds the value most significant byte first; for little-endian files it walks the bytes
    // from the end. For example, bytes 34 12 with size 2 give 0x1234. Callers must already hold
    // offset + size bytes.
    std::uint64_t Read(const std::vector<BYTE>& bytes, std::uint64_t offset, unsigned size) const {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < size; ++i) {
            const BYTE b = bytes[offset + (m_bigEndian ? i : size - 1 - i)];
            value = (value << 8) | b;
        }
        return value;
    }
    // A field that is 4 bytes in 32-bit files and 8 in 64-bit ones.
    std::uint64_t Address(const std::vector<BYTE>& bytes, std::uint64_t offset64,
                          std::uint64_t offset32) const {
        return m_is64 ? Read(bytes, offset64, 8) : Read(bytes, offset32, 4);
    }

private:
    bool m_bigEndian;
    bool m_is64;
};

struct ElfSection {
    DWORD sh_name;
    DWORD sh_type;
    std::uint64_t sh_offset;
    std::uint64_t sh_size;
    DWORD sh_link;
};

ElfSection SectionAt(const CElfFields& f, const std::vector<BYTE>& bytes, std::uint64_t at) {
    ElfSection s{};
    s.sh_name = static_cast<DWORD>(f.Read(bytes, at, 4));
    s.sh_type = static_cast<DWORD>(f.Read(bytes, at + 4, 4));
    s.sh_offset = f.Address(bytes, at + 24, at + 16);
    s.sh_size = f.Address(bytes, at + 32, at + 20);
    // sh_offset and sh_size widen to 8 bytes in 64-bit headers, which moves sh_link from 24 to 40.
    s.sh_link = static_cast<DWORD>(f.Read(bytes, at + (f.Is64() ? 40 : 24), 4));
    return s;
}

} // namespace

VersionResource FindElfVersionResource(const IByteSource& source) {
    std::vector<BYTE> header;
    // A 32-bit header is only 52 bytes, so a file too short for 64 is tried again at 52; the class
    // is known only afterwards.
    if (!source.ReadAt(0, 64, header) && !source.ReadAt(0, 52, header))
        return Malformed("ELF header past the end of the file");
    const BYTE elfClass = header[4];
    const BYTE elfData = header[5];
    if ((elfClass != kElfClass32 && elfClass != kElfClass64) ||
        (elfData != kElfDataLsb && elfData != kElfDataMsb))
        return Malformed("unknown ELF class or byte order");
    const CElfFields f(elfData == kElfDataMsb, elfClass == kElfClass64);
    // A 64-bit file needs the full 64-byte header, which the first read may not have got.
    if (f.Is64() && header.size() < 64)
        return Malformed("ELF header past the end of the file");
    const std::uint64_t e_shoff = f.Address(header, 0x28, 0x20);
    const std::uint64_t e_shentsize = f.Read(header, f.Is64() ? 0x3A : 0x2E, 2);
    std::uint64_t e_shnum = f.Read(header, f.Is64() ? 0x3C : 0x30, 2);
    std::uint64_t e_shstrndx = f.Read(header, f.Is64() ? 0x3E : 0x32, 2);
    const std::uint64_t entrySize = f.Is64() ? 64 : 40;
    if (e_shoff == 0)
        return VersionReadFailure(VersionReadError::NoVersionResource, "no section table");
    // Entries are read at e_shentsize strides but parsed as entrySize bytes, so a smaller stride
    // would run into the next entry.
    if (e_shentsize < entrySize)
        return Malformed("ELF section headers too small");

    std::vector<BYTE> bytes;
    // Counts that do not fit the header are kept in the first section header.
    if (e_shnum == 0 || e_shstrndx == kShnXindex) {
        if (!source.ReadAt(e_shoff, entrySize, bytes))
            return Malformed("ELF section table past the end of the file");
        const ElfSection first = SectionAt(f, bytes, 0);
        if (e_shnum == 0)
            e_shnum = first.sh_size;
        if (e_shstrndx == kShnXindex)
            e_shstrndx = first.sh_link;
    }
    if (e_shnum > kMaxSections || e_shstrndx >= e_shnum)
        return Malformed("ELF section counts out of range");
    // The whole table is read at once, so every SectionAt below, including the one at e_shstrndx,
    // stays inside the bytes read.
    if (!source.ReadAt(e_shoff, e_shnum * e_shentsize, bytes))
        return Malformed("ELF section table past the end of the file");
    const std::vector<BYTE> table = std::move(bytes);

    const ElfSection names = SectionAt(f, table, e_shstrndx * e_shentsize);
    // A name table that has no file bytes, or more than 16 MiB of them, is refused.
    if (names.sh_type == kShtNobits || names.sh_size > kMaxSectionNames ||
        !source.ReadAt(names.sh_offset, names.sh_size, bytes))
        return Malformed("ELF section names past the end of the file");
    const std::vector<BYTE> strings = std::move(bytes);
    // The compared length includes the terminating zero, so only the whole name matches, not a
    // longer name that starts with it.
    const std::size_t nameLength = std::strlen(kElfVersionSection) + 1;

    for (std::uint64_t i = 0; i < e_shnum; ++i) {
        const ElfSection s = SectionAt(f, table, i * e_shentsize);
        if (s.sh_name >= strings.size() || strings.size() - s.sh_name < nameLength ||
            std::memcmp(strings.data() + s.sh_name, kElfVersionSection, nameLength) != 0)
            continue;
        if (s.sh_type == kShtNobits)
            return Malformed("version section without contents");
        if (!source.ReadAt(s.sh_offset, std::min(s.sh_size, kMaxVersionBlock), bytes))
            return Malformed("version section past the end of the file");
        return VersionBlockFromResourceData(std::move(bytes));
    }
    return VersionReadFailure(VersionReadError::NoVersionResource, "no version section");
}
