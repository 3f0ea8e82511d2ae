#pragma once
// One key of a registry file: its name, subkeys and values in the registry's order (sorted by
// name, case-insensitively), and the lines of the file that belong to it, so that a key nobody
// changed is written back exactly as it was read.

#include "platform/registry/RegistryValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RegistryKey {
public:
    RegistryKey(std::u16string name, RegistryKey* parent);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    const std::u16string& Name() const { return m_strName; }
    RegistryKey* Parent() const { return m_pParent; }
    const std::vector<std::unique_ptr<RegistryKey>>& Children() const { return m_children; }
    const std::vector<RegistryValue>& Values() const { return m_values; }

    RegistryKey* FindChild(std::u16string_view name) const;
    const RegistryValue* FindValue(std::u16string_view name) const;
    // The key at a relative path of names separated by backslashes, as Win32 resolves it: runs of
    // backslashes separate, trailing ones are ignored, a leading one is an error. nullptr when a
    // key is missing or the path is invalid; `invalid` (when given) tells the two apart.
    RegistryKey* FindPath(std::u16string_view path, bool* invalid = nullptr);

    // Sets a value as a change of this program, stamped with `modified` (FILETIME ticks). False,
    // with nothing changed, when the key already holds that type and data.
    bool SetValue(std::u16string_view name, DWORD type, std::string data, std::uint64_t modified);
    bool IsChanged() const { return m_bChanged; }
    std::uint64_t Modified() const { return m_modified; }

    // Building by the reader: children and values arrive in file order, usually already sorted.
    RegistryKey* LoadChild(std::u16string_view name);
    void LoadValue(RegistryValue value);
    // Puts children and values of this key and its subtree into the registry's order.
    void FinishLoading();

    // The section's lines as read: "[path] stamp" (empty when the file had no section for this
    // key), option and unread lines before its first value and after its last, and lines after
    // the section that belong to no key (a malformed key line and what follows it).
    std::string_view m_header;
    // Set when m_header spells a name of the path in another case than the key's name (which is
    // the spelling of its first mention, as in Wine); the header is then written with the names
    // and m_headerRest, what followed the "]".
    bool m_bRespelled = false;
    std::string_view m_headerRest;
    std::vector<std::string_view> m_prelude;
    std::vector<std::string_view> m_trailing;
    std::vector<std::string_view> m_after;

private:
    struct LoadIndex;
    std::size_t LowerBoundChild(std::u16string_view name) const;
    std::size_t LowerBoundValue(std::u16string_view name) const;

    std::u16string m_strName;
    RegistryKey* m_pParent;
    std::vector<std::unique_ptr<RegistryKey>> m_children;
    std::vector<RegistryValue> m_values;
    bool m_bChanged = false;
    std::uint64_t m_modified = 0;
    // While loading: set once names stop arriving in order, to find them without a scan.
    std::unique_ptr<LoadIndex> m_loadIndex;
};
