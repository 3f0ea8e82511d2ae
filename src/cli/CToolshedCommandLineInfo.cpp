#include "cli/CToolshedCommandLineInfo.h"

void CToolshedCommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string param = argv[i];
        // "/" also marks a switch, but only where a switch stands: every later argument that
        // starts with "/" is an absolute path and is kept whole.
        const bool flag = !param.empty() && (param[0] == '-' || (i == 1 && param[0] == '/'));
        if (flag)
            param.erase(0, 1);
        ParseParam(param, flag, i == argc - 1);
    }
}

void CToolshedCommandLineInfo::ParseParam(const std::string& param, bool, bool) {
    m_args.push_back(param);
}
