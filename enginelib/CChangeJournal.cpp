/*
 * Keeps change sets that could not reach the catalog, each as its own file in the catalog's
 * folder. Write names a file from the clock and random bits and writes the changes to it durably
 * as JSON. ReadAll sorts the matching names so the journals come back in the order written, and
 * renames any file that fails to parse so that later reads skip it. Remove deletes a file once the
 * catalog has taken it.
 */
#include "CChangeJournal.h"

#include "ChangeSetJson.h"
#include "platform/DurableFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace {

constexpr std::string_view kPrefix = "catalog.";
constexpr std::string_view kSuffix = ".journal";
// Far beyond what a session's choices come to; a larger file is not a journal of ours.
constexpr std::uintmax_t kMaxJournalSize = std::uintmax_t{64} << 20;

std::string NewId() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::random_device random;
    const unsigned long long noise = (static_cast<unsigned long long>(random()) << 32) | random();
    char id[48];
    // Both halves are zero-padded to 16 characters, decimal for the time and hex for the noise, so
    // names compare as strings in time order: 999 ms gives 0000000000000999, which sorts before
    // 0000000000001000.
    std::snprintf(id, sizeof id, "%016lld-%016llx", static_cast<long long>(now), noise);
    return id;
}

bool IsJournalName(const std::string& name) {
    // At least one character must stand between prefix and suffix, so a bare "catalog..journal" is
    // not taken. A name with ".unreadable" appended no longer ends with the suffix and is skipped.
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
           name.ends_with(kSuffix);
}

CStatus ReadJournal(const std::filesystem::path& path, CJournal& journal) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return CStatus::Error(error ? error.message() : "not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return CStatus::Error(error.message());
    if (size > kMaxJournalSize)
        return CStatus::Error("larger than a journal can be");
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!file.read(text.data(), static_cast<std::streamsize>(text.size())))
        return CStatus::Error("cannot be read");
    journal.strPath = path.string();
    return ChangeSetFromJson(text, journal.strId, journal.changes);
}

// Moves an unreadable journal out of the way and says so.
std::string SetAside(const std::string& path, const CStatus& why) {
    const std::string aside = path + ".unreadable";
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    std::string text =
        path + " could not be read (" + why.Why() + "); none of its changes were " + "applied";
    return text + (error ? ", and it could not be moved aside: " + error.message()
                         : "; it was moved to " + aside);
}

} // namespace

CStatus CChangeJournal::Write(const CChangeSet& changes, CJournal& journal) const {
    // The new journal is built in a local first, so `journal` is left as it was when the write
    // fails; an empty string from the durable write means success.
    CJournal written{NewId(), {}, changes};
    written.strPath =
        m_strFolder + "/" + std::string(kPrefix) + written.strId + std::string(kSuffix);
    if (std::string why =
            WriteNewFileDurably(written.strPath, ChangeSetToJson(written.strId, changes));
        !why.empty())
        return CStatus::Error(why);
    journal = std::move(written);
    return CStatus::Ok();
}

std::vector<CJournal> CChangeJournal::ReadAll(std::string& setAside) const {
    setAside.clear();
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(m_strFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsJournalName(entry->path().filename().string()))
            paths.push_back(entry->path());
    }
    // All paths share one folder and one prefix, so this sorts by id, whose fixed-width time puts
    // them in the order written.
    std::sort(paths.begin(), paths.end());
    std::vector<CJournal> journals;
    for (const std::filesystem::path& path : paths) {
        CJournal journal;
        if (CStatus status = ReadJournal(path, journal); !status) {
            // Gone meanwhile: another engine has applied it, or set it aside.
            if (std::filesystem::exists(path, error) || error)
                setAside += (setAside.empty() ? "" : "\n") + SetAside(path.string(), status);
            continue;
        }
        journals.push_back(std::move(journal));
    }
    return journals;
}

void CChangeJournal::Remove(const CJournal& journal) {
    std::error_code ignored;
    std::filesystem::remove(journal.strPath, ignored);
}
