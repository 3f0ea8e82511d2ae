#pragma once
// The command line as the program sees it: every argument in order, each without one leading
// "-" (the first also without a leading "/"), so that "-i", "/i" and "i" are the same switch.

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
