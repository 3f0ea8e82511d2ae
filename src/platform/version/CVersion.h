#pragma once
// The version resource of one file: per translation, the eight standard strings.

#include "platform/version/CVersionStringInfo.h"
#include "platform/version/VersionInfo.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// (language << 16) | code page: US English, Unicode.
constexpr DWORD kTranslationEnglishUnicode = 0x040904B0;

class CVersion {
public:
    // Adds the file's translations to those already read, replacing equal keys. TRUE only when
    // the root block, the translation table and all eight strings of every translation exist;
    // complete translations are kept even when another one is incomplete.
    BOOL Open(const std::string& path);
    // The same on a buffer that GetFileVersionInfoA filled.
    BOOL OpenBuffer(void* versionBuffer);
    // The keys of the buffer's translation table, in its order; none when it has no table.
    static std::optional<std::vector<DWORD>> TranslationKeys(void* versionBuffer);

    BOOL ReadStringTable(void* versionBuffer, DWORD key, CVersionStringInfo& info);
    // A present but empty value counts as found.
    BOOL QueryString(void* versionBuffer, DWORD key, int index, std::string& value);

    // FALSE, with value unchanged, when the translation was not read.
    BOOL GetCompanyName(DWORD key, std::string& value) const;
    BOOL GetFileDescription(DWORD key, std::string& value) const;
    BOOL GetFileVersion(DWORD key, std::string& value) const;
    BOOL GetInternalName(DWORD key, std::string& value) const;
    BOOL GetLegalCopyright(DWORD key, std::string& value) const;
    BOOL GetOriginalFilename(DWORD key, std::string& value) const;
    BOOL GetProductName(DWORD key, std::string& value) const;
    BOOL GetProductVersion(DWORD key, std::string& value) const;

    // The string of an index (CVersionStringInfo::Index) of a translation, like the getters.
    BOOL GetString(DWORD key, int index, std::string& value) const;

private:
    VS_FIXEDFILEINFO m_fixedInfo{};
    std::unordered_map<DWORD, CVersionStringInfo> m_stringTables;
};
