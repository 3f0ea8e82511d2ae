/*
 * Loads the window module through the injected loader, resolves its entry point and accepts the
 * module only when the interface version matches. Every failure goes through Refuse, which frees
 * the module and nulls the handle so the destructor cannot free it again.
 */
#include "cli/CGuiModule.h"

#include "platform/Paths.h"

CGuiModule::~CGuiModule() {
    if (m_hModule)
        m_loader.Free(m_hModule, nullptr);
}

std::string CGuiModule::FileName() {
    const std::string file = EnvironmentValue(kGuiModuleEnvironmentVariable);
    // An empty variable falls back to the bare default name.
    return file.empty() ? kGuiModuleName : file;
}

CStatus CGuiModule::Load() {
    const std::string file = FileName();
    std::string reason;
    m_hModule = m_loader.Load(file, &reason);
    if (!m_hModule)
        return Refuse(file, reason);
    const auto entryPoint = reinterpret_cast<PFN_ToolshedGuiModule>(
        m_loader.Symbol(m_hModule, kGuiEntryPointName, &reason));
    if (!entryPoint)
        return Refuse(file, "not a window module of Toolshed: " + reason);
    const GuiModuleEntry* entry = entryPoint();
    if (!entry)
        return Refuse(file, "its entry point gave nothing");
    if (entry->interfaceVersion != kGuiInterfaceVersion) {
        return Refuse(file,
                      "made for interface version " + std::to_string(entry->interfaceVersion) +
                          ", this program needs version " + std::to_string(kGuiInterfaceVersion));
    }
    // The entry is stored only after every check passes, so a failed Load leaves m_pEntry null.
    m_pEntry = entry;
    return CStatus::Ok();
}

CStatus CGuiModule::Refuse(const std::string& file, const std::string& reason) {
    if (m_hModule)
        m_loader.Free(m_hModule, nullptr);
    m_hModule = nullptr;
    return CStatus::Error("cannot load the window module " + file + ": " + reason);
}
