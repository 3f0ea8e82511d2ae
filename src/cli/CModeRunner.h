#pragma once
// The command-line modes: with arguments, the program runs one installer mode against the engine
// through a temporary document and usually ends without showing a window.

#include "cli/CToolshedCommandLineInfo.h"
#include "platform/MessageService.h"
#include "platform/Module.h"

#include <string>

constexpr int kExitSuccess = 0;
constexpr int kExitEngineFailure = 1;
constexpr int kExitWrongArgumentCount = 2;

// The usage message: eighteen lines joined by line feeds.
std::string UsageText();

struct ModeResult {
    // true: go on with the interactive start-up.
    bool continueInteractive = true;
    // The process's exit code when it ends here.
    int exitCode = kExitSuccess;
    // Set by -r: a running instance is to refresh.
    bool refreshRequested = false;
};

class CModeRunner {
public:
    explicit CModeRunner(IMessageService& messages, IModuleLoader& loader = SystemModuleLoader())
        : m_messages(messages), m_loader(loader) {}

    ModeResult Run(const CToolshedCommandLineInfo& commandLine);

private:
    IMessageService& m_messages;
    IModuleLoader& m_loader;
};
