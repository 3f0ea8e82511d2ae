#pragma once
// Loading a shared library and finding its functions by name: the stand-in for LoadLibrary,
// GetProcAddress and FreeLibrary over dlopen, dlsym and dlclose. Each failure carries the
// system's own text so that a message can say why.

#include <string>

struct ModuleHandle;
using HMODULE = ModuleHandle*;

class IModuleLoader {
public:
    virtual ~IModuleLoader() = default;

    // A bare file name goes through the normal library search; a name with "/" is a path.
    // nullptr on failure, with the reason in `why` when given.
    virtual HMODULE Load(const std::string& fileName, std::string* why) = 0;
    // The address of the exported symbol `name`, or nullptr when the module lacks it.
    virtual void* Symbol(HMODULE module, const char* name, std::string* why) = 0;
    // false when the system refuses to free the module; it then stays loaded.
    virtual bool Free(HMODULE module, std::string* why) = 0;
};

// The real loader of this process.
IModuleLoader& SystemModuleLoader();
