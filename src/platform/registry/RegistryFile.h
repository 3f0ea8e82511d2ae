#pragma once
// A registry file in the text format of a Wine prefix's system.reg, read into keys and values.
// It keeps the text it was read from, so that what nobody changed is written back byte for byte.

#include "platform/Result.h"
#include "platform/registry/RegistryKey.h"
#include "platform/registry/RegistryStatus.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RegistryFile;

// The file read, or why it could not be.
using RegistryLoad = CResult<std::unique_ptr<RegistryFile>>;

class RegistryFile {
public:
    static constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
    // Far beyond any machine's registry; a larger file is refused rather than read into memory.
    static constexpr std::size_t kMaxFileSize = std::size_t{512} << 20;

    // Reads the file at path. A missing file reads as an empty registry; a directory, another
    // kind of file that is not a regular one (checked without blocking on a FIFO), a file over
    // kMaxFileSize, an unreadable file or a file without the header line is an error that names
    // the path and the reason.
    static RegistryLoad Load(const std::string& path);
    // Reads text; fileName only names it in messages.
    static RegistryLoad Parse(std::string text, const std::string& fileName);

    RegistryFile(const RegistryFile&) = delete;
    RegistryFile& operator=(const RegistryFile&) = delete;

    RegistryKey& Root() { return m_root; }
    const RegistryKey& Root() const { return m_root; }
    // Whether a file was there to read.
    bool Existed() const { return m_bExisted; }
    // Lines that could not be read, with file, line and cause; they are kept as they stand.
    const std::vector<RegistryLineWarning>& Warnings() const { return m_warnings; }

    // The text to write: what was read, with the changed keys in the form Wine writes.
    std::string Serialize() const;

private:
    friend class RegistryReader;
    friend class RegistryWriter;
    RegistryFile() : m_root(u"", nullptr) {}

    std::string m_text;
    bool m_bExisted = false;
    std::string_view m_headerLine = kHeader;
    std::vector<std::string_view> m_preamble;
    RegistryKey m_root;
    std::vector<RegistryLineWarning> m_warnings;
};
