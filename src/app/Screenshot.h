#pragma once
// The window module's side of `toolshed --screenshot`: the document and the main window built as
// at start-up on the offscreen platform, without asking anything, the tree expanded, an item
// selected, the picture written; the engine's changes are dropped, so nothing is changed.

#include "cli/GuiModule.h"

int TakeScreenshot(const GuiScreenshot& request);
