// A window module that the program must refuse: built for another interface version, or (with
// FOREIGN_GUI_MODULE_WITHOUT_ENTRY) without the entry point.

#include "cli/GuiModule.h"

#ifndef FOREIGN_GUI_MODULE_WITHOUT_ENTRY
namespace {

int RunWindow(const GuiStartup&) {
    return 99;
}

int Screenshot(const GuiScreenshot&) {
    return 99;
}

constexpr GuiModuleEntry kEntry = {kGuiInterfaceVersion + 1, RunWindow, Screenshot};

} // namespace

extern "C" __attribute__((visibility("default"))) const GuiModuleEntry* ToolshedGuiModule() {
    return &kEntry;
}
#else
extern "C" __attribute__((visibility("default"))) int ToolshedSomethingElse() {
    return 0;
}
#endif
