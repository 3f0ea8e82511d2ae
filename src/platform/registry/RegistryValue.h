#pragma once
// One value of a registry key, with the lines of the file it was read from.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

struct RegistryValue {
    std::u16string m_strName; // empty: the key's default value
    DWORD m_dwType = 0;
    std::string m_data; // the bytes the registry holds; text in UTF-16LE with its final NUL
    // The value's lines as read, written back unchanged; empty for a value set by the program.
    std::string_view m_source;
    // Lines kept as they stand (comments, lines that could not be read) that came before it.
    std::vector<std::string_view> m_leading;
};
