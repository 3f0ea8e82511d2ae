#include "platform/Module.h"

#include <dlfcn.h>

namespace {

std::string LastDlError(const char* fallback) {
    const char* text = dlerror();
    return text ? text : fallback;
}

class DlModuleLoader final : public IModuleLoader {
public:
    HMODULE Load(const std::string& fileName, std::string* why) override {
        dlerror();
        void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle && why)
            *why = LastDlError("cannot load the library");
        return static_cast<HMODULE>(handle);
    }

    void* Symbol(HMODULE module, const char* name, std::string* why) override {
        // dlsym may return null for a symbol that exists; only dlerror tells them apart, and a
        // null entry point is of no use to the callers anyway.
        dlerror();
        void* address = dlsym(module, name);
        if (!address && why)
            *why = LastDlError("the symbol's address is null");
        return address;
    }

    bool Free(HMODULE module, std::string* why) override {
        dlerror();
        if (dlclose(module) == 0)
            return true;
        if (why)
            *why = LastDlError("cannot free the library");
        return false;
    }
};

} // namespace

IModuleLoader& SystemModuleLoader() {
    static DlModuleLoader loader;
    return loader;
}
