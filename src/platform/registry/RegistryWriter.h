#pragma once
// Writes a RegistryFile back as text: the lines of every key that nobody changed as they were
// read, and the changed keys' section lines and values in the form Wine writes them.

#include "platform/registry/RegistryFile.h"

#include <string>

class RegistryWriter {
public:
    explicit RegistryWriter(const RegistryFile& file) : m_file(file) {}
    std::string Write();

    // One value line (with its continuation lines, without the final newline) as Wine writes it.
    static std::string FormatValue(const RegistryValue& value, std::string_view eol = "\n");

private:
    void WriteKey(const RegistryKey& key);
    void WriteSectionHeader(const RegistryKey& key);
    void AppendPath(const RegistryKey& key);
    void AppendLines(const std::vector<std::string_view>& lines);

    const RegistryFile& m_file;
    std::string m_out;
    // The line end of what this writer makes: that of the file's first line.
    std::string_view m_eol = "\n";
};
