#pragma once
// The window module, loaded through the same module loader as the engine and freed when this
// object ends.

#include "cli/GuiModule.h"
#include "platform/Module.h"
#include "platform/Status.h"

#include <string>

class CGuiModule {
public:
    explicit CGuiModule(IModuleLoader& loader = SystemModuleLoader()) : m_loader(loader) {}
    ~CGuiModule();
    CGuiModule(const CGuiModule&) = delete;
    CGuiModule& operator=(const CGuiModule&) = delete;

    // $TOOLSHED_GUI_MODULE, else the bare kGuiModuleName.
    static std::string FileName();

    // Loads the module and checks its entry point and interface version; a failure, in one line
    // that names the file and the reason, when the module cannot be used.
    CStatus Load();

    // Call only after a successful Load.
    int RunWindow(const GuiStartup& startup) const { return m_pEntry->runWindow(startup); }
    int Screenshot(const GuiScreenshot& request) const { return m_pEntry->screenshot(request); }

private:
    CStatus Refuse(const std::string& file, const std::string& reason);

    IModuleLoader& m_loader;
    HMODULE m_hModule = nullptr;
    const GuiModuleEntry* m_pEntry = nullptr;
};
