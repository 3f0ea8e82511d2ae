#pragma once
// The frame's resources: the main menu, the accelerators and the status-bar prompts of the
// commands.

#include "views/ContextMenus.h"

#include <QKeySequence>
#include <string>
#include <vector>

// The main menu in order; an entry with neither id nor text is a separator.
const std::vector<CMenuEntry>& MainMenu();

struct CAccelerator {
    UINT nId;
    QKeySequence keys;
};
const std::vector<CAccelerator>& Accelerators();

// The status-bar prompt of a command; empty when it has none.
std::string CommandPrompt(UINT id);
