#pragma once
// One search directory of a build tool, numbered across the tool's whole list.

#include <string>

class CDirEntry {
public:
    // Where the directory is registered: below the installation's key, or the tool set's.
    enum class Origin { Installation, Toolset };

    CDirEntry(std::string directory, int number, Origin origin)
        : m_strDirectory(std::move(directory)), m_nNumber(number), m_origin(origin) {}

    std::string m_strDirectory;
    int m_nNumber;
    Origin m_origin;
};
