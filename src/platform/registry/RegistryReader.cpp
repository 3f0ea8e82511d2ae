/*
 * Reads a registry file's text line by line into the key tree, storing each line as a view into
 * the file's own text so unchanged parts can be written back as read. Read checks the header, then
 * sends each line by its first non-blank character to ReadSection, ReadValue or Keep; hex data
 * ending in a backslash pulls further lines through NextLine. Unreadable lines become warnings and
 * are kept where Keep places them; only a bad header fails the read.
 */
#include "platform/registry/RegistryReader.h"

#include "platform/AsciiCase.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryText.h"

#include <cstdint>

namespace {

// Windows allows no deeper keys; it also bounds the recursion over the tree.
constexpr std::size_t kMaxDepth = 512;
// Follows a kept value line that continues past the end of the file.
constexpr std::string_view kContinuationStop = ";";
// Longest key name that Wine accepts, in UTF-16 units.
constexpr std::size_t kMaxKeyName = 256;

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view SkipSpaces(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    return s.substr(i);
}

// strtoul(s, &end, 16) as the C library does it, on a string that need not end in a NUL: `used`
// is 0 when no digit was read.
std::uint64_t ParseUnsignedHex(std::string_view s, std::size_t& used) {
    // `used` counts from the start of s, spaces, sign and prefix included: " -1" gives used 3 and
    // UINT64_MAX, which a DWORD cast makes 0xFFFFFFFF.
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    // The prefix is skipped only before a hex digit, so "0xg" reads as 0 with used 1.
    if (i + 2 < s.size() && s[i] == '0' && AsciiToLower(s[i + 1]) == 'x' &&
        IsAsciiHexDigit(s[i + 2]))
        i += 2;
    const std::size_t first = i;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < s.size() && IsAsciiHexDigit(s[i]); ++i) {
        // Tested before the multiply, which would drop top bits; an overflow returns UINT64_MAX,
        // like strtoul's range error.
        overflow = overflow || value > (UINT64_MAX >> 4);
        value = value * 16 + HexDigitValue(s[i]);
    }
    used = i == first ? 0 : i;
    if (used == 0)
        return 0;
    if (overflow)
        return UINT64_MAX;
    return negative ? 0 - value : value;
}

struct DataTag {
    std::string_view tag;
    DWORD type;
    enum { kString, kDword, kHex, kHexTyped } parse;
};
constexpr DataTag kDataTags[] = {
    {"\"", REG_SZ, DataTag::kString},
    {"str:\"", REG_SZ, DataTag::kString},
    {"str(2):\"", REG_EXPAND_SZ, DataTag::kString},
    {"str(7):\"", REG_MULTI_SZ, DataTag::kString},
    {"hex:", REG_BINARY, DataTag::kHex},
    {"dword:", REG_DWORD, DataTag::kDword},
    {"hex(", 0, DataTag::kHexTyped},
};

} // namespace

// Every view the reader stores points into the file's m_text, so those views hold only while that
// string stays unchanged.
RegistryReader::RegistryReader(RegistryFile& file, std::string fileName)
    : m_file(file), m_strFileName(std::move(fileName)), m_text(file.m_text) {}

// m_line is the raw line without its '\n'; m_content also loses one trailing '\r' and everything
// from the first NUL. A last line without '\n' still counts.
bool RegistryReader::NextLine() {
    if (m_next >= m_text.size())
        return false;
    m_lineStart = m_next;
    std::size_t end = m_text.find('\n', m_next);
    if (end == std::string_view::npos) {
        end = m_text.size();
        m_next = end;
    } else {
        m_next = end + 1;
    }
    m_line = m_text.substr(m_lineStart, end - m_lineStart);
    m_content = m_line;
    if (!m_content.empty() && m_content.back() == '\r')
        m_content.remove_suffix(1);
    const std::size_t nul = m_content.find('\0');
    m_bCutAtNul = nul != std::string_view::npos;
    m_content = m_content.substr(0, nul);
    ++m_nLine;
    return true;
}

