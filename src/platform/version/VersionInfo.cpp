/*
 * Emulates the Win32 version-information calls on top of ReadVersionResource.
 * GetFileVersionInfoSizeA and GetFileVersionInfoA lay the block out as an 8-byte header (magic and
 * block size), then the block, then a zeroed text area. VerQueryValueA checks the magic, splits
 * the sub-block path and walks the block with NodeAt and FindChild. Binary values come back as a
 * pointer into the copied block. Text values are converted to UTF-8 in the text area. The size
 * call and the fill call each read the file anew.
 */
#include "platform/version/VersionInfo.h"

#include "platform/AsciiCase.h"
#include "platform/Utf8.h"
#include "platform/version/ByteView.h"
#include "platform/version/VersionResource.h"

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// The buffer of GetFileVersionInfoA: a header, the block (padded to 4 bytes), then room for the
// UTF-8 form of any text value, at 3/2 of the value's offset in the block: a UTF-16 unit never
// needs more than three UTF-8 bytes, so converted values never overlap.
constexpr DWORD kBufferMagic = 0x49565354; // "TSVI"
// Two DWORDs before the block: the magic and the block size, which VerQueryValueA reads back.
constexpr std::size_t kBufferHeader = 8;
// A wType of 1 marks text, whose wValueLength counts UTF-16 units rather than bytes.
constexpr WORD kTextType = 1;
// Caps the number of path components so QueryParts fits a fixed array; a deeper path fails the
// query.
constexpr std::size_t kMaxQueryDepth = 16;

std::size_t Align4(std::size_t offset) {
    // Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
    return (offset + 3) & ~std::size_t{3};
}

std::size_t TextAreaOffset(std::size_t blockSize) {
    return kBufferHeader + Align4(blockSize);
}

std::size_t BufferSize(std::size_t blockSize) {
    // For a 100-byte block: 8 + Align4(100) = 108 for the text area start, plus 150 of text room,
    // plus 8, giving 266 bytes.
    return TextAreaOffset(blockSize) + blockSize / 2 * 3 + 8;
}

// end is offset + wLength. keyUnits counts the key's UTF-16 units without the terminator.
// valueOffset is the first 4-byte boundary after the key, capped at end.
struct VersionNode {
    std::size_t offset;
    std::size_t end;
    std::size_t keyOffset;
    std::size_t keyUnits;
    std::size_t valueOffset;
    WORD wValueLength;
    WORD wType;
};

// The node at offset inside [.., parentEnd); none when it is malformed or ends the walk
// (wLength 0). Offsets are relative to the block, so alignment is too.
std::optional<VersionNode> NodeAt(const CByteView& block, std::size_t offset,
                                  std::size_t parentEnd) {
    // Checking offset > parentEnd first keeps the unsigned subtraction from wrapping.
    if (offset > parentEnd || parentEnd - offset < kVersionNodeHeader)
        return std::nullopt;
    // The check above leaves at least six bytes before parentEnd, so this read exists whenever
    // parentEnd lies inside the block.
    const WORD wLength = *block.Word(offset);
    // A wLength of 0 (padding) stops the walk here, as does a node that overruns its parent.
    if (wLength < kVersionNodeHeader || wLength > parentEnd - offset)
        return std::nullopt;
    VersionNode node{offset, offset + wLength,        offset + kVersionNodeHeader, 0,
                     0,      *block.Word(offset + 2), *block.Word(offset + 4)};
    std::size_t at = node.keyOffset;
    while (true) {
        // Key units are read only inside the node, so a key that runs to the node's end with no
        // zero gives no node.
        const std::optional<WORD> unit = at + 2 <= node.end ? block.Word(at) : std::nullopt;
        if (!unit)
            return std::nullopt; // key without its terminator
        at += 2;
        if (*unit == 0)
            break;
        ++node.keyUnits;
    }
    // Example: a node at 0 with the 15-unit key "VS_VERSION_INFO" plus its terminator ends its key
    // at 38, so its value starts at 40.
    node.valueOffset = std::min(Align4(at), node.end);
    return node;
}

std::size_t ValueBytes(const VersionNode& node) {
    // A text wValueLength of 5 means 10 bytes; binary lengths are already in bytes.
    return node.wType == kTextType ? std::size_t{node.wValueLength} * 2 : node.wValueLength;
}

// Lengths must match first; then each unit is compared after AsciiToLower on both sides.
bool KeyEquals(const CByteView& block, const VersionNode& node, std::u16string_view name) {
    if (node.keyUnits != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (AsciiToLower(static_cast<char16_t>(*block.Word(node.keyOffset + 2 * i))) !=
            AsciiToLower(name[i]))
            return false;
    return true;
}

std::optional<VersionNode> FindChild(const CByteView& block, const VersionNode& parent,
                                     std::u16string_view name) {
    // Children follow the parent's value at a 4-byte boundary. Siblings are checked in order, so
    // of two with the same name the first wins.
    std::size_t at = Align4(parent.valueOffset + ValueBytes(parent));
    while (at < parent.end) {
        const std::optional<VersionNode> child = NodeAt(block, at, parent.end);
        // A malformed child ends the search instead of being skipped.
        if (!child)
            return std::nullopt;
        if (KeyEquals(block, *child, name))
            return child;
        at = Align4(child->end);
    }
    return std::nullopt;
}

// A sub-block path in UTF-16; ASCII, the usual case, is widened without a conversion.
std::u16string WidenQuery(std::string_view subBlock) {
    // Only a byte of 0x80 or above triggers the UTF-8 conversion.
    for (const char c : subBlock)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Utf8ToUtf16(subBlock);
    // Each ASCII byte becomes one char16_t of the same value.
    return std::u16string(subBlock.begin(), subBlock.end());
}

// The components of a sub-block path, without empty ones: "\A\\B" is A, B. Views into query.
struct QueryParts {
    std::array<std::u16string_view, kMaxQueryDepth> parts;
    std::size_t count = 0;
    bool tooDeep = false;
};

// Example: "\StringFileInfo\040904B0\FileVersion" gives three parts. "\" gives none, which means
// the root node.
QueryParts SplitQuery(std::u16string_view query) {
    QueryParts result;
    while (!query.empty()) {
        const std::size_t slash = query.find(u'\\');
        if (slash != 0) {
            // A 17th non-empty component sets tooDeep.
            if (result.count == kMaxQueryDepth) {
                result.tooDeep = true;
                break;
            }
            // With slash at npos, substr takes the rest of the path.
            result.parts[result.count++] = query.substr(0, slash);
        }
        if (slash == std::u16string_view::npos)
            break;
        query.remove_prefix(slash + 1);
    }
    return result;
}

} // namespace

