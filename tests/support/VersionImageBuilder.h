#pragma once
// Builds version blocks and small PE32/PE32+ images in memory, so that tests can break one
// field at a time: the generator of the malformed inputs of the version reader's tests.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace version_image {

using Bytes = std::vector<std::uint8_t>;

inline void PutWord(Bytes& b, std::size_t at, std::uint16_t v) {
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutDword(Bytes& b, std::size_t at, std::uint32_t v) {
    PutWord(b, at, static_cast<std::uint16_t>(v));
    PutWord(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

inline std::uint16_t GetWord(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline void Align4(Bytes& b) {
    b.resize((b.size() + 3) & ~std::size_t{3});
}

inline Bytes Utf16(const std::u16string& text, bool terminator = true) {
    Bytes b;
    for (char16_t c : text)
        PutWord(b, b.size(), c);
    if (terminator)
        PutWord(b, b.size(), 0);
    return b;
}

// One node: wLength, wValueLength, wType, key, padding, value, padding, children. valueLength is
// what wValueLength says (characters for text); value holds the bytes themselves.
inline Bytes Node(const std::u16string& key, std::uint16_t type, const Bytes& value,
                  std::uint16_t valueLength, const std::vector<Bytes>& children = {}) {
    Bytes b(6);
    const Bytes k = Utf16(key);
    b.insert(b.end(), k.begin(), k.end());
    Align4(b);
    b.insert(b.end(), value.begin(), value.end());
    for (const Bytes& child : children) {
        Align4(b);
        b.insert(b.end(), child.begin(), child.end());
    }
    PutWord(b, 0, static_cast<std::uint16_t>(b.size()));
    PutWord(b, 2, valueLength);
    PutWord(b, 4, type);
    return b;
}

inline Bytes Text(const std::u16string& key, const std::u16string& value) {
    const Bytes v = Utf16(value);
    return Node(key, 1, v, static_cast<std::uint16_t>(value.size() + 1));
}

inline Bytes FixedInfo() {
    Bytes v(52);
    PutDword(v, 0, 0xFEEF04BD);
    PutDword(v, 4, 0x00010000);
    PutDword(v, 8, 0x00010002);  // 1.2
    PutDword(v, 12, 0x00030004); // .3.4
    PutDword(v, 16, 0x00050006);
    PutDword(v, 20, 0x00070008);
    return v;
}

inline Bytes Translation(std::uint16_t language, std::uint16_t codePage) {
    Bytes v;
    PutWord(v, 0, language);
    PutWord(v, 2, codePage);
    return Node(u"VarFileInfo", 1, {}, 0, {Node(u"Translation", 0, v, 4)});
}

// The eight strings, each "<name> value", in a table 040904B0.
inline std::vector<Bytes> EightStrings() {
    std::vector<Bytes> strings;
    for (const char16_t* name :
         {u"CompanyName", u"FileDescription", u"FileVersion", u"InternalName", u"LegalCopyright",
          u"OriginalFilename", u"ProductName", u"ProductVersion"})
        strings.push_back(Text(name, std::u16string(name) + u" value"));
    return strings;
}

inline Bytes StandardBlock(std::vector<Bytes> strings = EightStrings()) {
    return Node(
        u"VS_VERSION_INFO", 0, FixedInfo(), 52,
        {Node(u"StringFileInfo", 1, {}, 0, {Node(u"040904B0", 1, {}, 0, std::move(strings))}),
         Translation(0x0409, 1200)});
}

// Writes the bytes to a file and returns its path.
inline std::string WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A PE image with one section ".rsrc" whose resource directory leads, in three levels (type 16,
// name 1, language 0x0409), to the version block. The offsets name the fields tests break.
struct PeImage {
    Bytes bytes;
    std::size_t optionalHeader; // file offset of the optional header
    std::size_t directories;    // file offset of the data directories
    std::size_t section;        // file offset of the section header
    std::size_t resources;      // file offset of the resource section (RVA 0x1000)
    std::size_t typeEntry;      // the RT_VERSION entry of the root directory
    std::size_t nameEntry;      // the name entry below it
    std::size_t languageEntry;  // the language entry below that
    std::size_t dataEntry;      // IMAGE_RESOURCE_DATA_ENTRY
    std::size_t block;          // the version block
};

constexpr std::uint32_t kResourceRva = 0x1000;

inline PeImage BuildPe(const Bytes& block, bool pe32Plus = false) {
    PeImage image{};
    Bytes& b = image.bytes;
    b.resize(0x200);
    b[0] = 'M';
    b[1] = 'Z';
    PutDword(b, 0x3C, 0x40);
    PutDword(b, 0x40, 0x00004550);
    PutWord(b, 0x44, pe32Plus ? 0x8664 : 0x14C);
    PutWord(b, 0x46, 1); // NumberOfSections
    const std::uint16_t optionalSize = pe32Plus ? 240 : 224;
    PutWord(b, 0x54, optionalSize);
    image.optionalHeader = 0x58;
    PutWord(b, 0x58, pe32Plus ? 0x20B : 0x10B);
    PutDword(b, 0x58 + 32, 0x1000); // SectionAlignment
    PutDword(b, 0x58 + 36, 0x200);  // FileAlignment
    const std::size_t directories = 0x58 + (pe32Plus ? 112 : 96);
    image.directories = directories;
    PutDword(b, directories - 4, 16);
    image.section = 0x58 + optionalSize;

    image.resources = 0x200;
    Bytes r(0x58);
    const auto directory = [&r](std::size_t at, std::uint32_t name, std::uint32_t target) {
        PutWord(r, at + 14, 1); // one ID entry
        PutDword(r, at + 16, name);
        PutDword(r, at + 20, target);
    };
    directory(0x00, 16, 0x80000018);
    directory(0x18, 1, 0x80000030);
    directory(0x30, 0x0409, 0x48);
    PutDword(r, 0x48, kResourceRva + 0x58);
    PutDword(r, 0x4C, static_cast<std::uint32_t>(block.size()));
    r.insert(r.end(), block.begin(), block.end());
    Align4(r);
    image.typeEntry = image.resources + 0x10;
    image.nameEntry = image.resources + 0x28;
    image.languageEntry = image.resources + 0x40;
    image.dataEntry = image.resources + 0x48;
    image.block = image.resources + 0x58;

    PutDword(b, directories + 2 * 8, kResourceRva);
    PutDword(b, directories + 2 * 8 + 4, static_cast<std::uint32_t>(r.size()));
    std::memcpy(b.data() + image.section, ".rsrc\0\0", 8);
    PutDword(b, image.section + 8, static_cast<std::uint32_t>(r.size()));
    PutDword(b, image.section + 12, kResourceRva);
    PutDword(b, image.section + 16, static_cast<std::uint32_t>(r.size()));
    PutDword(b, image.section + 20, static_cast<std::uint32_t>(image.resources));
    b.insert(b.end(), r.begin(), r.end());
    return image;
}

} // namespace version_image
