#pragma once

#include "engine/EngineApi.h"
#include "platform/Module.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// An engine inside the test process whose catalog is a table, for records that the reference
// engine never gives: two installations both marked as the one to select, a refused read. Only
// the entry points of a tree build answer; the loader hands out the others as a function that
// must never be called.
class CTableEngine final : public IModuleLoader {
public:
    struct Entry {
        std::string key;
        CCatalogRecord record;
        // bGetCatalogByNdx refuses this entry.
        bool bRefused = false;
    };

    CTableEngine() { Current() = this; }
    ~CTableEngine() override { Current() = nullptr; }

    std::vector<Entry> installations;
    std::vector<Entry> plugins;

    HMODULE Load(const std::string&, std::string*) override {
        return reinterpret_cast<HMODULE>(this);
    }
    void* Symbol(HMODULE, const char* name, std::string*) override {
        const std::string entry = name;
        if (entry == "iGetCatalogCount")
            return reinterpret_cast<void*>(
                +[](int kind) { return static_cast<int>(Table(kind).size()); });
        if (entry == "bGetCatalogByNdx")
            return reinterpret_cast<void*>(&GetCatalogByNdx);
        if (entry == "iDetectNewPlugIns")
            return reinterpret_cast<void*>(+[](int) { return 0; });
        if (entry == "bGetDbUpdateFlag")
            return reinterpret_cast<void*>(+[](DWORD*) { return FALSE; });
        if (entry == "bWebGetSetting")
            return reinterpret_cast<void*>(
                +[](const char*, BOOL*, int*, DWORD*, char*, DWORD*, char*) { return FALSE; });
        if (entry == "bWebStartup")
            return reinterpret_cast<void*>(+[](const char*, int) { return TRUE; });
        // An engine of the twenty entry points alone, like any older engine.
        for (std::string_view optional : kOptionalEntryPoints)
            if (entry == optional)
                return nullptr;
        return reinterpret_cast<void*>(&NeverCalled);
    }
    bool Free(HMODULE, std::string*) override { return true; }

private:
    static CTableEngine*& Current() {
        static CTableEngine* current = nullptr;
        return current;
    }
    static std::vector<Entry>& Table(int kind) {
        return kind == kCatalogInstallations ? Current()->installations : Current()->plugins;
    }
    static BOOL GetCatalogByNdx(int kind, int index, DWORD* keySize, char* key,
                                CCatalogRecord* record) {
        const Entry& entry = Table(kind).at(static_cast<std::size_t>(index));
        if (entry.bRefused || entry.key.size() + 1 > *keySize)
            return FALSE;
        std::memcpy(key, entry.key.c_str(), entry.key.size() + 1);
        *record = entry.record;
        return TRUE;
    }
    [[noreturn]] static void NeverCalled() { std::abort(); }
};