// The vector starts zeroed, so the text area is zero until VerQueryValueA writes into it.
std::vector<BYTE> MakeVersionInfoBuffer(const std::vector<BYTE>& block) {
    std::vector<BYTE> buffer(BufferSize(block.size()));
    const DWORD header[2] = {kBufferMagic, static_cast<DWORD>(block.size())};
    std::memcpy(buffer.data(), header, sizeof header);
    std::memcpy(buffer.data() + kBufferHeader, block.data(), block.size());
    return buffer;
}

DWORD GetFileVersionInfoSizeA(const char* lptstrFilename, DWORD* lpdwHandle) {
    // The handle is zeroed first, even when the call then fails.
    if (lpdwHandle)
        *lpdwHandle = 0;
    if (!lptstrFilename)
        return 0;
    const VersionResource resource = ReadVersionResource(lptstrFilename);
    // Every kind of failure gives 0.
    return resource ? static_cast<DWORD>(BufferSize(resource->size())) : 0;
}

BOOL GetFileVersionInfoA(const char* lptstrFilename, DWORD, DWORD dwLen, void* lpData) {
    if (!lptstrFilename || !lpData)
        return FALSE;
    const VersionResource resource = ReadVersionResource(lptstrFilename);
    // A buffer smaller than the current file needs gets FALSE and is left untouched.
    if (!resource || dwLen < BufferSize(resource->size()))
        return FALSE;
    // The size is taken from this read, so dwLen is checked against the file as it is now.
    const std::vector<BYTE> buffer = MakeVersionInfoBuffer(resource.Value());
    std::memcpy(lpData, buffer.data(), buffer.size());
    return TRUE;
}

BOOL VerQueryValueA(void* pBlock, const char* lpSubBlock, void** lplpBuffer, unsigned* puLen) {
    if (!pBlock || !lpSubBlock || !lplpBuffer || !puLen)
        return FALSE;
    BYTE* buffer = static_cast<BYTE*>(pBlock);
    DWORD header[2];
    // Copied out rather than cast, because the caller's pointer has no promised alignment.
    std::memcpy(header, buffer, sizeof header);
    if (header[0] != kBufferMagic)
        return FALSE;
    // Every later bound comes from this stored size, since the call carries no buffer length.
    const std::size_t blockSize = header[1];
    const CByteView block(buffer + kBufferHeader, blockSize);

    const std::u16string query = WidenQuery(lpSubBlock);
    const QueryParts split = SplitQuery(query);
    if (split.tooDeep)
        return FALSE;
    // The root is the node at offset 0. Each path component moves down one level, and any miss
    // leaves node empty and stops the loop.
    std::optional<VersionNode> node = NodeAt(block, 0, blockSize);
    for (std::size_t i = 0; node && i < split.count; ++i)
        node = FindChild(block, *node, split.parts[i]);
    if (!node)
        return FALSE;

    // room is the number of bytes between the value's start and its node's end.
    const std::size_t room = node->end - node->valueOffset;
    // Anything under StringFileInfo is treated as text, whatever its wType.
    const bool text =
        node->wType == kTextType ||
        (split.count > 0 && EqualsIgnoringAsciiCase(split.parts[0], u"StringFileInfo"));
    if (!text) {
        // A binary value must fit its node. "\" with no fixed info fails, while another empty
        // binary value succeeds with length 0.
        if (ValueBytes(*node) > room || (split.count == 0 && node->wValueLength == 0))
            return FALSE;
        *lplpBuffer = buffer + kBufferHeader + node->valueOffset;
        *puLen = node->wValueLength;
        return TRUE;
    }
    // Text ends at its terminator, at wValueLength characters, or at the end of its node.
    std::size_t units = std::min<std::size_t>(node->wValueLength, room / 2);
    for (std::size_t i = 0; i < units; ++i)
        if (*block.Word(node->valueOffset + 2 * i) == 0)
            units = i;
    const std::string utf8 = Utf16LeToUtf8(block.Data() + node->valueOffset, units);
    char* out =
        reinterpret_cast<char*>(buffer + TextAreaOffset(blockSize) + node->valueOffset / 2 * 3);
    // The terminator is copied too, so the result is a C string.
    std::memcpy(out, utf8.c_str(), utf8.size() + 1);
    *lplpBuffer = out;
    *puLen = static_cast<unsigned>(utf8.size());
    return TRUE;
}
