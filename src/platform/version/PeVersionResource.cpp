/*
 * Finds the version resource of a PE module without mapping it. CPeImage reads the DOS and NT
 * headers and keeps the resource directory's RVA, the two alignments and the section headers. It
 * then walks the three-level resource directory, translating each RVA to a file offset through the
 * sections. FindVersion picks RT_VERSION, then name ID 1 or else the first name, then a neutral or
 * US English language or else the first one. It passes at most 0xFFFF bytes of the data to
 * VersionBlockFromResourceData.
 */
#include "platform/version/PeVersionResource.h"

#include "platform/version/ByteView.h"

#include <algorithm>
#include <optional>

namespace {

constexpr DWORD kPeSignature = 0x00004550; // "PE\0\0"
constexpr WORD kMagicPe32 = 0x10B;
constexpr WORD kMagicPe32Plus = 0x20B;
constexpr DWORD kResourceDirectoryIndex = 2;
constexpr DWORD kRtVersion = 16;
constexpr DWORD kVsVersionInfoId = 1;
constexpr WORD kLangNeutral = 0;
constexpr WORD kLangEnglishUs = 0x0409;
constexpr DWORD kHighBit = 0x80000000;
constexpr DWORD kSectionHeaderSize = 40;
constexpr DWORD kDirectoryHeaderSize = 16;
constexpr DWORD kDirectoryEntrySize = 8;
constexpr DWORD kDataEntrySize = 16;
// The loader rounds PointerToRawData down to this, whatever FileAlignment says.
constexpr DWORD kHardFileAlignment = 0x200;
constexpr DWORD kPageSize = 0x1000;
constexpr DWORD kMaxVersionBlock = 0xFFFF; // a wLength cannot say more

// Holds only the four fields RvaToOffset needs, taken from offsets 8 to 23 of each 40-byte header.
struct IMAGE_SECTION_HEADER {
    DWORD VirtualSize;
    DWORD VirtualAddress;
    DWORD SizeOfRawData;
    DWORD PointerToRawData;
};

struct IMAGE_RESOURCE_DIRECTORY_ENTRY {
    DWORD Name;
    DWORD OffsetToData;
};

CStatus Malformed(std::string why) {
    return VersionReadFailure(VersionReadError::Malformed, std::move(why));
}

class CPeImage {
public:
    explicit CPeImage(const IByteSource& source) : m_source(source) {}

    VersionResource FindVersion();

private:
    CStatus ReadHeaders();
    std::optional<std::uint64_t> RvaToOffset(DWORD rva) const;
    std::optional<std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY>> ReadDirectory(DWORD offset) const;

