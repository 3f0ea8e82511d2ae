// An engine whose answers come from a file and which records every call, for tests that load it
// through the real loader. SCRIPTED_ENGINE_ANSWERS names a file of "key=value" lines: the key is
// an entry point's name, or the name and its first argument ("iDetectNewPlugIns:2=3"), which
// wins; "bGetDbUpdateFlag.flags" is the flag word it reports. A later line for a key replaces an
// earlier one. Without an answer a BOOL entry
// point succeeds, bGetDbUpdateFlag reports nothing and the int ones return 0.
// SCRIPTED_ENGINE_CALLS names a file to which each call appends one line: the process id, the
// entry point's name and its text and number arguments, separated by tabs. "#load" and
// "#unload" lines mark the library entering and really leaving the process.
// Built with SCRIPTED_ENGINE_OURS it also exports the optional entry points of our own engine:
// iGetInterfaceVersion answers kEngineInterfaceVersion and iWriteChanges kChangesNone;
// bGetErrorText has nothing to tell, or with the answer 1 "scripted refusal", with a larger answer
// a text of that many "r".

#include "engine/EngineApi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>

#define SCRIPTED_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string Escape(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

struct Arg {
    Arg(const char* text) : m_text(text ? Escape(text) : "(null)") {}
    Arg(int number) : m_text(std::to_string(number)) {}
    std::string m_text;
};

void Record(const char* name, std::initializer_list<Arg> args = {}) {
    const char* file = std::getenv("SCRIPTED_ENGINE_CALLS");
    if (!file || !*file)
        return;
    std::string line = std::to_string(getpid()) + "\t" + name;
    for (const Arg& arg : args)
        line += "\t" + arg.m_text;
    line += "\n";
    // One write per line, so that lines of several processes never interleave.
    const int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (write(fd, line.data(), line.size()) < 0)
        std::perror("scripted engine");
    close(fd);
}

bool Lookup(const std::string& key, long* value) {
    const char* file = std::getenv("SCRIPTED_ENGINE_ANSWERS");
    if (!file || !*file)
        return false;
    std::ifstream answers(file);
    bool found = false;
    for (std::string line; std::getline(answers, line);) {
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
            line[key.size()] == '=') {
            *value = std::strtol(line.c_str() + key.size() + 1, nullptr, 0);
            found = true;
        }
    }
    return found;
}

long Answer(const char* name, long fallback, const Arg* first = nullptr) {
    long value = fallback;
    if (first && Lookup(std::string(name) + ":" + first->m_text, &value))
        return value;
    Lookup(name, &value);
    return value;
}

__attribute__((constructor)) void OnLoad() {
    Record("#load");
}

__attribute__((destructor)) void OnUnload() {
    Record("#unload");
}

void CopyOut(const char* text, DWORD* size, char* buffer) {
    if (!size || !buffer || *size == 0)
        return;
    std::snprintf(buffer, *size, "%s", text);
    *size = static_cast<DWORD>(std::strlen(buffer));
}

} // namespace

SCRIPTED_EXPORT int iDetectNewPlugIns(int mode) {
    Record(__func__, {mode});
    const Arg first(mode);
    return static_cast<int>(Answer(__func__, 0, &first));
}

