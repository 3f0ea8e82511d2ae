// The program's entry: long options, then the command-line modes, and only when those go on
// interactively the window, from a module loaded then. Nothing here links Qt, so the modes start
// quickly and need no display.

#include "cli/CModeRunner.h"
#include "cli/InteractiveStart.h"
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
    return RunInteractive(argc, argv, mode.refreshRequested);
}
