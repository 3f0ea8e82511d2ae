#pragma once
// The real engine library, loaded with dlopen from the build, over a private TOOLSHED_HOME
// with its own registry file and an opener that records what it was asked to open.

#include "ScopedEnv.h"
#include "ScopedTempDir.h"
#include "engine/EngineApi.h"
#include "support/FileText.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

#ifndef TOOLSHED_ENGINE_FILE
#error "TOOLSHED_ENGINE_FILE names the engine library to test"
#endif

// Runs a program with this process's environment and returns its exit status (-1 when it could
// not be started or did not exit).
inline int RunProcess(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One load of the engine: dlopen, the twenty entry points and our optional ones, dlclose when
// freed.
class CEngineLibrary {
public:
    CEngineLibrary() {
        m_handle = dlopen(TOOLSHED_ENGINE_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            throw std::runtime_error(dlerror());
#define TOOLSHED_BIND(name) name = reinterpret_cast<PFN_##name>(dlsym(m_handle, #name));
        TOOLSHED_BIND(iDetectNewPlugIns)
        TOOLSHED_BIND(bGetKeyLWB)
        TOOLSHED_BIND(bSetupLWB)
        TOOLSHED_BIND(bPrepareLWB)
        TOOLSHED_BIND(bLinkPlugIns)
        TOOLSHED_BIND(iGetCatalogCount)
        TOOLSHED_BIND(bGetCatalogByNdx)
        TOOLSHED_BIND(bGetCatalogByKey)
        TOOLSHED_BIND(bInstallLWB)
        TOOLSHED_BIND(bUpdateLWB)
        TOOLSHED_BIND(vUnRegAllPlgN)
        TOOLSHED_BIND(bAbortDbUpdate)
        TOOLSHED_BIND(bGetDbUpdateFlag)
        TOOLSHED_BIND(bWebStartup)
        TOOLSHED_BIND(bWebGetSetting)
        TOOLSHED_BIND(bWebSetSetting)
        TOOLSHED_BIND(bWebUpdate)
        TOOLSHED_BIND(bWebSupport)
        TOOLSHED_BIND(bWebGetPath4Sku)
        TOOLSHED_BIND(bWebRegister)
        TOOLSHED_BIND(iGetInterfaceVersion)
        TOOLSHED_BIND(bGetErrorText)
        TOOLSHED_BIND(iWriteChanges)
#undef TOOLSHED_BIND
    }
    CEngineLibrary(const CEngineLibrary&) = delete;
    CEngineLibrary& operator=(const CEngineLibrary&) = delete;
    ~CEngineLibrary() {
        Free();
    }

    void Free() {
        if (m_handle)
            dlclose(m_handle);
        m_handle = nullptr;
    }
    void* Handle() const {
        return m_handle;
    }

    PFN_iDetectNewPlugIns iDetectNewPlugIns = nullptr;
    PFN_bGetKeyLWB bGetKeyLWB = nullptr;
    PFN_bSetupLWB bSetupLWB = nullptr;
    PFN_bPrepareLWB bPrepareLWB = nullptr;
    PFN_bLinkPlugIns bLinkPlugIns = nullptr;
    PFN_iGetCatalogCount iGetCatalogCount = nullptr;
    PFN_bGetCatalogByNdx bGetCatalogByNdx = nullptr;
    PFN_bGetCatalogByKey bGetCatalogByKey = nullptr;
    PFN_bInstallLWB bInstallLWB = nullptr;
    PFN_bUpdateLWB bUpdateLWB = nullptr;
    PFN_vUnRegAllPlgN vUnRegAllPlgN = nullptr;
    PFN_bAbortDbUpdate bAbortDbUpdate = nullptr;
    PFN_bGetDbUpdateFlag bGetDbUpdateFlag = nullptr;
    PFN_bWebStartup bWebStartup = nullptr;
    PFN_bWebGetSetting bWebGetSetting = nullptr;
    PFN_bWebSetSetting bWebSetSetting = nullptr;
    PFN_bWebUpdate bWebUpdate = nullptr;
    PFN_bWebSupport bWebSupport = nullptr;
    PFN_bWebGetPath4Sku bWebGetPath4Sku = nullptr;
    PFN_bWebRegister bWebRegister = nullptr;
    PFN_iGetInterfaceVersion iGetInterfaceVersion = nullptr;
    PFN_bGetErrorText bGetErrorText = nullptr;
    PFN_iWriteChanges iWriteChanges = nullptr;

    // What bGetErrorText tells, or "".
    std::string ErrorText() const {
        std::vector<char> text(4096);
        DWORD size = static_cast<DWORD>(text.size());
        return bGetErrorText(&size, text.data()) ? std::string(text.data(), size) : std::string();
    }

    // Every entry of a kind, by key, read as the tree builder reads them.
    std::map<std::string, CCatalogRecord> Catalog(int kind) const {
        std::map<std::string, CCatalogRecord> entries;
        for (int i = 0, count = iGetCatalogCount(kind); i < count; ++i) {
            char key[kCatalogKeySize] = {};
            DWORD size = kCatalogKeySize;
            CCatalogRecord record;
            if (bGetCatalogByNdx(kind, i, &size, key, &record))
                entries.emplace(key, record);
        }
        return entries;
    }

private:
    void* m_handle = nullptr;
};

// A plug-in registration: its subkey name and its values.
struct PluginRegistration {
    std::string key;
    std::map<std::string, std::string> values;
};

// A private machine: TOOLSHED_HOME, the registry file in it, module files, a recording opener.
class CEngineHome {
public:
    CEngineHome()
        : m_home("TOOLSHED_HOME", m_dir.Path().c_str()),
          m_registry("TOOLSHED_REGISTRY", m_dir.File("system.reg").c_str()),
          m_opener("TOOLSHED_OPEN_COMMAND", m_dir.File("opener").c_str()) {
        std::ofstream opener(m_dir.File("opener"));
        opener << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << OpenerLog() << "'\n";
        opener.close();
        std::filesystem::permissions(m_dir.File("opener"), std::filesystem::perms::owner_all);
        WriteRegistry({});
    }

    std::string Path() const { return m_dir.Path().string(); }
    std::string File(const std::string& name) const { return m_dir.File(name); }
    std::string Database() const { return m_dir.File("catalog.db"); }
    std::string OpenerLog() const { return m_dir.File("opened.log"); }

    // Creates a module file below the home and returns its path.
    std::string Module(const std::string& relativePath) const {
        std::filesystem::path path = m_dir.Path() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "MZ";
        return path.string();
    }

    void WriteRegistry(const std::vector<PluginRegistration>& plugins) const {
        std::ofstream file(m_dir.File("system.reg"));
        file << "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n";
        file << "\n[Software\\\\Halcyon Devices\\\\Plugins] 1700000000\n";
        for (const PluginRegistration& plugin : plugins) {
            file << "\n[Software\\\\Halcyon Devices\\\\Plugins\\\\" << Escape(plugin.key)
                 << "] 1700000000\n";
            for (const auto& [name, value] : plugin.values)
                file << '"' << Escape(name) << "\"=\"" << Escape(value) << "\"\n";
        }
    }

    // The names of the files in the home whose names end in `suffix`, sorted.
    std::vector<std::string> FilesEndingIn(const std::string& suffix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            if (entry.path().filename().string().ends_with(suffix))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // What the opener received: one line with the argument count, then each argument.
    std::string Opened() const { return ReadFileText(OpenerLog()); }

private:
    static std::string Escape(const std::string& text) {
        std::string escaped;
        for (char c : text) {
            if (c == '\\' || c == '"')
                escaped += '\\';
            escaped += c;
        }
        return escaped;
    }

    ScopedTempDir m_dir;
    ScopedEnv m_home;
    ScopedEnv m_registry;
    ScopedEnv m_opener;
};
