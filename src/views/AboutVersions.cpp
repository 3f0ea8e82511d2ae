#include "views/AboutVersions.h"

#include "engine/EngineApi.h"
#include "platform/ModulePath.h"
#include "platform/version/CVersion.h"

#include <cstdlib>

std::string AboutVersionText(const std::string& file) {
    if (file.empty())
        return {};
    CVersion version;
    std::string text;
    if (version.Open(file))
        version.GetFileVersion(kTranslationEnglishUnicode, text);
    return text;
}

AboutVersionTexts ReadAboutVersionTexts(const std::string& programFile,
                                        const std::string& engineFile) {
    return {AboutVersionText(programFile), AboutVersionText(engineFile)};
}

AboutVersionTexts ReadAboutVersionTexts() {
    const char* chosen = std::getenv(kEngineEnvironmentVariable);
    const std::string engine = chosen && *chosen ? chosen : kEngineLibraryName;
    return ReadAboutVersionTexts(ProgramFilePath(), LoadedModulePath(engine));
}
