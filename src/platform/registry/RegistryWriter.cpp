/*
 * Rebuilds a registry file's text from its key tree. Write emits the header line and preamble,
 * then WriteKey walks the keys depth first, each key's section before its children. An unchanged
 * key with a header comes out from its kept lines; a changed or header-less one gets a new header
 * from WriteSectionHeader, and values without source lines are formatted by FormatValue. Kept
 * lines are stored without '\n' and get it back here, while generated lines end in m_eol.
 */
#include "platform/registry/RegistryWriter.h"

#include "platform/registry/FileTime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool IsTimeOption(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t\v\f\r");
    // Leading blanks are skipped, so "  #time=..." is found too.
    return start != std::string_view::npos && line.substr(start, 6) == "#time=";
}

bool IsTerminatedText(const RegistryValue& value) {
    const std::string& d = value.m_data;
    // Only text ending in a two-byte NUL is written quoted; an odd length or a missing terminator
    // falls through to hex, so no byte is lost.
    return d.size() >= 2 && d.size() % 2 == 0 && d[d.size() - 2] == '\0' && d.back() == '\0';
}

} // namespace

std::string RegistryWriter::Write() {
    m_out.clear();
    m_out.reserve(m_file.m_text.size() + 4096);
    // A header ending in '\r' marks a CRLF file, so generated lines end in "\r\n" too; kept lines
    // still hold their '\r' and need only '\n'.
    m_eol = m_file.m_headerLine.ends_with('\r') ? "\r\n" : "\n";
    m_out += m_file.m_headerLine;
    m_out += '\n';
    AppendLines(m_file.m_preamble);
    WriteKey(m_file.m_root);
    return std::move(m_out);
}

void RegistryWriter::AppendLines(const std::vector<std::string_view>& lines) {
    for (std::string_view line : lines) {
        m_out += line;
        m_out += '\n';
    }
}

void RegistryWriter::WriteKey(const RegistryKey& key) {
    // A key with neither header nor values writes no section, yet its m_after lines and its
    // children are still written.
    if (!key.m_header.empty() || !key.Values().empty()) {
        m_out += m_eol;
        if (key.IsChanged() || key.m_header.empty()) {
            WriteSectionHeader(key);
            for (std::string_view line : key.m_prelude)
                if (!IsTimeOption(line)) {
                    m_out += line;
                    m_out += '\n';
                }
        } else {
            // A respelled key writes its path anew from the tree and keeps what followed ']' on
            // its original header line.
            if (key.m_bRespelled) {
                m_out += '[';
                if (key.Parent())
                    AppendPath(key);
                m_out += ']';
                m_out += key.m_headerRest;
            } else {
                m_out += key.m_header;
            }
            m_out += '\n';
            AppendLines(key.m_prelude);
        }
        for (const RegistryValue& value : key.Values()) {
            AppendLines(value.m_leading);
            if (value.m_source.empty()) {
                m_out += FormatValue(value, m_eol);
                m_out += m_eol;
            } else {
                m_out += value.m_source;
                m_out += '\n';
            }
        }
        AppendLines(key.m_trailing);
    }
    AppendLines(key.m_after);
    for (const auto& child : key.Children())
        WriteKey(*child);
}

void RegistryWriter::AppendPath(const RegistryKey& key) {
    // The root adds nothing and its children get no separator: for keys A then B below the root,
    // B's path is A, two backslashes, B.
    if (key.Parent() && key.Parent()->Parent()) {
        AppendPath(*key.Parent());
        m_out += "\\\\";
    }
    AppendEscaped(m_out, key.Name(), "[]");
}

void RegistryWriter::WriteSectionHeader(const RegistryKey& key) {
    const std::uint64_t modified = key.Modified();
    m_out += '[';
    if (key.Parent())
        AppendPath(key);
    char buffer[64];
    // The first line shows Unix seconds; #time holds the whole 64-bit value in hex, the high half
    // unpadded and the low half padded to eight digits, so 0x1D9A0B2C3D4E5F6 gives
    // #time=1d9a0b2c3d4e5f6.
    std::snprintf(buffer, sizeof buffer, "] %u",
                  static_cast<unsigned>(FileTimeToUnixSeconds(modified)));
    m_out += buffer;
    m_out += m_eol;
    std::snprintf(buffer, sizeof buffer, "#time=%x%08x", static_cast<unsigned>(modified >> 32),
                  static_cast<unsigned>(modified));
    m_out += buffer;
    m_out += m_eol;
}

std::string RegistryWriter::FormatValue(const RegistryValue& value, std::string_view eol) {
    std::string out;
    std::size_t count;
    if (!value.m_strName.empty()) {
        out += '"';
        AppendEscaped(out, value.m_strName, "\"\"");
        out += "\"=";
        count = out.size();
    } else {
        out += "@=";
        count = 2;
    }
    char buffer[32];
    const DWORD type = value.m_dwType;
    // REG_SZ gets a bare quoted string and other text types a "str(type):" prefix; the final two
    // NUL bytes are not written.
    if (IsTextType(type) && IsTerminatedText(value)) {
        if (type != REG_SZ) {
            std::snprintf(buffer, sizeof buffer, "str(%x):", unsigned(type));
            out += buffer;
        }
        out += '"';
        const std::string_view data = value.m_data;
        AppendEscaped(out, Utf16LeUnits(data.substr(0, data.size() - 2)), "\"\"");
        out += '"';
        return out;
    }
    if (type == REG_DWORD && value.m_data.size() == 4) {
        DWORD number;
        std::memcpy(&number, value.m_data.data(), 4);
        std::snprintf(buffer, sizeof buffer, "dword:%08x", unsigned(number));
        return out + buffer;
    }
    if (type == REG_BINARY)
        std::snprintf(buffer, sizeof buffer, "hex:");
    else
        std::snprintf(buffer, sizeof buffer, "hex(%x):", unsigned(type));
    out += buffer;
    count += std::string_view(buffer).size();
    // count is the line's column: after "@=hex:" it is 6 and each byte with its comma adds three,
    // so the first line breaks after 24 bytes (column 78) and each continuation line, starting at
    // 2, holds 25.
    for (std::size_t i = 0; i < value.m_data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x",
                      unsigned(static_cast<unsigned char>(value.m_data[i])));
        out += buffer;
        count += 2;
        if (i + 1 < value.m_data.size()) {
            out += ',';
            if (++count > 76) {
                out += '\\';
                out += eol;
                out += "  ";
                count = 2;
            }
        }
    }
    return out;
}
