// The program's entry: long options, then the command-line modes, and only when those go on
// interactively the Qt application, so that the modes need no display.

#include "app/CToolshedApp.h"
#include "cli/CModeRunner.h"
#include "cli/LongOptions.h"
#include "platform/TerminalMessageService.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> exitCode = RunLongOption(argc, argv))
        return *exitCode;

    CToolshedCommandLineInfo commandLine;
    commandLine.ParseCommandLine(argc, argv);
    TerminalMessageService terminal;
    const ModeResult mode = CModeRunner(terminal).Run(commandLine);
    if (!mode.continueInteractive)
        return mode.exitCode;

    CToolshedApp app(argc, argv);
    return app.Run(mode.refreshRequested);
}
