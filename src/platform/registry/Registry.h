#pragma once
// HKEY_LOCAL_MACHINE over a registry file in the text format of a Wine prefix's system.reg.
// The file is $TOOLSHED_REGISTRY, else $TOOLSHED_HOME/system.reg. The Reg* calls keep the Win32
// signatures and results the callers rely on; RegFlushKey is where this process's changes are
// written to the file. The calls on the machine as a whole say why, as a CStatus.

#include "platform/Status.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

struct RegKey;
using HKEY = RegKey*;
using REGSAM = DWORD;

// The root of the machine hive. Opening it reads the file on first use.
extern const HKEY HKEY_LOCAL_MACHINE;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// The types whose data is UTF-16 text, which the ANSI calls give as UTF-8.
constexpr bool IsTextType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Opens an existing key below `parent`; never creates one. ERROR_FILE_NOT_FOUND for a missing key.
LONG RegOpenKeyExA(HKEY parent, const char* subKey, DWORD options, REGSAM access, HKEY* result);
// The index-th subkey name, in Wine's order (sorted by name, case-insensitively).
// ERROR_NO_MORE_ITEMS past the end; ERROR_MORE_DATA when the name does not fit `nameSize`.
LONG RegEnumKeyA(HKEY key, DWORD index, char* name, DWORD nameSize);
// The index-th value in Wine's order; sizes in and out as in Win32 (name size without the NUL).
LONG RegEnumValueA(HKEY key, DWORD index, char* name, DWORD* nameSize, DWORD* reserved, DWORD* type,
                   BYTE* data, DWORD* dataSize);
// A value by name (nullptr or "" for the default value); the type is reported, not checked.
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
// Sets the default value of `key` (subKey nullptr or "") as REG_SZ text. Needs KEY_SET_VALUE.
LONG RegSetValueA(HKEY key, const char* subKey, DWORD type, const char* data, DWORD size);
LONG RegCloseKey(HKEY key);
// RegFlushMachine through any open key, as a Win32 result code.
LONG RegFlushKey(HKEY key);

// Drops the HKEY_LOCAL_MACHINE this process read, with its unsaved changes, so that the next open
// reads the file that the environment names then. Keys opened before stay to be closed, but every
// other call on them fails with ERROR_INVALID_HANDLE.
void RegResetMachine();
// Writes this process's changes to HKEY_LOCAL_MACHINE's file (re-read under a lock, merged,
// replaced atomically). A failure says which file and what went wrong, with the Win32 error as
// its code, and keeps the changes for the next flush; a success may warn that the file was
// replaced but may not survive a power cut.
CStatus RegFlushMachine();
// Why HKEY_LOCAL_MACHINE could not be read ("file: reason", with the Win32 error as its code);
// success when it was read or not tried.
CStatus RegMachineLoadStatus();
// The lines of the machine's file that could not be read, each as "file:line: cause 'line'".
// They stay in the file unchanged when it is saved.
std::vector<std::string> RegMachineWarnings();
