#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The registry files under tests/platform/registry/fixtures.
inline std::string RegistryFixture(const std::string& name) {
    return std::string(TOOLSHED_SOURCE_DIR) + "/tests/platform/registry/fixtures/" + name;
}

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