SCRIPTED_EXPORT BOOL bGetKeyLWB(const char* location, DWORD* keySize, char* key) {
    Record(__func__, {location});
    CopyOut("", keySize, key);
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bSetupLWB(const char* location, const char* sdkVersion) {
    Record(__func__, {location, sdkVersion});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bPrepareLWB(const char* installKey) {
    Record(__func__, {installKey});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bLinkPlugIns(const char* installKey, const char* pluginKey, int link) {
    Record(__func__, {installKey, pluginKey, link});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT int iGetCatalogCount(int kind) {
    Record(__func__, {kind});
    const Arg first(kind);
    return static_cast<int>(Answer(__func__, 0, &first));
}

SCRIPTED_EXPORT BOOL bGetCatalogByNdx(int kind, int index, DWORD* keySize, char* key,
                                      CCatalogRecord*) {
    Record(__func__, {kind, index});
    CopyOut(("KEY" + std::to_string(kind) + "_" + std::to_string(index)).c_str(), keySize, key);
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bGetCatalogByKey(int kind, const char* key, CCatalogRecord*) {
    Record(__func__, {kind, key});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bInstallLWB(const char* fullPath, const char* sdkVersion, const char* cpuList,
                                 const char* sku, const char* name, const char* reserved,
                                 const char* registration) {
    Record(__func__, {fullPath, sdkVersion, cpuList, sku, name, reserved, registration});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bUpdateLWB(const char* fullPath, const char* sdkVersion, const char* oldSku,
                                const char* newSku, const char* name) {
    Record(__func__, {fullPath, sdkVersion, oldSku, newSku, name});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT void vUnRegAllPlgN() {
    Record(__func__);
}

SCRIPTED_EXPORT BOOL bAbortDbUpdate() {
    Record(__func__);
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bGetDbUpdateFlag(DWORD* flags) {
    Record(__func__);
    if (flags)
        *flags = static_cast<DWORD>(Answer("bGetDbUpdateFlag.flags", 0));
    return static_cast<BOOL>(Answer(__func__, FALSE));
}

SCRIPTED_EXPORT BOOL bWebStartup(const char* installKey, int createDefaults) {
    Record(__func__, {installKey, createDefaults});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bWebGetSetting(const char* installKey, BOOL* autoCheck, int* days,
                                    DWORD* urlBaseSize, char* urlBase, DWORD* sectionSize,
                                    char* section) {
    Record(__func__, {installKey});
    if (autoCheck)
        *autoCheck = FALSE;
    if (days)
        *days = 0;
    CopyOut("", urlBaseSize, urlBase);
    CopyOut("", sectionSize, section);
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bWebSetSetting(const char* installKey, BOOL autoCheck, int days,
                                    const char* urlBase, const char* section) {
    Record(__func__, {installKey, autoCheck, days, urlBase, section});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bWebUpdate(const char* installKey) {
    Record(__func__, {installKey});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bWebSupport(const char* installKey) {
    Record(__func__, {installKey});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

SCRIPTED_EXPORT BOOL bWebGetPath4Sku(const char* sku, DWORD* pathSize, char* path) {
    Record(__func__, {sku});
    CopyOut("", pathSize, path);
    return static_cast<BOOL>(Answer(__func__, TRUE));
}

#ifndef SCRIPTED_ENGINE_WITHOUT_LAST_ENTRY
SCRIPTED_EXPORT BOOL bWebRegister(const char* installKey) {
    Record(__func__, {installKey});
    return static_cast<BOOL>(Answer(__func__, TRUE));
}
#endif

#ifdef SCRIPTED_ENGINE_OURS
SCRIPTED_EXPORT int iGetInterfaceVersion() {
    Record(__func__);
    return static_cast<int>(Answer(__func__, kEngineInterfaceVersion));
}

SCRIPTED_EXPORT int iWriteChanges() {
    Record(__func__);
    return static_cast<int>(Answer(__func__, kChangesNone));
}

SCRIPTED_EXPORT BOOL bGetErrorText(DWORD* textSize, char* text) {
    Record(__func__);
    const long answer = Answer(__func__, 0);
    const std::string why = answer == 1 ? "scripted refusal" : std::string(answer, 'r');
    if (!textSize || !text)
        return FALSE;
    if (why.empty() || why.size() + 1 > *textSize) {
        *textSize = why.empty() ? 0 : static_cast<DWORD>(why.size() + 1);
        return FALSE;
    }
    std::memcpy(text, why.c_str(), why.size() + 1);
    *textSize = static_cast<DWORD>(why.size());
    return TRUE;
}
#endif
