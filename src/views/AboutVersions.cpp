/*
 * Reads the file version strings of the program and the engine library for the About box, each
 * through a CVersion of its own. An empty path or a failed Open gives an empty string.
 */
#include "views/AboutVersions.h"

#include "engine/EngineFile.h"
#include "platform/ModulePath.h"
#include "platform/version/CVersion.h"

std::string AboutVersionText(const std::string& file) {
    if (file.empty())
        return {};
    CVersion version;
    std::string text;
    // text starts empty and is returned as GetFileVersion leaves it; its result is not checked.
    if (version.Open(file))
        version.GetFileVersion(kTranslationEnglishUnicode, text);
    return text;
}

AboutVersionTexts ReadAboutVersionTexts(const std::string& programFile,
                                        const std::string& engineFile) {
    return {AboutVersionText(programFile), AboutVersionText(engineFile)};
}

AboutVersionTexts ReadAboutVersionTexts() {
    return ReadAboutVersionTexts(ProgramFilePath(), LoadedModulePath(EngineFileName()));
}