CStatus RegistryReader::Read() {
    if (!NextLine() || m_content != RegistryFile::kHeader)
        return RegistryFailure(m_strFileName,
                               "not a registry file: the first line is not \"" +
                                   std::string(RegistryFile::kHeader) + "\"",
                               ERROR_BADDB);
    m_file.m_headerLine = m_line;
    m_file.m_preamble.clear();
    while (NextLine()) {
        const std::string_view content = SkipSpaces(m_content);
        const char first = content.empty() ? '\0' : content.front();
        if (first == '[') {
            ReadSection(content);
        } else if (first == '@' || first == '"') {
            ReadValue(content);
        } else if (first == '#' || first == ';') {
            Keep(m_line);
        } else if (first == '\0' && m_bCutAtNul) {
            Warn(m_nLine, "Line begins with a NUL byte; it is dropped", {});
        } else if (first == '\0') {
            if (!m_pCurrent && !m_pLastKey)
                m_file.m_preamble.push_back(m_line);
        } else {
            Warn(m_nLine, "Unrecognized input", m_content);
            Keep(m_line);
        }
    }
    EndSection();
    while (!m_file.m_preamble.empty() && SkipSpaces(m_file.m_preamble.back()).empty())
        m_file.m_preamble.pop_back();
    m_file.m_root.FinishLoading();
    return CStatus::Ok();
}

// Lines kept after the last value have no value to lead, so they end the key; m_pLastKey stays
// set, so lines before the next section go to its m_after.
void RegistryReader::EndSection() {
    if (m_pCurrent) {
        for (std::string_view line : m_pending)
            m_pCurrent->m_trailing.push_back(line);
    }
    m_pending.clear();
    m_pCurrent = nullptr;
}

void RegistryReader::ReadSection(std::string_view content) {
    EndSection();
    std::u16string& path = m_scratch;
    path.clear();
    const char* cause = nullptr;
    const std::size_t used = ParseEscaped(content.substr(1), ']', path);
    if (used == std::string_view::npos)
        cause = "Malformed key";
    else if (!path.empty() && path.front() == u'\\')
        cause = "Malformed key: the path begins with a backslash";

    std::vector<std::u16string_view>& names = m_names;
    names.clear();
    // Runs of backslashes separate names, as in FindPath; the first cause found stops the split.
    for (std::size_t i = 0; !cause && i < path.size();) {
        const std::size_t end = std::min(path.find(u'\\', i), path.size());
        names.push_back(std::u16string_view(path).substr(i, end - i));
        if (names.back().size() > kMaxKeyName)
            cause = "Malformed key: a name is longer than 256 characters";
        else if (names.size() > kMaxDepth)
            cause = "Malformed key: more than 512 levels";
        i = std::min(path.find_first_not_of(u'\\', end), path.size());
    }
    // EndSection already ran, so the line is kept after the previous key, and values up to the
    // next good section warn as values without a key.
    if (cause) {
        Warn(m_nLine, cause, m_content);
        Keep(m_line);
        return;
    }
    // Names shared with the previous section come from m_lastKeys rather than a walk from the
    // root: after the path A, B, C, the path A, B, D shares 2 names and only D goes through
    // LoadChild. The test is exact, so a name in another case goes through LoadChild again. No
    // names, as in "[]", means the root.
    std::size_t shared = 0;
    while (shared < names.size() && shared < m_lastNames.size() &&
           names[shared] == m_lastNames[shared])
        ++shared;
    m_lastNames.resize(shared);
    m_lastKeys.resize(shared);
    RegistryKey* key = shared ? m_lastKeys.back() : &m_file.m_root;
    for (std::size_t i = shared; i < names.size(); ++i) {
        key = key->LoadChild(names[i]);
        m_lastNames.emplace_back(names[i]);
        m_lastKeys.push_back(key);
    }
    // Only a key's first section sets its header; a later section adds its values to the same key,
    // and its header line is not kept.
    if (key->m_header.empty()) {
        key->m_header = m_line;
        key->m_headerRest = m_line.substr(content.data() - m_line.data() + 1 + used);
        const RegistryKey* k = key;
        // Key names keep their first spelling, so a header naming any level of the path in another
        // case marks the key respelled.
        for (auto name = names.rbegin(); name != names.rend(); ++name, k = k->Parent())
            key->m_bRespelled = key->m_bRespelled || k->Name() != *name;
    }
    m_pCurrent = key;
    m_pLastKey = key;
    m_bSectionHasValue = false;
}

void RegistryReader::ReadValue(std::string_view content) {
    if (!m_pCurrent) {
        Warn(m_nLine, "Value without key", m_content);
        Keep(m_line);
        return;
    }
    const int firstLine = m_nLine;
    const std::size_t start = m_lineStart;
    RegistryValue value;
    const char* cause = nullptr;
    const bool parsed = ParseValue(content, value, cause);
    const std::string_view lines = m_text.substr(start, m_lineStart + m_line.size() - start);
    if (!parsed) {
        Warn(firstLine, cause, lines.substr(0, lines.find('\n')));
        Keep(lines);
        // Written back, the line would continue into whatever follows it; a comment line there
        // keeps the value as unreadable as it is now.
        if (m_bContinuedPastEnd)
            Keep(kContinuationStop);
        return;
    }
    value.m_source = lines;
    // Lines kept since the previous value lead this one, so they are written back right before it.
    value.m_leading = std::move(m_pending);
    m_pending.clear();
    m_pCurrent->LoadValue(std::move(value));
    m_bSectionHasValue = true;
}

