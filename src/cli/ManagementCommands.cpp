/*
 * Runs the link, unlink, select-toolset and check commands along one path. RunManagement chooses
 * the allowed name counts, the usage line and the change to make. RunChanges separates --json from
 * the names, builds a headless tree, applies the change through CTreeChanges, calls Finish, and
 * writes each recorded item change as text or JSON. When Finish returns exit code 2, only its
 * error is printed. Any other outcome prints the changes first and the error, if there is one,
 * after them.
 */
#include "cli/ManagementCommands.h"

#include "cli/CModeRunner.h"
#include "cli/HeadlessTree.h"
#include "platform/KeepUntilExit.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace {

struct CArguments {
    bool json = false;
    std::vector<std::string> names;
};

// "--json" counts as a switch wherever it appears, even between names, and repeating it changes
// nothing. Every other argument, including an unknown "--" word, becomes a name.
CArguments Parse(const std::vector<std::string>& args) {
    CArguments parsed;
    for (const std::string& arg : args) {
        if (arg == "--json")
            parsed.json = true;
        else
            parsed.names.push_back(arg);
    }
    return parsed;
}

using Changes = std::function<int(CTreeChanges&, const std::vector<std::string>& names)>;

// The tree built, the changes made and saved, the outcome written.
int RunChanges(const std::vector<std::string>& args, std::size_t minNames, std::size_t maxNames,
               const char* usage, const Changes& changes, std::ostream& out, std::ostream& err,
               IModuleLoader& loader) {
    const CArguments parsed = Parse(args);
    if (parsed.names.size() < minNames || parsed.names.size() > maxNames) {
        err << "toolshed: wrong number of arguments\nUsage: toolshed " << usage << '\n';
        return kExitWrongArgumentCount;
    }
    auto session = std::make_unique<CHeadlessTree>(loader);
    // The texts collected during the build say why it failed. Returning here frees the session,
    // and its destructor discards.
    if (!session->Build()) {
        for (const std::string& text : session->Messages().Texts())
            err << "toolshed: " << text << '\n';
        return kExitEngineFailure;
    }
    CTreeChanges tree(*session);
    // The callback's return value is ignored; the outcome and exit code come only from Finish.
    changes(tree, parsed.names);
    const int exitCode = tree.Finish();
    // Exit 2 means a name matched no item or several items. Only that error is printed, and no
    // change list is written.
    if (exitCode == kExitWrongArgumentCount) {
        err << "toolshed: " << tree.Error() << '\n';
        return exitCode;
    }
    if (parsed.json)
        WriteChangesJson(tree.Changes(), out);
    else
        WriteChangesText(tree.Changes(), out);
    if (!tree.Error().empty())
        err << "toolshed: " << tree.Error() << '\n';
    // As for a listing: the command is the process's last work, and its tree is left for the
    // exit to take back, once the engine is dropped.
    session->Discard();
    KeepUntilExit(std::move(session));
    return exitCode;
}

std::string ChangeLine(const CItemChange& change) {
    const std::string& install = change.installation;
    const std::string& item = change.item;
    const std::string family = " for " + change.family + " of " + install;
    // A change that is done but still has a reason was already in the wanted state. Any such
    // change other than link or unlink is worded as a tool-set selection.
    if (change.done && !change.reason.empty()) {
        if (change.change == "link")
            return item + " was already linked to " + install;
        if (change.change == "unlink")
            return item + " was not linked to " + install;
        return item + " was already selected" + family;
    }
    std::string line;
    if (change.change == "link")
        line = "linked " + item + " to " + install;
    else if (change.change == "unlink")
        line = "unlinked " + item + " from " + install;
    else if (change.change == "select")
        line = "selected " + item + family;
    else
        line = "checked " + install;
    // Example: a refused link of "P" to "I" with reason "r" prints "not linked P to I: r".
    return change.done ? line : "not " + line + ": " + change.reason;
}

} // namespace

void WriteChangesText(const std::vector<CItemChange>& changes, std::ostream& out) {
    for (const CItemChange& change : changes)
        out << ChangeLine(change) << '\n';
}

void WriteChangesJson(const std::vector<CItemChange>& changes, std::ostream& out) {
    using Json = nlohmann::ordered_json;
    Json array = Json::array();
    for (const CItemChange& change : changes) {
        array.push_back({{"installation", change.installation},
                         {"item", change.item},
                         {"change", change.change},
                         {"done", change.done},
                         {"reason", change.reason.empty() ? Json(nullptr) : Json(change.reason)}});
    }
    // Names need not be UTF-8; they are shown with replacement characters.
    out << array.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

int RunManagement(ManagementCommand command, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err, IModuleLoader& loader) {
    switch (command) {
    case ManagementCommand::Link:
    case ManagementCommand::Unlink: {
        const bool link = command == ManagementCommand::Link;
        // Link and unlink take args.size() as the maximum, so there is no real upper limit: at
        // least an installation and one plug-in.
        return RunChanges(
            args, 2, args.size(),
            link ? "--link INSTALLATION PLUGIN... [--json]"
                 : "--unlink INSTALLATION PLUGIN... [--json]",
            [link](CTreeChanges& tree, const std::vector<std::string>& names) {
                // The first name is the installation; every later name is a plug-in or a group.
                return tree.Link(names[0], {names.begin() + 1, names.end()}, link);
            },
            out, err, loader);
    }
    case ManagementCommand::SelectToolset:
        return RunChanges(
            args, 3, 3, "--select-toolset INSTALLATION FAMILY TOOLSET [--json]",
            [](CTreeChanges& tree, const std::vector<std::string>& names) {
                return tree.SelectToolset(names[0], names[1], names[2]);
            },
            out, err, loader);
    case ManagementCommand::Check:
        return RunChanges(
            args, 1, 1, "--check INSTALLATION [--json]",
            [](CTreeChanges& tree, const std::vector<std::string>& names) {
                return tree.Check(names[0]);
            },
            out, err, loader);
    }
    // Reached only for a value outside the four enumerators.
    return kExitWrongArgumentCount;
}
