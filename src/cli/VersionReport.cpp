/*
 * Reads each file's version resource and reports what it holds, as text or JSON. ReadVersionReport
 * loads the resource and copies it into a buffer, opens the buffer with CVersion, then takes the
 * fixed info and every translation's strings from it. A read failure ends that file early, with
 * the reason kept in the entry. RunVersionInfo collects the file arguments and reads every file.
 * It reports each unopenable file on `err`, then writes all entries at once in the chosen format.
 */
#include "cli/VersionReport.h"

#include "platform/version/CVersion.h"
#include "platform/version/VersionInfo.h"
#include "platform/version/VersionResource.h"

#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

namespace {

std::string TranslationKey(DWORD key) {
    char text[16];
    // Eight uppercase hex digits, zero-padded, e.g. 0x1234ABCD gives "1234ABCD"; 16 bytes hold
    // them and the terminator.
    std::snprintf(text, sizeof text, "%08X", key);
    return text;
}

std::string DottedVersion(DWORD ms, DWORD ls) {
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
           std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

void ReadFixedInfo(std::vector<BYTE>& buffer, VersionReportEntry& entry) {
    void* value = nullptr;
    unsigned length = 0;
    // "\\" asks for the fixed info; if it is missing or too short, both versions stay unset and
    // are shown as "none" or null.
    if (!VerQueryValueA(buffer.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return;
    VS_FIXEDFILEINFO fixed;
    // Copied out, so the struct is read without relying on the alignment of `value`.
    std::memcpy(&fixed, value, sizeof fixed);
    // A block with a wrong signature is ignored like a missing one.
    if (fixed.dwSignature != VS_FFI_SIGNATURE)
        return;
    entry.fileVersion = DottedVersion(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
    entry.productVersion = DottedVersion(fixed.dwProductVersionMS, fixed.dwProductVersionLS);
}

// Every translation of the table with the strings it has, complete or not.
void ReadTranslations(CVersion& version, std::vector<BYTE>& buffer, VersionReportEntry& entry) {
    // Without translation keys the entry has no translations.
    const std::optional<std::vector<DWORD>> keys = CVersion::TranslationKeys(buffer.data());
    if (!keys)
        return;
    for (const DWORD key : *keys) {
        VersionReportTranslation translation{key, {}};
        for (int index = 0; index < CVersionStringInfo::kStringCount; ++index) {
            std::string value;
            // Only strings the query finds are kept, each named by ValueName(index) from its
            // second character on.
            if (version.QueryString(buffer.data(), key, index, value))
                translation.strings.emplace_back(CVersionStringInfo::ValueName(index) + 1,
                                                 std::move(value));
        }
        // A translation is kept even when none of its strings were found.
        entry.translations.push_back(std::move(translation));
    }
}

} // namespace

VersionReportEntry ReadVersionReport(const std::string& file) {
    VersionReportEntry entry;
    entry.file = file;
    const VersionResource resource = ReadVersionResource(file);
    if (!resource) {
        // Only a file that can't be opened counts as unreadable; a file opened but without a
        // usable resource stays readable, so it carries an error but doesn't fail the exit code.
        entry.readable = VersionReadErrorOf(resource) != VersionReadError::CannotOpen;
        entry.error =
            entry.readable ? resource.Status().Why() : "cannot open: " + resource.Status().Why();
        return entry;
    }
    std::vector<BYTE> buffer = MakeVersionInfoBuffer(resource.Value());
    CVersion version;
    // The fixed info and translations are read whether or not OpenBuffer succeeded.
    entry.open = version.OpenBuffer(buffer.data()) != FALSE;
    ReadFixedInfo(buffer, entry);
    ReadTranslations(version, buffer, entry);
    return entry;
}

void WriteVersionReportText(const std::vector<VersionReportEntry>& entries, std::ostream& out) {
    for (const VersionReportEntry& entry : entries) {
        out << entry.file << '\n';
        if (entry.error) {
            out << "  no version information: " << *entry.error << '\n';
            continue;
        }
        out << "  open: " << (entry.open ? "yes" : "no") << '\n';
        out << "  file version: " << entry.fileVersion.value_or("none") << '\n';
        out << "  product version: " << entry.productVersion.value_or("none") << '\n';
        for (const VersionReportTranslation& translation : entry.translations) {
            out << "  translation " << TranslationKey(translation.key) << '\n';
            for (const auto& [name, value] : translation.strings)
                out << "    " << name << ": " << value << '\n';
        }
    }
}

void WriteVersionReportJson(const std::vector<VersionReportEntry>& entries, std::ostream& out) {
    using Json = nlohmann::ordered_json;
    Json array = Json::array();
    for (const VersionReportEntry& entry : entries) {
        Json translations = Json::object();
        for (const VersionReportTranslation& translation : entry.translations) {
            Json strings = Json::object();
            for (const auto& [name, value] : translation.strings)
                strings[name] = value;
            translations[TranslationKey(translation.key)] = std::move(strings);
        }
        const auto orNull = [](const std::optional<std::string>& text) {
            return text ? Json(*text) : Json(nullptr);
        };
        // ordered_json keeps the keys in this order in the output.
        array.push_back({{"file", entry.file},
                         {"open", entry.open},
                         {"fileVersion", orNull(entry.fileVersion)},
                         {"productVersion", orNull(entry.productVersion)},
                         {"translations", std::move(translations)},
                         {"error", orNull(entry.error)}});
    }
    // File names need not be UTF-8; they are shown with replacement characters.
    out << array.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

int RunVersionInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::vector<std::string> files;
    // "--json" may come anywhere; every other argument, option-like or not, is taken as a file.
    for (const std::string& arg : args) {
        if (arg == "--json")
            json = true;
        else
            files.push_back(arg);
    }
    // An argument list of only "--json" also gets the usage text.
    if (files.empty()) {
        err << "Usage: toolshed --version-info FILE... [--json]\n";
        return 2;
    }
    std::vector<VersionReportEntry> entries;
    int exitCode = 0;
    for (const std::string& file : files) {
        entries.push_back(ReadVersionReport(file));
        // An unreadable file is still reported in the output; the remaining files are read, and
        // the exit code becomes 1.
        if (!entries.back().readable) {
            err << file << ": " << *entries.back().error << '\n';
            exitCode = 1;
        }
    }
    if (json)
        WriteVersionReportJson(entries, out);
    else
        WriteVersionReportText(entries, out);
    return exitCode;
}
