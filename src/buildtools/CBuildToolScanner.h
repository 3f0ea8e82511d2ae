#pragma once
// Reads, for one IDE installation, the code-generation tool sets registered below the maker's key
// in HKEY_LOCAL_MACHINE: every tool set of every instruction-set family with its tools and their
// search directories, and the tool set the installation names as selected for each family. The
// whole scan happens in the constructor; the registry is only read. Inside a CToolsetReadScope
// the tool-set keys are read once for all scanners.

#include "buildtools/CToolsetInfo.h"
#include "platform/AsciiCase.h"
#include "platform/WinTypes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CRegKeyReader;

// GetToolset's result for an index outside 0 .. GetToolsetCount() - 1.
constexpr LONG kToolsetIndexOutOfRange = static_cast<LONG>(0x80040D00u);

class CBuildToolScanner {
public:
    // installDirectory: the directory of the installation's module with a trailing "/", as
    // CCatalogRecord::GetDirectory gives it.
    explicit CBuildToolScanner(std::string_view installDirectory);
    virtual ~CBuildToolScanner();
    CBuildToolScanner(const CBuildToolScanner&) = delete;
    CBuildToolScanner& operator=(const CBuildToolScanner&) = delete;

    // Tool sets in the order of their families (without letter case), those of one family in the
    // order found.
    int GetToolsetCount() const;
    // Puts the index-th tool set into holder and returns ERROR_SUCCESS; an index out of range
    // returns kToolsetIndexOutOfRange and leaves holder as it was.
    LONG GetToolset(int index, std::shared_ptr<const CToolsetInfo>& holder) const;
    // The key name of the tool set selected for family (any letter case); empty when none is.
    std::string GetSelection(std::string_view family) const;
    // The installation's key relative to HKEY_LOCAL_MACHINE.
    std::string GetInstallationKeyPath() const;

    // The installation's key was found and read; without it there is no Build Tools branch.
    bool m_bFound = false;

private:
    using ToolDirs = std::map<std::string, std::vector<CDirEntry>, CLessIgnoringAsciiCase>;

    void ReadInstallationKey(const CRegKeyReader& installKey);
    // The tool set as this installation sees it: with the installation's own directories of its
    // tools before the tool set's (a copy, when there are any).
    std::shared_ptr<const CToolsetInfo>
    WithInstallationDirs(const std::shared_ptr<const CToolsetInfo>& toolset) const;

    // The installation directory until the scan finds its key, then the key's name.
    std::string m_strInstallKey;
    // Sorted by family once the scan is done, in a vector rather than a multimap so that
    // GetToolset reaches any index at once.
    std::vector<std::shared_ptr<const CToolsetInfo>> m_toolsets;
    // Installation-level search directories by family and tool name.
    std::map<std::string, ToolDirs, CLessIgnoringAsciiCase> m_installDirs;
    std::map<std::string, std::string, CLessIgnoringAsciiCase> m_selections;
};
