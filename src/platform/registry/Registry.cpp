/*
 * Implements the ANSI registry calls over the machine hive and converts names and text between
 * UTF-8 and the stored UTF-16. Every handle except HKEY_LOCAL_MACHINE is a heap RegKey that the
 * hive records. It carries its rights and the hive generation at opening, and Resolve checks both
 * on each call, so closed, pre-Reset or underprivileged handles are refused. RegSetValueA changes
 * memory only; RegFlushKey and RegFlushMachine write the recorded changes.
 */
#include "platform/registry/Registry.h"

#include "platform/Utf8.h"
#include "platform/registry/MachineHive.h"
#include "platform/registry/RegistryText.h"

#include <cstring>

struct RegKey {
    RegistryKey* m_pKey; // null for HKEY_LOCAL_MACHINE itself, which is resolved at each use
    REGSAM m_access;
    // The hive generation when the handle was opened; a Reset makes it stale.
    unsigned m_generation;
};

namespace {

constexpr REGSAM kAllAccess = 0xF003F;
constexpr REGSAM kGenericRead = 0x80000000;
constexpr REGSAM kGenericWrite = 0x40000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kMaximumAllowed = 0x02000000;

// HKEY_LOCAL_MACHINE points here; it is never in the hive's handle set and is recognised by its
// address instead.
RegKey g_machineRoot{nullptr, kAllAccess, 0};

// Widens the generic rights into the key rights they stand for, so later checks only compare key
// bits.
REGSAM MapAccess(REGSAM access) {
    if (access & kGenericRead)
        access |= KEY_READ;
    if (access & kGenericWrite)
        access |= KEY_WRITE;
    if (access & (kGenericAll | kMaximumAllowed))
        access |= kAllAccess;
    return access;
}

// The key behind a handle that grants `needed`; ERROR_SUCCESS or why not.
LONG Resolve(HKEY handle, REGSAM needed, RegistryKey*& key) {
    key = nullptr;
    MachineHive& hive = MachineHive::Instance();
    // The machine root needs no rights check and loads the file if needed; a failed load returns
    // the code of its status.
    if (handle == HKEY_LOCAL_MACHINE) {
        const CResult<RegistryKey*> root = hive.Root();
        if (!root)
            return root.Status().Code();
        key = root.Value();
        return ERROR_SUCCESS;
    }
    // The set lookup comes before the handle's fields are read, so a handle already deleted by
    // RegCloseKey is never read; one from before a Reset is still in the set and fails on its
    // generation.
    if (!handle || !hive.HasHandle(handle) || handle->m_generation != hive.Generation())
        return ERROR_INVALID_HANDLE;
    if ((handle->m_access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    key = handle->m_pKey;
    return ERROR_SUCCESS;
}

// The data as the ANSI calls give it: text converted to UTF-8, anything else as stored.
std::string AnsiData(const RegistryValue& value) {
    // Text values are stored as UTF-16LE and halved into units, so an odd trailing byte is
    // dropped.
    if (!IsTextType(value.m_dwType))
        return value.m_data;
    return Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(value.m_data.data()),
                         value.m_data.size() / 2);
}

// Copies a value's data into the caller's buffer as Win32 does: sizes in bytes, ERROR_MORE_DATA
// when it does not fit, and a NUL added after unterminated text when there is room.
LONG CopyData(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* dataSize) {
    const std::string bytes = AnsiData(value);
    LONG result = ERROR_SUCCESS;
    if (data && !bytes.empty()) {
        if (bytes.size() > *dataSize) {
            result = ERROR_MORE_DATA;
        } else {
            std::memcpy(data, bytes.data(), bytes.size());
            // The NUL is added only when a byte is spare: 5 text bytes in a 6-byte buffer get one,
            // and in a 5-byte buffer none.
            if (IsTextType(value.m_dwType) && bytes.size() < *dataSize && bytes.back() != '\0')
                data[bytes.size()] = 0;
        }
    }
    if (type)
        *type = value.m_dwType;
    // The size is set to the needed size even on ERROR_MORE_DATA, so a caller can try again with a
    // large enough buffer.
    if (dataSize)
        *dataSize = static_cast<DWORD>(bytes.size());
    return result;
}

} // namespace

const HKEY HKEY_LOCAL_MACHINE = &g_machineRoot;

LONG RegOpenKeyExA(HKEY parent, const char* subKey, DWORD, REGSAM access, HKEY* result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegistryKey* key = nullptr;
    if (const LONG code = Resolve(parent, 0, key); code != ERROR_SUCCESS)
        return code;
    bool invalid = false;
    // A null sub-key is read as empty, and the search tells an ill-formed path apart from an
    // absent key.
    RegistryKey* target = key->FindPath(Utf8ToUtf16(subKey ? subKey : ""), &invalid);
    if (!target)
        return invalid ? ERROR_BAD_PATHNAME : ERROR_FILE_NOT_FOUND;
    MachineHive& hive = MachineHive::Instance();
    *result = new RegKey{target, MapAccess(access), hive.Generation()};
    hive.AddHandle(*result);
    return ERROR_SUCCESS;
}

LONG RegEnumKeyA(HKEY handle, DWORD index, char* name, DWORD nameSize) {
    RegistryKey* key = nullptr;
    if (const LONG code = Resolve(handle, KEY_ENUMERATE_SUB_KEYS, key); code != ERROR_SUCCESS)
        return code;
    if (!name)
        return ERROR_INVALID_PARAMETER;
    if (index >= key->Children().size())
        return ERROR_NO_MORE_ITEMS;
    const std::string text = Utf16ToUtf8(key->Children()[index]->Name());
    // nameSize counts the terminating NUL, so a 4-byte name needs 5.
    if (text.size() >= nameSize)
        return ERROR_MORE_DATA;
    std::memcpy(name, text.c_str(), text.size() + 1);
    return ERROR_SUCCESS;
}

LONG RegEnumValueA(HKEY handle, DWORD index, char* name, DWORD* nameSize, DWORD* reserved,
                   DWORD* type, BYTE* data, DWORD* dataSize) {
    RegistryKey* key = nullptr;
    if (const LONG code = Resolve(handle, KEY_QUERY_VALUE, key); code != ERROR_SUCCESS)
        return code;
    // The name and its size are required, reserved must be null, and a data buffer needs a size.
    if (!name || !nameSize || reserved || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    if (index >= key->Values().size())
        return ERROR_NO_MORE_ITEMS;
    const RegistryValue& value = key->Values()[index];
    const LONG result = CopyData(value, type, data, dataSize);
    // The data is handled first, so when it does not fit, the name is left untouched.
    if (result != ERROR_SUCCESS)
        return result;
    const std::string text = Utf16ToUtf8(value.m_strName);
    // A name that is too long is cut to nameSize - 1 bytes and terminated, and nameSize stays
    // unchanged; on success it becomes the length without the NUL.
    if (text.size() >= *nameSize) {
        if (*nameSize) {
            std::memcpy(name, text.data(), *nameSize - 1);
            name[*nameSize - 1] = '\0';
        }
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, text.c_str(), text.size() + 1);
    *nameSize = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY handle, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    RegistryKey* key = nullptr;
    if (const LONG code = Resolve(handle, KEY_QUERY_VALUE, key); code != ERROR_SUCCESS)
        return code;
    if (reserved || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    const RegistryValue* value = key->FindValue(Utf8ToUtf16(valueName ? valueName : ""));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return CopyData(*value, type, data, dataSize);
}

LONG RegSetValueA(HKEY handle, const char* subKey, DWORD type, const char* data, DWORD) {
    if (type != REG_SZ || !data)
        return ERROR_INVALID_PARAMETER;
    // With no sub-key the handle's own default value is set and KEY_SET_VALUE is needed; through a
    // sub-key no rights are checked.
    const bool own = !subKey || !*subKey;
    RegistryKey* key = nullptr;
    if (const LONG code = Resolve(handle, own ? KEY_SET_VALUE : 0, key); code != ERROR_SUCCESS)
        return code;
    if (!own) {
        bool invalid = false;
        key = key->FindPath(Utf8ToUtf16(subKey), &invalid);
        if (!key)
            return invalid ? ERROR_BAD_PATHNAME : ERROR_FILE_NOT_FOUND;
    }
    // The empty name is the key's default value, and the change is kept in memory until a flush.
    MachineHive::Instance().SetValue(*key, u"", REG_SZ, StringValueData(data));
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY handle) {
    if (handle == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    MachineHive& hive = MachineHive::Instance();
    if (!handle || !hive.HasHandle(handle))
        return ERROR_INVALID_HANDLE;
    hive.RemoveHandle(handle);
    delete handle;
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY handle) {
    RegistryKey* key = nullptr;
    const LONG code = Resolve(handle, 0, key);
    // Only handle faults are returned here; a failed load is left for Flush, which reports it.
    if (code == ERROR_INVALID_HANDLE || code == ERROR_ACCESS_DENIED)
        return code;
    const CStatus flushed = MachineHive::Instance().Flush();
    return flushed ? ERROR_SUCCESS : flushed.Code();
}

CStatus RegFlushMachine() {
    MachineHive& hive = MachineHive::Instance();
    // As RegFlushKey on HKEY_LOCAL_MACHINE: a file not read yet is read, and reported if it cannot
    // be.
    hive.Root();
    return hive.Flush();
}

void RegResetMachine() {
    MachineHive::Instance().Reset();
}

CStatus RegMachineLoadStatus() {
    return MachineHive::Instance().LoadStatus();
}

std::vector<std::string> RegMachineWarnings() {
    std::vector<std::string> lines;
    // Warnings come only from a file that was loaded; otherwise the list is empty.
    if (const RegistryFile* file = MachineHive::Instance().File())
        for (const RegistryLineWarning& warning : file->Warnings())
            lines.push_back(warning.Message());
    return lines;
}
