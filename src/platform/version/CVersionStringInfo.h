/*
 * Stores one translation's eight strings in a fixed array indexed by Index. The named getters and
 * setters each touch one slot. Get and Set take the index directly, which is how
 * CVersion::ReadStringTable fills the array and CVersion::GetString reads it.
 */
#pragma once
// The eight standard strings of one translation of a version resource.

#include <array>
#include <string>

class CVersionStringInfo {
public:
    static constexpr int kStringCount = 8;

    // Indices, as QueryString takes them.
    enum Index {
        // The values run from 0 to 7 in this order and match ValueName's table; kStringCount must
        // stay equal to their number.
        kCompanyName,
        kFileDescription,
        kFileVersion,
        kInternalName,
        kLegalCopyright,
        kOriginalFilename,
        kProductName,
        kProductVersion,
    };

    // "\CompanyName" ... "\ProductVersion"; an index of 8 or more gives "".
    static const char* ValueName(int index);

    // Each getter copies its slot into value; a slot never set gives an empty string.
    void GetCompanyName(std::string& value) const { value = m_strings[kCompanyName]; }
    void GetFileDescription(std::string& value) const { value = m_strings[kFileDescription]; }
    void GetFileVersion(std::string& value) const { value = m_strings[kFileVersion]; }
    void GetInternalName(std::string& value) const { value = m_strings[kInternalName]; }
    void GetLegalCopyright(std::string& value) const { value = m_strings[kLegalCopyright]; }
    void GetOriginalFilename(std::string& value) const { value = m_strings[kOriginalFilename]; }
    void GetProductName(std::string& value) const { value = m_strings[kProductName]; }
    void GetProductVersion(std::string& value) const { value = m_strings[kProductVersion]; }

    void SetCompanyName(const std::string& value) { m_strings[kCompanyName] = value; }
    void SetFileDescription(const std::string& value) { m_strings[kFileDescription] = value; }
    void SetFileVersion(const std::string& value) { m_strings[kFileVersion] = value; }
    void SetInternalName(const std::string& value) { m_strings[kInternalName] = value; }
    void SetLegalCopyright(const std::string& value) { m_strings[kLegalCopyright] = value; }
    void SetOriginalFilename(const std::string& value) { m_strings[kOriginalFilename] = value; }
    void SetProductName(const std::string& value) { m_strings[kProductName] = value; }
    void SetProductVersion(const std::string& value) { m_strings[kProductVersion] = value; }

    // The field of an index below kStringCount.
    const std::string& Get(int index) const { return m_strings[index]; }
    // There is no check here: callers keep index below kStringCount, as ReadStringTable's loop and
    // GetString's range test do.
    void Set(int index, const std::string& value) { m_strings[index] = value; }

private:
    // Default-constructed, so every string starts empty.
    std::array<std::string, kStringCount> m_strings;
};
