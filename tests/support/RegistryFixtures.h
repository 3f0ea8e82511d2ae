#pragma once

#include "support/FileText.h"

#include <string>
#include <sys/stat.h>

// The registry files under tests/platform/registry/fixtures.
inline std::string RegistryFixture(const std::string& name) {
    return std::string(TOOLSHED_SOURCE_DIR) + "/tests/platform/registry/fixtures/" + name;
}

// A file with `text` at path, or a folder in its place when text is null: a registry file that
// cannot be read. False when the folder cannot be made.
inline bool WriteFileOrFolder(const std::string& path, const char* text) {
    if (!text)
        return mkdir(path.c_str(), 0755) == 0;
    WriteFileText(path, text);
    return true;
}