bool RegistryReader::ParseValue(std::string_view content, RegistryValue& value,
                                const char*& cause) {
    // cause is set before each stage, so a failure names the stage it stopped in. For '@', the
    // default value, one character is skipped and the name stays empty.
    cause = "Malformed value name";
    std::size_t used = 1;
    if (content.front() == '"') {
        const std::size_t n = ParseEscaped(content.substr(1), '"', value.m_strName);
        if (n == std::string_view::npos)
            return false;
        used += n;
    }
    std::string_view rest = SkipSpaces(content.substr(used));
    if (rest.empty() || rest.front() != '=')
        return false;
    rest = SkipSpaces(rest.substr(1));

    cause = "Malformed value";
    const DataTag* tag = nullptr;
    for (const DataTag& candidate : kDataTags) {
        if (rest.substr(0, candidate.tag.size()) == candidate.tag) {
            tag = &candidate;
            break;
        }
    }
    if (!tag)
        return false;
    rest.remove_prefix(tag->tag.size());
    value.m_dwType = tag->type;
    switch (tag->parse) {
    case DataTag::kString: {
        m_scratch.clear();
        if (ParseEscaped(rest, '"', m_scratch) == std::string_view::npos)
            return false;
        // The data ends with a 16-bit NUL, as Win32 string data does; text after the closing quote
        // is not looked at.
        m_scratch += u'\0';
        value.m_data = Utf16LeBytes(m_scratch);
        return true;
    }
    case DataTag::kDword: {
        // No digits give 0, and only the low 32 bits are kept, in host byte order:
        // "dword:100000000" stores 0.
        std::size_t digits = 0;
        const DWORD number = static_cast<DWORD>(ParseUnsignedHex(rest, digits));
        value.m_data.assign(reinterpret_cast<const char*>(&number), sizeof number);
        return true;
    }
    case DataTag::kHexTyped: {
        std::size_t digits = 0;
        // Any number before "):" is the type: "hex(2):" gives REG_EXPAND_SZ, and "hex():" gives
        // type 0.
        value.m_dwType = static_cast<DWORD>(ParseUnsignedHex(rest, digits));
        if (rest.substr(digits, 2) != "):")
            return false;
        rest.remove_prefix(digits + 2);
        return ParseHexData(rest, value.m_data);
    }
    case DataTag::kHex:
        return ParseHexData(rest, value.m_data);
    }
    return false;
}

// Each item is a hex number up to 0xFF, so "100" fails; the comma after it is optional, so "01 02"
// gives two bytes. Bytes are appended to data.
bool RegistryReader::ParseHexData(std::string_view rest, std::string& data) {
    for (;;) {
        while (!rest.empty() && IsAsciiHexDigit(rest.front())) {
            std::size_t used = 0;
            const std::uint64_t byte = ParseUnsignedHex(rest, used);
            if (used == 0 || byte > 0xFF)
                return false;
            data += static_cast<char>(byte);
            rest = SkipSpaces(rest.substr(used));
            if (!rest.empty() && rest.front() == ',')
                rest = SkipSpaces(rest.substr(1));
        }
        // Empty means done, a backslash continues on the next line with whatever follows it
        // ignored, and anything else fails.
        rest = SkipSpaces(rest);
        if (rest.empty())
            return true;
        if (rest.front() != '\\')
            return false;
        // A continuation at the end of the file sets the flag, so that ReadValue keeps a ';' line
        // after the value's text.
        if (!NextLine()) {
            m_bContinuedPastEnd = true;
            return false;
        }
        rest = SkipSpaces(m_content);
    }
}

// Inside a section, lines before its first value go to the key's prelude and later ones to
// m_pending, which leads the next value or becomes the key's trailing lines; after a section they
// go to the last key's m_after, and before any key to the preamble.
void RegistryReader::Keep(std::string_view lines) {
    if (m_pCurrent) {
        if (m_bSectionHasValue)
            m_pending.push_back(lines);
        else
            m_pCurrent->m_prelude.push_back(lines);
    } else if (m_pLastKey) {
        m_pLastKey->m_after.push_back(lines);
    } else {
        m_file.m_preamble.push_back(lines);
    }
}

void RegistryReader::Warn(int line, const char* cause, std::string_view text) {
    std::string message(cause);
    if (!text.empty())
        message.append(" '").append(text).append("'");
    m_file.m_warnings.push_back({m_strFileName, line, std::move(message)});
}
