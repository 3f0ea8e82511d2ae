/*
 * Finds the files behind the running program and its loaded libraries by asking the kernel through
 * /proc and the dynamic loader.
 */
#include "platform/ModulePath.h"

#include <climits>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <vector>

std::string ProgramFilePath() {
    std::vector<char> buffer(PATH_MAX);
    while (true) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        // readlink neither null-terminates nor reports truncation, so a result that fills the
        // whole buffer may be cut and the buffer is doubled.
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string LoadedModulePath(const std::string& fileName) {
    void* handle = dlopen(fileName.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return {};
    std::string path;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        path = map->l_name;
    dlclose(handle);
    return path;
}
