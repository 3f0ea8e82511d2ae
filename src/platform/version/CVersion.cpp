/*
 * Builds a version resource's contents from a file or from a filled buffer. Open reads the
 * resource once and turns it into a buffer; OpenBuffer then uses VerQueryValueA to take the fixed
 * root structure, the translation table and, for each translation, the eight strings. Each
 * translation whose strings were all found is stored by key in m_stringTables, where the getters
 * look it up, and tables from earlier calls stay.
 */
#include "platform/version/CVersion.h"

#include "platform/version/VersionResource.h"

#include <cstdio>
#include <cstring>
#include <vector>

BOOL CVersion::Open(const std::string& path) {
    // What GetFileVersionInfoSizeA and GetFileVersionInfoA give, from one read of the file: a
    // tree build opens hundreds of modules, and a file replaced between two reads could be
    // sized from one and read from the other.
    const VersionResource resource = ReadVersionResource(path);
    if (!resource)
        return FALSE;
    std::vector<BYTE> buffer = MakeVersionInfoBuffer(resource.Value());
    return OpenBuffer(buffer.data());
}

BOOL CVersion::OpenBuffer(void* versionBuffer) {
    BOOL result = TRUE;
    void* value = nullptr;
    unsigned length = 0;
    // A missing root block only lowers the result; the translations are still read.
    if (VerQueryValueA(versionBuffer, "\\", &value, &length)) {
        // A root value shorter than the structure fills what it has; the rest stays zero.
        m_fixedInfo = {};
        std::memcpy(&m_fixedInfo, value, std::min<std::size_t>(length, sizeof m_fixedInfo));
    } else {
        result = FALSE;
    }

    const std::optional<std::vector<DWORD>> keys = TranslationKeys(versionBuffer);
    // Without a translation table nothing more is read, though m_fixedInfo may already have been
    // updated above.
    if (!keys)
        return FALSE;
    for (const DWORD key : *keys) {
        CVersionStringInfo info;
        // A translation missing any of its strings is not stored at all, so the getters report it
        // as unread rather than partly filled.
        if (ReadStringTable(versionBuffer, key, info))
            m_stringTables[key] = info;
        else
            result = FALSE;
    }
    return result;
}

std::optional<std::vector<DWORD>> CVersion::TranslationKeys(void* versionBuffer) {
    void* value = nullptr;
    unsigned length = 0;
    if (!VerQueryValueA(versionBuffer, "\\VarFileInfo\\Translation", &value, &length))
        return std::nullopt;
    const BYTE* translations = static_cast<const BYTE*>(value);
    std::vector<DWORD> keys;
    // Each entry is four bytes, a little-endian language word followed by a code-page word. A
    // trailing partial entry is ignored, and an empty table gives an empty list rather than none.
    // For example, bytes 09 04 B0 04 give key 0x040904B0.
    for (std::size_t i = 0; i + 4 <= length; i += 4) {
        const DWORD language = translations[i] | (translations[i + 1] << 8);
        const DWORD codePage = translations[i + 2] | (translations[i + 3] << 8);
        keys.push_back((language << 16) | codePage);
    }
    return keys;
}

BOOL CVersion::ReadStringTable(void* versionBuffer, DWORD key, CVersionStringInfo& info) {
    BOOL ok = TRUE;
    for (int index = 0; index < CVersionStringInfo::kStringCount; ++index) {
        std::string value;
        if (QueryString(versionBuffer, key, index, value))
            info.Set(index, value);
        else
            ok = FALSE;
    }
    return ok;
}

BOOL CVersion::QueryString(void* versionBuffer, DWORD key, int index, std::string& value) {
    char prefix[32];
    // The key is printed as eight uppercase hex digits, so 0x040904B0 with kFileVersion gives
    // "\StringFileInfo\040904B0\FileVersion".
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%8.8X", key);
    const std::string name = std::string(prefix) + CVersionStringInfo::ValueName(index);
    void* text = nullptr;
    unsigned length = 0;
    const BOOL found = VerQueryValueA(versionBuffer, name.c_str(), &text, &length);
    // A zero length yields an empty string instead of reading through the returned pointer.
    value = found && length != 0 ? static_cast<const char*>(text) : "";
    return found;
}

BOOL CVersion::GetString(DWORD key, int index, std::string& value) const {
    const auto table = m_stringTables.find(key);
    // The range test keeps Get inside the array; on any failure, value is left as it was.
    if (table == m_stringTables.end() || index < 0 || index >= CVersionStringInfo::kStringCount)
        return FALSE;
    value = table->second.Get(index);
    return TRUE;
}

BOOL CVersion::GetCompanyName(DWORD key, std::string& value) const {
    return GetString(key, CVersionStringInfo::kCompanyName, value);
}
BOOL CVersion::GetFileDescription(DWORD key, std::string& value) const {
    return GetString(key, CVersionStringInfo::kFileDescription, value);
}
BOOL CVersion::GetFileVersion(DWORD key, std::string& value) const {
    return GetString(key, CVersionStringInfo::kFileVersion, value);
}
BOOL CVersion::GetInternalName(DWORD key, std::string& value) const {
    return GetString(key, CVersionStringInfo::kInternalName, value);
}
BOOL CVersion::GetLegalCopyright(DWORD key, std::string& value) const {
    return GetString(key, CVersionStringInfo::kLegalCopyright, value);
}
BOOL CVersion::GetOriginalFilename(DWORD key, std::string& value) const {
    return GetString(key, CVersionStringInfo::kOriginalFilename, value);
}
BOOL CVersion::GetProductName(DWORD key, std::string& value) const {
    return GetString(key, CVersionStringInfo::kProductName, value);
}
BOOL CVersion::GetProductVersion(DWORD key, std::string& value) const {
    return GetString(key, CVersionStringInfo::kProductVersion, value);
}
