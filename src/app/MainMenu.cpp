/*
 * The menu, the accelerators and the prompts are each built once, on the first call of their
 * function, into function-local statics. The menu and accelerators are handed out by reference,
 * and prompts by copy. The command ids tie the three tables together.
 */
#include "app/MainMenu.h"

#include "views/CommandIds.h"

#include <map>

namespace {

// Value-initialised, this entry has id 0 and empty text, which makes it the separator.
const CMenuEntry kSeparator{};

} // namespace

const std::vector<CMenuEntry>& MainMenu() {
    // An entry with id 0, a text and a child list is a submenu, as "&Sort" is inside "&View".
    static const std::vector<CMenuEntry> kMenu = {
        {0, "&File", {{ID_FILE_SAVE, "&Save", {}}, kSeparator, {ID_APP_EXIT, "E&xit", {}}}},
        {0,
         "&View",
         {{ID_FILE_NEW, "&Refresh", {}},
          {ID_VIEW_ADVANCED, "Ad&vanced", {}},
          kSeparator,
          {ID_EXPAND_ALL, "&Expand All", {}},
          {ID_COLLAPSE_ALL, "&Collapse All", {}},
          kSeparator,
          {0,
           "&Sort",
           {{ID_SORT_ASCENDING, "&Ascending", {}},
            {ID_SORT_DESCENDING, "&Descending", {}},
            {ID_SORT_BY_ENABLED, "By &Enabled Plugins", {}}}},
          {ID_VIEW_STATUS_BAR, "Status &Bar", {}}}},
        {0,
         "&Tools",
         {{ID_ENABLE, "&Enable", {}},
          {ID_DISABLE, "&Disable", {}},
          kSeparator,
          {ID_WEB_UPDATE, "Web &Update Now", {}},
          {ID_WEB_SETTINGS, "Web &Settings...", {}},
          {ID_WEB_SUPPORT, "Web Su&pport", {}},
          kSeparator,
          {ID_DATABASE_CHECK, "Database Check...", {}},
          kSeparator,
          {ID_HELP_PLUGIN, "&Help for Plug-in", {}}}},
        {0, "&Help", {{ID_HELP_FINDER, "Help Topics", {}}, {ID_APP_ABOUT, "&About Toolshed", {}}}},
    };
    return kMenu;
}

const std::vector<CAccelerator>& Accelerators() {
    // F5 and the View menu's Refresh share ID_FILE_NEW, so both run the same command and show the
    // same prompt.
    static const std::vector<CAccelerator> kAccelerators = {
        {ID_FILE_SAVE, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {ID_APP_EXIT, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {ID_HELP_PLUGIN, QKeySequence(Qt::Key_F1)},
        {ID_FILE_NEW, QKeySequence(Qt::Key_F5)},
        {ID_NEXT_PANE, QKeySequence(Qt::Key_F6)},
        {ID_PREV_PANE, QKeySequence(Qt::SHIFT | Qt::Key_F6)},
    };
    return kAccelerators;
}

std::string CommandPrompt(UINT id) {
    static const std::map<UINT, std::string> kPrompts = {
        {ID_FILE_SAVE, "Save plug-in changes"},
        {ID_SORT_ASCENDING, "Sort Ascending"},
        {ID_SORT_BY_ENABLED, "Sort by enabled plugins"},
        {ID_WEB_UPDATE, "Update from the web"},
        {ID_WEB_SETTINGS, "Settings for web update"},
        {ID_WEB_SUPPORT, "Launch web support page"},
        {ID_HELP_PLUGIN, "Load help file associated with this plug-in"},
        {ID_DATABASE_CHECK, "Check the database."},
        {ID_FILE_NEW, "Refresh components"},
        // The framework's standard prompts.
        {ID_APP_ABOUT, "Display program information, version number and copyright"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
        {ID_HELP_FINDER, "List Help topics"},
    };
    // A lookup that misses gives an empty string: ID_EXPAND_ALL, for one, has no prompt.
    const auto prompt = kPrompts.find(id);
    return prompt == kPrompts.end() ? std::string() : prompt->second;
}
