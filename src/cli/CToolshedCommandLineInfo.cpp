#include "cli/CToolshedCommandLineInfo.h"

void CToolshedCommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string param = argv[i];
        // A marker is dropped only where a switch stands: a later argument that starts with "/"
        // is an absolute path, and one that starts with "-" a value ("-1", "-Beta") that must
        // reach the engine as it was given.
        const bool flag = i == 1 && !param.empty() && (param[0] == '-' || param[0] == '/');
        if (flag)
            param.erase(0, 1);
        ParseParam(param, flag, i == argc - 1);
    }
}

void CToolshedCommandLineInfo::ParseParam(const std::string& param, bool, bool) {
    m_args.push_back(param);
}
