/*
 * Writes a change set as a one-line JSON journal holding a format name, a format version, an id
 * and an array of changes, and reads such a journal back. Each delta variant becomes an object
 * whose "change" tag names it. Texts that are not valid UTF-8 are stored as {"hex": …} so their
 * exact bytes survive. Reading relies on at() and get<>, which throw on missing or mistyped
 * fields. ChangeSetFromJson turns every exception into an error status and replaces changes only
 * when the whole journal reads correctly.
 */
#include "ChangeSetJson.h"

#include "platform/Utf8.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

constexpr const char* kFormat = "toolshed catalog journal";
constexpr int kFormatVersion = 1;

json Text(const std::string& text) {
    // If MakeValidUtf8 leaves the text unchanged, it goes out as a plain JSON string.
    if (MakeValidUtf8(text) == text)
        return text;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The high nibble comes first, then the low one, in lowercase: the byte 0xC3 becomes "c3".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return json{{"hex", hex}};
}

// Only lowercase digits are accepted, the same ones Text writes; an uppercase digit throws.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    throw std::invalid_argument("not a hex digit in a text");
}

std::string TextOf(const json& value) {
    if (value.is_string())
        return value.get<std::string>();
    // A value that is not a string must be an object with "hex"; anything else makes at() throw.
    const std::string hex = value.at("hex").get<std::string>();
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("a hex text of odd length");
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        text += static_cast<char>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]));
    return text;
}

json TextList(const std::list<std::string>& items) {
    json list = json::array();
    for (const std::string& item : items)
        list.push_back(Text(item));
    return list;
}

std::list<std::string> TextListOf(const json& value) {
    std::list<std::string> items;
    // get_ref throws when the value is not an array.
    for (const json& item : value.get_ref<const json::array_t&>())
        items.push_back(TextOf(item));
    return items;
}

json PluginToJson(const CPluginInfo& p) {
    // bNew and bModuleMissing are not written, so a plug-in read back has both false.
    return {{"key", Text(p.strKey)},
            {"file", Text(p.strFile)},
            {"name", Text(p.strName)},
            {"version", p.dVersion},
            {"processors", TextList(p.processors)},
            {"groups", TextList(p.groups)},
            {"helpFile", Text(p.strHelpFile)},
            {"description", Text(p.strDescription)},
            {"sku", Text(p.strSku)}};
}

CPluginInfo PluginOf(const json& j) {
    CPluginInfo p;
    p.strKey = TextOf(j.at("key"));
    p.strFile = TextOf(j.at("file"));
    p.strName = TextOf(j.at("name"));
    p.dVersion = j.at("version").get<double>();
    p.processors = TextListOf(j.at("processors"));
    p.groups = TextListOf(j.at("groups"));
    p.strHelpFile = TextOf(j.at("helpFile"));
    p.strDescription = TextOf(j.at("description"));
    p.strSku = TextOf(j.at("sku"));
    return p;
}

json DeltaToJson(const CDelta& delta) {
    struct Visitor {
        json operator()(const CSetVersionDelta& d) const {
            // Each tag written here must match the one DeltaOf compares against.
            return {{"change", "set-version"}, {"key", Text(d.strKey)}, {"version", d.dVersion}};
        }
        json operator()(const CTouchInstallationDelta& d) const {
            return {{"change", "touch"},
                    {"key", Text(d.strKey)},
                    {"time", d.nAccessTime},
                    {"event", Text(d.strEvent)}};
        }
        json operator()(const CLinkDelta& d) const {
            return {{"change", "link"},
                    {"installation", Text(d.strInstallKey)},
                    {"plugin", Text(d.strPluginKey)},
                    {"link", d.bLink}};
        }
        json operator()(const CPutPluginDelta& d) const {
            return {{"change", "put-plugin"}, {"plugin", PluginToJson(d.plugin)}};
        }
        json operator()(const CRemovePluginDelta& d) const {
            return {{"change", "remove-plugin"}, {"key", Text(d.strKey)}};
        }
        json operator()(const CWebSettingsDelta& d) const {
            return {{"change", "web-settings"},
                    {"key", Text(d.strKey)},
                    {"autoLaunch", d.settings.bAutoLaunch},
                    {"days", d.settings.nDays},
                    {"urlBase", Text(d.settings.strUrlBase)},
                    {"section", Text(d.settings.strSection)},
                    {"onlyIfMissing", d.bOnlyIfMissing}};
        }
    };
    return std::visit(Visitor{}, delta);
}

CDelta DeltaOf(const json& j) {
    // The tag is always read as a plain string, never in hex form.
    const std::string change = j.at("change").get<std::string>();
    if (change == "set-version")
        return CSetVersionDelta{TextOf(j.at("key")), j.at("version").get<double>()};
    if (change == "touch")
        return CTouchInstallationDelta{TextOf(j.at("key")), j.at("time").get<std::int64_t>(),
                                       TextOf(j.at("event"))};
    if (change == "link")
        return CLinkDelta{TextOf(j.at("installation")), TextOf(j.at("plugin")),
                          j.at("link").get<bool>()};
    if (change == "put-plugin")
        return CPutPluginDelta{PluginOf(j.at("plugin"))};
    if (change == "remove-plugin")
        return CRemovePluginDelta{TextOf(j.at("key"))};
    if (change == "web-settings")
        return CWebSettingsDelta{TextOf(j.at("key")),
                                 CWebSettings{j.at("autoLaunch").get<bool>(),
                                              j.at("days").get<int>(), TextOf(j.at("urlBase")),
                                              TextOf(j.at("section"))},
                                 j.at("onlyIfMissing").get<bool>()};
    // An unknown tag throws, and ChangeSetFromJson then rejects the whole journal.
    throw std::invalid_argument("an unknown change \"" + change + "\"");
}

} // namespace

std::string ChangeSetToJson(const std::string& id, const CChangeSet& changes) {
    json deltas = json::array();
    for (const CDelta& delta : changes.Deltas())
        deltas.push_back(DeltaToJson(delta));
    const json journal = {
        {"format", kFormat}, {"version", kFormatVersion}, {"id", id}, {"changes", deltas}};
    // dump without indentation gives a single line; the newline ends the journal.
    return journal.dump() + "\n";
}

CStatus ChangeSetFromJson(const std::string& text, std::string& id, CChangeSet& changes) {
    try {
        const json journal = json::parse(text);
        // The format name is checked before the version, so a foreign file is reported as such and
        // not as a version mismatch.
        if (journal.at("format").get<std::string>() != kFormat)
            return CStatus::Error("not a journal of the catalog");
        if (const int version = journal.at("version").get<int>(); version != kFormatVersion)
            return CStatus::Error("a journal of another format version (" +
                                  std::to_string(version) + ")");
        // Deltas are collected in a local set, so the caller's changes stay untouched if any delta
        // fails.
        CChangeSet read;
        for (const json& delta : journal.at("changes").get_ref<const json::array_t&>())
            read.Add(DeltaOf(delta));
        // The id is assigned before the empty check, so a journal without an id still leaves id
        // set to the empty text.
        id = journal.at("id").get<std::string>();
        if (id.empty())
            return CStatus::Error("a journal without an id");
        changes = std::move(read);
        return CStatus::Ok();
    } catch (const std::exception& error) {
        // Parse errors, missing keys and wrong types all arrive here as std::exception, and their
        // message becomes the status.
        return CStatus::Error(error.what());
    }
}
