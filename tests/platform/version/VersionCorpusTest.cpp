/*
 * Reads every regular file of the shared PE corpus and queries each version block found: the root,
 * the translation table and four strings per translation. The results are not checked; the test
 * only needs reading and querying to finish. It is skipped when the corpus folder is absent.
 */
#include "platform/version/VersionInfo.h"
#include "platform/version/VersionResource.h"
#include "support/VersionQuery.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Hand-made PE files that push the format to its limits: each is read and every value of it
// queried; a crash, a hang or a sanitizer report fails the test.
TEST(VersionCorpusTest, ReadsEveryFileOfThePeCorpus) {
    const std::filesystem::path corpus =
        std::filesystem::path(TOOLSHED_SHARED_DIR) / "corpora" / "pe-corkami";
    if (!std::filesystem::is_directory(corpus))
        GTEST_SKIP() << "no PE corpus in the shared folder";
    int files = 0;
    int withVersion = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        const VersionResource resource = ReadVersionResource(entry.path().string());
        if (!resource)
            continue;
        ++withVersion;
        std::vector<BYTE> buffer = MakeVersionInfoBuffer(resource.Value());
        QueryBinary(buffer, "\\");
        const auto translations = QueryBinary(buffer, "\\VarFileInfo\\Translation");
        // Each translation is 4 bytes, language then code page, each little-endian; bytes 09 04 B0
        // 04 give the key 040904B0.
        for (std::size_t i = 0; translations && i + 4 <= translations->size(); i += 4) {
            char key[16];
            std::snprintf(key, sizeof key, "%02X%02X%02X%02X", (*translations)[i + 1],
                          (*translations)[i], (*translations)[i + 3], (*translations)[i + 2]);
            for (const char* name :
                 {"CompanyName", "FileVersion", "ProductVersion", "OriginalFilename"})
                QueryText(buffer, std::string("\\StringFileInfo\\") + key + "\\" + name);
        }
    }
    // The counts fail the test if most of the corpus is missing or no longer read.
    EXPECT_GT(files, 200);
    EXPECT_GE(withVersion, 4);
}

} // namespace
