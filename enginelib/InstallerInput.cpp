/*
 * Checks an installer's arguments one after another and returns the first problem as a CStatus
 * that names the input. CheckProgramFile fills fullPath and key before it stats the file, so they
 * can be set even when the status is an error.
 */
#include "InstallerInput.h"

#include "CatalogText.h"
#include "InstallationKey.h"
#include "engine/EngineApi.h"
#include "platform/FilePath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

CStatus CheckProgramFile(const char* given, std::string& fullPath, std::string& key) {
    if (!given || !*given)
        return CStatus::Error("no program file given");
    const std::string path = given;
    // Checked first because the key writes "|" for "/", so such a path could share a key with
    // another folder.
    if (path.find('|') != std::string::npos)
        return CStatus::Error(path + ": a path with \"|\" cannot have an installation key of its "
                                     "own, as the key writes \"|\" for \"/\"");
    // The working folder is only needed to make a relative path full, so an absolute path passes
    // even when that folder is gone.
    if (path.front() != '/' && WorkingDirectory().empty())
        return CStatus::Error(path + " is relative and the working folder is gone; give the "
                                     "full path");
    fullPath = FullPath(path);
    key = InstallationKey(fullPath);
    // Only the key's length is checked, and the key is built from the directory alone, so a long
    // file name in a short folder passes.
    if (key.size() >= kCatalogKeySize)
        return CStatus::Error("the folder " + DirectoryOf(fullPath) +
                              " is too long for an installation key (255 characters at most)");
    // At this point fullPath and key are already set, so callers must go by the returned status
    // and not by the outputs.
    struct stat st {};
    if (stat(fullPath.c_str(), &st) != 0)
        return CStatus::Error(fullPath + ": " + std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return CStatus::Error(fullPath + " is a folder, not the program file");
    if (!S_ISREG(st.st_mode))
        return CStatus::Error(fullPath + " is not a regular file");
    return CStatus::Ok();
}

CStatus CheckVersion(const char* given, double& version) {
    const std::string text = given ? given : "";
    // With -1 as the default, any text that does not parse falls below zero and is refused, the
    // same as a negative number.
    version = ParseVersion(text, -1.0);
    if (version < 0)
        return CStatus::Error("\"" + text + "\" is not a version number such as 2.50");
    return CStatus::Ok();
}

// Only builds the message; finding the clash is left to the caller.
CStatus KeyTakenError(const std::string& directory, const std::string& otherDirectory,
                      const std::string& key) {
    return CStatus::Error(directory + " would share the installation key " + key +
                          " with the installation at " + otherDirectory +
                          " (keys ignore letter case and write \"/\" as \"|\")");
}
