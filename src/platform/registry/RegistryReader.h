#pragma once
// Reads the text of a registry file into a RegistryFile in one pass, the way Wine's registry
// server reads system.reg: a line's first character says what it is ('[' key, '@' or '"' value,
// '#' option, ';' comment).
//
// What a round trip keeps as it stands: the header and the lines before the first section,
// comments and options, every value line (continuations included), and each line it cannot
// read, which is also reported with its number. What it does not keep as it stands:
// - blank lines after the first section: the writer puts one before each section;
// - a section header for a key that had one already: the key keeps its first header, and the
//   values of the later section join it (a name given twice takes the later data);
// - a line that begins with a NUL byte (after blanks): it is reported and dropped, as Wine
//   reads nothing on it.

#include "platform/registry/RegistryFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class RegistryReader {
public:
    RegistryReader(RegistryFile& file, std::string fileName);
    // Reads file.m_text; fails when it is not a registry file.
    CStatus Read();

private:
    bool NextLine();
    void ReadSection(std::string_view content);
    void ReadValue(std::string_view content);
    bool ParseValue(std::string_view content, RegistryValue& value, const char*& cause);
    bool ParseHexData(std::string_view rest, std::string& data);
    void Keep(std::string_view lines);
    void Warn(int line, const char* cause, std::string_view text);
    void EndSection();

    RegistryFile& m_file;
    std::string m_strFileName;
    std::string_view m_text;
    std::size_t m_next = 0;
    // The current line: as it stands, and as read (without "\r", cut at a NUL byte).
    std::size_t m_lineStart = 0;
    std::string_view m_line;
    std::string_view m_content;
    bool m_bCutAtNul = false;
    int m_nLine = 0;

    RegistryKey* m_pCurrent = nullptr; // key of the section being read; null before the first
                                       // one and after a malformed key line
    RegistryKey* m_pLastKey = nullptr; // the last key read, which lines after it belong to
    bool m_bSectionHasValue = false;
    bool m_bContinuedPastEnd = false;
    std::vector<std::string_view> m_pending; // kept lines waiting for the next value
    // The path of the last key line, and its keys: consecutive sections share most of it.
    std::vector<std::u16string> m_lastNames;
    std::vector<RegistryKey*> m_lastKeys;
    // Reused by each line, to spare an allocation per line.
    std::u16string m_scratch;
    std::vector<std::u16string_view> m_names;
};
