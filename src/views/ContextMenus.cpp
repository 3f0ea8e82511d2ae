/*
 * Builds the two context menus as static tables the first time they are asked for, then hands back
 * a reference to the one named by its resource id. Each entry is a command id with its text, or a
 * popup (id 0) with its own entries. Both menus share the Web popup from WebPopup.
 */
#include "views/ContextMenus.h"

#include "views/CommandIds.h"

namespace {

CMenuEntry WebPopup() {
    return {0,
            "&Web",
            {{ID_WEB_UPDATE, "&Update Now", {}},
             {ID_WEB_SETTINGS, "&Settings...", {}},
             {ID_WEB_SUPPORT, "Web Su&pport", {}}}};
}

} // namespace

const std::vector<CMenuEntry>& ContextMenu(UINT menuId) {
    static const std::vector<CMenuEntry> kTree = {
        {ID_ENABLE, "&Enable", {}},
        {ID_DISABLE, "&Disable", {}},
        {0,
         "&Sort",
         {{ID_SORT_ASCENDING, "&Ascending", {}},
          {ID_SORT_DESCENDING, "&Descending", {}},
          {ID_SORT_BY_ENABLED, "By &Enabled Plugins", {}}}},
        WebPopup(),
        {ID_HELP_PLUGIN, "&Help File", {}},
    };
    static const std::vector<CMenuEntry> kInfo = {
        {ID_ENABLE, "&Enable", {}},
        {ID_DISABLE, "&Disable", {}},
        WebPopup(),
        {ID_HELP_PLUGIN, "&Help File", {}},
    };
    // Function statics, so each returned reference stays valid after the call; any id other than
    // the two context menus gets this empty table.
    static const std::vector<CMenuEntry> kNone;
    switch (menuId) {
    case IDR_TREE_CONTEXT:
        return kTree;
    case IDR_INFO_CONTEXT:
        return kInfo;
    default:
        return kNone;
    }
}
