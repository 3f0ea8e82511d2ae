#pragma once
// A fresh folder under the temporary directory for one test, removed with its contents.

#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        const std::filesystem::path base =
            std::filesystem::temp_directory_path() / "toolshed-test-XXXXXX";
        std::string pattern = base.string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }

    // Writes bytes to a file of the folder and returns its path.
    template <typename Bytes> std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string path = m_path + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::string m_path;
};
