#pragma once
// `toolshed --list [--detailed] [--json]`: the tree as the window builds it, with no window:
// the same new-document step (new components are left unlinked and shown as new; no question
// is asked and no message shown), the same initial update, then the tree printed. The engine's
// pending changes are dropped at the end, so a listing changes neither the catalog nor the
// registry file.

#include "nodes/CNodeTree.h"

#include <ostream>
#include <string>
#include <vector>

// Each item on a line, indented by its depth, with its check box ("[x]", "[ ]") and marks for
// a new, disabled (ghosted) or selected item; with detailed, each item's detailed page below it.
void WriteTreeText(const CNodeTree& tree, bool detailed, std::ostream& out);
// An array of the top-level items, each {"text", "type", "image", "checked" (null without a
// check box), "overlay", "ghosted", "bold", "expanded", "selected", "properties": [[label,
// value], ...], "children": [...]}; the properties are the summary page's, or with detailed the
// detailed page's (an installation's then end with its web-update block).
void WriteTreeJson(const CNodeTree& tree, bool detailed, std::ostream& out);

// args: what follows "--list". Returns 0 when the tree was listed and the engine's changes
// dropped, 1 when the engine could not be loaded or would not drop them, 2 for an unknown
// argument.
int RunList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
