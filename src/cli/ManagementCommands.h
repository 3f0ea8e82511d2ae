#pragma once
// Management without a window, for scripts and provisioning:
//   toolshed --link INSTALLATION PLUGIN... [--json]
//   toolshed --unlink INSTALLATION PLUGIN... [--json]
//   toolshed --select-toolset INSTALLATION FAMILY TOOLSET [--json]
//   toolshed --check INSTALLATION [--json]
// Each builds the tree as --list does, makes its changes as the window makes them and saves as
// Save does (CTreeChanges). Output: a line per item, or with --json an array of
// {"installation", "item", "change", "done", "reason"}. Exit 0 when everything asked was done,
// 1 when something was refused or the save did not take it (nothing of the call is then
// changed, or it waits in the catalog's journal and is applied at its next load), 2 for a wrong
// argument or a name that names no item or several, with the names that could be given.

#include "cli/CTreeChanges.h"
#include "platform/Module.h"

#include <ostream>
#include <string>
#include <vector>

void WriteChangesText(const std::vector<CItemChange>& changes, std::ostream& out);
void WriteChangesJson(const std::vector<CItemChange>& changes, std::ostream& out);

enum class ManagementCommand { Link, Unlink, SelectToolset, Check };

// args: what follows the option's name.
int RunManagement(ManagementCommand command, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err,
                  IModuleLoader& loader = SystemModuleLoader());

inline int RunLink(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunManagement(ManagementCommand::Link, args, out, err);
}
inline int RunUnlink(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunManagement(ManagementCommand::Unlink, args, out, err);
}
inline int RunSelectToolset(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err) {
    return RunManagement(ManagementCommand::SelectToolset, args, out, err);
}
inline int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunManagement(ManagementCommand::Check, args, out, err);
}
