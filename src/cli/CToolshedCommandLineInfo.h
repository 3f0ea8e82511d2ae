#pragma once
// The command line as the program sees it: every argument in order, the first without one
// leading "-" or "/", so that "-i", "/i" and "i" are the same switch; the others as given.

#include <string>
#include <vector>

class CToolshedCommandLineInfo {
public:
    // Hands each of argv[1..argc-1] to ParseParam, flagged when its marker was dropped.
    void ParseCommandLine(int argc, const char* const* argv);
    // The per-argument hook: appends the argument and does nothing else.
    void ParseParam(const std::string& param, bool flag, bool last);

    std::vector<std::string> m_args;
};
