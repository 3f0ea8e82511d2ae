// The window module's only export; see cli/GuiModule.h.

#include "app/CToolshedApp.h"
#include "app/Screenshot.h"
#include "cli/GuiModule.h"

namespace {

int RunWindow(const GuiStartup& startup) {
    CToolshedApp app(startup.argc, startup.argv);
    return app.Run(QString::fromLocal8Bit(startup.socketPath));
}

constexpr GuiModuleEntry kEntry = {kGuiInterfaceVersion, RunWindow, TakeScreenshot};

} // namespace

// extern "C" keeps the name unmangled so it can be looked up by name, and default visibility
// exports it; the returned table lives as long as the module.
extern "C" __attribute__((visibility("default"))) const GuiModuleEntry* ToolshedGuiModule() {
    return &kEntry;
}
