#pragma once
// Registry files in the text format, written key by key below the maker's key.

#include <initializer_list>
#include <string>
#include <string_view>

// A section of the registry file for a key below the maker's key, the path written with single
// backslashes; values are lines in the file's format.
inline std::string Key(std::string_view path, std::string_view values = "") {
    std::string header = "[Software\\\\Halcyon Devices";
    if (!path.empty())
        header += "\\\\";
    for (char c : path)
        header += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return header + "] 1700000000\n" + std::string(values) + "\n";
}

inline std::string RegistryText(std::initializer_list<std::string> sections) {
    std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
    for (const std::string& section : sections)
        text += section;
    return text;
}
