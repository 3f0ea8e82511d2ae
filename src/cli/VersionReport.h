#pragma once
// `toolshed --version-info FILE... [--json]`: what the version reader finds in each file, for
// people checking a module. No display needed.

#include "platform/WinTypes.h"

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct VersionReportTranslation {
    DWORD key; // (language << 16) | code page
    // The eight standard strings that are present, in their standard order.
    std::vector<std::pair<std::string, std::string>> strings;
};

struct VersionReportEntry {
    std::string file;
    bool readable = true;                      // false when the file could not be opened or read
    bool open = false;                         // what CVersion::Open returned
    std::optional<std::string> fileVersion;    // "a.b.c.d" from the fixed info
    std::optional<std::string> productVersion; // likewise
    std::vector<VersionReportTranslation> translations;
    std::optional<std::string> error; // why there is no version information
};

VersionReportEntry ReadVersionReport(const std::string& file);

void WriteVersionReportText(const std::vector<VersionReportEntry>& entries, std::ostream& out);
void WriteVersionReportJson(const std::vector<VersionReportEntry>& entries, std::ostream& out);

// args: what follows "--version-info" on the command line: files, and "--json" anywhere.
// Returns the exit code: 0 when every file could be read (with or without version
// information), 1 when one could not be opened, 2 without a file.
int RunVersionInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