    const IByteSource& m_source;
    DWORD m_sectionAlignment = 0;
    DWORD m_fileAlignment = 0;
    DWORD m_resourceRva = 0;
    std::vector<IMAGE_SECTION_HEADER> m_sections;
};

CStatus CPeImage::ReadHeaders() {
    std::vector<BYTE> bytes;
    if (!m_source.ReadAt(0, 64, bytes))
        return Malformed("DOS header past the end of the file");
    // e_lfanew at 0x3C lies within the 64 bytes just read.
    const DWORD e_lfanew = *CByteView(bytes).Dword(0x3C);

    // Signature, file header and the optional header up to the end of the data directories.
    constexpr DWORD kHeadersSize = 4 + 20 + 112 + 16 * 8;
    // Counts the bytes from e_lfanew to the end, or 0 when e_lfanew lies past it. The read below
    // takes at most kHeadersSize of them, so a short file still gives the fields it holds.
    const std::uint64_t available =
        m_source.Size() - std::min<std::uint64_t>(e_lfanew, m_source.Size());
    // 26 bytes cover the signature, the 20-byte file header and the 2-byte magic, which are the
    // fields dereferenced without a check.
    if (available < 4 + 20 + 2 ||
        !m_source.ReadAt(e_lfanew, std::min<std::uint64_t>(available, kHeadersSize), bytes))
        return Malformed("PE header past the end of the file");
    const CByteView nt(bytes);
    if (nt.Dword(0) != kPeSignature)
        return VersionReadFailure(VersionReadError::UnknownFormat, "no PE signature");
    const WORD NumberOfSections = *nt.Word(4 + 2);
    const WORD SizeOfOptionalHeader = *nt.Word(4 + 16);
    constexpr DWORD opt = 4 + 20;
    const std::optional<WORD> Magic = nt.Word(opt);
    if (Magic != kMagicPe32 && Magic != kMagicPe32Plus)
        return Malformed("unknown optional header magic");
    // Data directories start 96 bytes into a PE32 optional header and 112 bytes into a PE32+ one.
    // NumberOfRvaAndSizes is the DWORD just before them, and each directory is 8 bytes, so the
    // resource RVA sits at directories + 16.
    const DWORD directories = opt + (Magic == kMagicPe32 ? 96 : 112);
    const std::optional<DWORD> NumberOfRvaAndSizes = nt.Dword(directories - 4);
    const std::optional<DWORD> resourceRva = nt.Dword(directories + kResourceDirectoryIndex * 8);
    if (!NumberOfRvaAndSizes || *NumberOfRvaAndSizes <= kResourceDirectoryIndex || !resourceRva ||
        *resourceRva == 0)
        return VersionReadFailure(VersionReadError::NoVersionResource, "no resource directory");
    m_resourceRva = *resourceRva;
    // These are SectionAlignment and FileAlignment; each is 0 when the headers were cut short
    // before it.
    m_sectionAlignment = nt.Dword(opt + 32).value_or(0);
    m_fileAlignment = nt.Dword(opt + 36).value_or(0);

    // Only the section headers that lie wholly in the file count.
    const std::uint64_t table = std::uint64_t{e_lfanew} + opt + SizeOfOptionalHeader;
    // For a 1000-byte file with the table at 600, (1000 - 600) / 40 = 10 headers fit.
    const std::uint64_t inFile =
        table < m_source.Size() ? (m_source.Size() - table) / kSectionHeaderSize : 0;
    const std::uint64_t count = std::min<std::uint64_t>(NumberOfSections, inFile);
    if (count > 0 && !m_source.ReadAt(table, count * kSectionHeaderSize, bytes))
        return VersionReadFailure(VersionReadError::CannotOpen, "the section table cannot be read");
    const CByteView sections(bytes);
    m_sections.resize(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = i * kSectionHeaderSize;
        m_sections[i] = {*sections.Dword(at + 8), *sections.Dword(at + 12),
                         *sections.Dword(at + 16), *sections.Dword(at + 20)};
    }
    return CStatus::Ok();
}

std::optional<std::uint64_t> CPeImage::RvaToOffset(DWORD rva) const {
    // Section alignments below a page use the file alignment for rounding instead; an alignment of
    // 0 means no rounding.
    const DWORD alignment = m_sectionAlignment < kPageSize ? m_fileAlignment : m_sectionAlignment;
    for (const IMAGE_SECTION_HEADER& s : m_sections) {
        // The section start is rounded down to the alignment, so 0x1234 with 0x1000 gives 0x1000.
        // The section spans the larger of its virtual and raw sizes.
        const std::uint64_t start =
            alignment ? s.VirtualAddress - s.VirtualAddress % alignment : s.VirtualAddress;
        const std::uint64_t size = std::max(s.VirtualSize, s.SizeOfRawData);
        if (rva < start || rva >= start + size)
            continue;
        // With a file alignment of 0x200 or more, the raw pointer is rounded down to 0x200, so
        // 0x3FF gives 0x200. Smaller file alignments use the pointer as it stands.
        const std::uint64_t raw =
            m_fileAlignment < kHardFileAlignment
                ? s.PointerToRawData
                : s.PointerToRawData - s.PointerToRawData % kHardFileAlignment;
        return raw + (rva - start);
    }
    // Outside every section: the headers, mapped as they are in the file.
    if (rva < m_source.Size())
        return rva;
    return std::nullopt;
}

std::optional<std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY>>
CPeImage::ReadDirectory(DWORD offset) const {
    // Offsets stored in directory entries are relative to the start of the resource directory.
    const std::optional<std::uint64_t> at = RvaToOffset(static_cast<DWORD>(m_resourceRva + offset));
    std::vector<BYTE> bytes;
    if (!at || !m_source.ReadAt(*at, kDirectoryHeaderSize, bytes))
        return std::nullopt;
    const CByteView header(bytes);
    // The named and ID entry counts are both 16-bit, so one directory holds at most 131070
    // entries, read as one block.
    const std::uint64_t count = std::uint64_t{*header.Word(12)} + *header.Word(14);
    if (!m_source.ReadAt(*at + kDirectoryHeaderSize, count * kDirectoryEntrySize, bytes))
        return std::nullopt;
    const CByteView table(bytes);
    std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY> entries(count);
    for (std::uint64_t i = 0; i < count; ++i)
        entries[i] = {*table.Dword(i * kDirectoryEntrySize),
                      *table.Dword(i * kDirectoryEntrySize + 4)};
    return entries;
}

// The first entry with an ID among ids, in the order of ids; else the first entry when
// orFirst; else none.
const IMAGE_RESOURCE_DIRECTORY_ENTRY*
Choose(const std::vector<IMAGE_RESOURCE_DIRECTORY_ENTRY>& entries, std::initializer_list<DWORD> ids,
       bool orFirst) {
    // ids are tried in order, so an earlier ID wins even when a later one comes first in the
    // table.
    for (const DWORD id : ids)
        for (const IMAGE_RESOURCE_DIRECTORY_ENTRY& e : entries)
            if (e.Name == id)
                return &e;
    return orFirst && !entries.empty() ? &entries.front() : nullptr;
}

VersionResource CPeImage::FindVersion() {
    if (CStatus headers = ReadHeaders(); !headers)
        return headers;

    // Exactly three levels, type, name and language, so no loop in the directory can recur.
    const auto types = ReadDirectory(0);
    if (!types)
        return Malformed("resource directory outside the file");
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* type = Choose(*types, {kRtVersion}, false);
    if (!type)
        return VersionReadFailure(VersionReadError::NoVersionResource, "no version resource");
    // The high bit of OffsetToData marks a subdirectory; the type and name levels must have it,
    // and the language level must not.
    if (!(type->OffsetToData & kHighBit))
        return Malformed("version resource type is not a directory");
    const auto names = ReadDirectory(type->OffsetToData & ~kHighBit);
    if (!names)
        return Malformed("version resource names outside the file");
    // A name other than ID 1 is taken when no entry has ID 1.
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* name = Choose(*names, {kVsVersionInfoId}, true);
    if (!name)
        return VersionReadFailure(VersionReadError::NoVersionResource,
                                  "empty version resource directory");
    if (!(name->OffsetToData & kHighBit))
        return Malformed("version resource name is not a directory");
    const auto languages = ReadDirectory(name->OffsetToData & ~kHighBit);
    if (!languages)
        return Malformed("version resource languages outside the file");
    const IMAGE_RESOURCE_DIRECTORY_ENTRY* language =
        Choose(*languages, {kLangNeutral, kLangEnglishUs}, true);
    if (!language)
        return VersionReadFailure(VersionReadError::NoVersionResource,
                                  "empty version resource directory");
    if (language->OffsetToData & kHighBit)
        return Malformed("version resource language is not a data entry");

    const std::optional<std::uint64_t> entryAt =
        RvaToOffset(static_cast<DWORD>(m_resourceRva + language->OffsetToData));
    std::vector<BYTE> bytes;
    if (!entryAt || !m_source.ReadAt(*entryAt, kDataEntrySize, bytes))
        return Malformed("version resource data entry outside the file");
    // A data entry begins with the data's RVA and size; unlike directory offsets, that RVA is
    // absolute, not relative to the resource directory.
    const DWORD dataRva = *CByteView(bytes).Dword(0);
    const DWORD dataSize = *CByteView(bytes).Dword(4);
    const std::optional<std::uint64_t> dataAt = RvaToOffset(dataRva);
    if (!dataAt || *dataAt >= m_source.Size())
        return Malformed("version resource data outside the file");
    // For example, dataSize 0x20000 at offset 0x5000 of a 0x6000-byte file reads min(0x20000,
    // 0xFFFF, 0x1000) = 0x1000 bytes.
    const std::uint64_t size =
        std::min<std::uint64_t>({dataSize, kMaxVersionBlock, m_source.Size() - *dataAt});
    if (!m_source.ReadAt(*dataAt, size, bytes))
        return VersionReadFailure(VersionReadError::CannotOpen,
                                  "version resource data cannot be read");
    return VersionBlockFromResourceData(std::move(bytes));
}

} // namespace

// A fresh CPeImage is made for each call, so no header state carries over between files.
VersionResource FindPeVersionResource(const IByteSource& source) {
    return CPeImage(source).FindVersion();
}
