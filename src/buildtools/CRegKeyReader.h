#pragma once
// A registry key opened for reading only, closed when the reader goes. Names are read with the
// registry's 255-character buffers, values whole.

#include "platform/registry/Registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CRegKeyReader {
public:
    struct TextValue {
        std::string name;
        std::string text;
    };

    // Opens path below parent with KEY_READ; IsOpen tells whether that worked.
    CRegKeyReader(HKEY parent, const std::string& path);
    ~CRegKeyReader();
    CRegKeyReader(const CRegKeyReader&) = delete;
    CRegKeyReader& operator=(const CRegKeyReader&) = delete;

    bool IsOpen() const { return m_key != nullptr; }
    HKEY Handle() const { return m_key; }

    // The subkey names in the registry's order, up to the first that cannot be read: a name of
    // 255 characters or more ends the list.
    std::vector<std::string> SubkeyNames() const;
    // The text of a string value (nullptr: the default value); nothing when the value is missing
    // or holds no string.
    std::optional<std::string> QueryText(const char* name) const;
    // The string values in the registry's order; values of other types are left out, and a value
    // name of 256 characters or more ends the list.
    std::vector<TextValue> TextValues() const;

private:
    HKEY m_key = nullptr;
};
