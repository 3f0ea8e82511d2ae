#include "cli/CGuiModule.h"

#include <cstdlib>

CGuiModule::~CGuiModule() {
    if (m_hModule)
        m_loader.Free(m_hModule, nullptr);
}

std::string CGuiModule::FileName() {
    const char* file = std::getenv(kGuiModuleEnvironmentVariable);
    return file && *file ? file : kGuiModuleName;
}

bool CGuiModule::Load(std::string* why) {
    const std::string file = FileName();
    std::string reason;
    m_hModule = m_loader.Load(file, &reason);
    if (!m_hModule)
        return Refuse(file, reason, why);
    const auto entryPoint = reinterpret_cast<PFN_ToolshedGuiModule>(
        m_loader.Symbol(m_hModule, kGuiEntryPointName, &reason));
    if (!entryPoint)
        return Refuse(file, "not a window module of Toolshed: " + reason, why);
    const GuiModuleEntry* entry = entryPoint();
    if (!entry)
        return Refuse(file, "its entry point gave nothing", why);
    if (entry->interfaceVersion != kGuiInterfaceVersion) {
        return Refuse(file,
                      "made for interface version " + std::to_string(entry->interfaceVersion) +
                          ", this program needs version " + std::to_string(kGuiInterfaceVersion),
                      why);
    }
    m_pEntry = entry;
    return true;
}

bool CGuiModule::Refuse(const std::string& file, const std::string& reason, std::string* why) {
    if (m_hModule)
        m_loader.Free(m_hModule, nullptr);
    m_hModule = nullptr;
    if (why)
        *why = "cannot load the window module " + file + ": " + reason;
    return false;
}
