#pragma once
// The program's command and menu resource ids, shared by the views' logic and the window that
// shows their menus. The values are those of the program's resources; the framework's own
// commands keep the framework's values.

#include "platform/WinTypes.h"

// Menus: the main menu and the context menus of the tree and of the information pane.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_TREE_CONTEXT = 129;
constexpr UINT IDR_INFO_CONTEXT = 130;

// Tree commands of the menus.
constexpr UINT ID_SORT_ASCENDING = 32781;
constexpr UINT ID_SORT_BY_ENABLED = 32783;
constexpr UINT ID_WEB_UPDATE = 32793;
constexpr UINT ID_WEB_SETTINGS = 32794;
constexpr UINT ID_WEB_SUPPORT = 32796;
constexpr UINT ID_HELP_PLUGIN = 32800;
constexpr UINT ID_ENABLE = 32802;
constexpr UINT ID_DISABLE = 32804;
constexpr UINT ID_SORT_DESCENDING = 32805;
constexpr UINT ID_EXPAND_ALL = 32806;
constexpr UINT ID_COLLAPSE_ALL = 32807;
constexpr UINT ID_DATABASE_CHECK = 32808;

// Tree commands that stand in no menu and no accelerator.
constexpr UINT ID_LOAD_PLUGINS = 32771;
constexpr UINT ID_PREPARE_LWB = 32777;
constexpr UINT ID_INSTALL_LWB = 32784;
constexpr UINT ID_UPDATE_LWB = 32785;
constexpr UINT ID_UNREGISTER_ALL = 32792;

// The information pane's detail flag (View > Advanced).
constexpr UINT ID_VIEW_ADVANCED = 32797;

// Commands of the application and the frame.
constexpr UINT ID_FILE_SAVE = 32788;
constexpr UINT ID_FILE_NEW = 57600; // View > Refresh (F5)
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_HELP_FINDER = 57667;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
