#pragma once
// The window module, libtoolshed_gui.so: everything that needs Qt. The program loads it only
// when a window is wanted, so that the command line starts without Qt and runs where there is
// none. The module exports one entry point, which tells the interface version it was built for;
// the program refuses any other version before it reads anything else.

// Loaded by this bare name through the program's library search, like the engine.
constexpr const char* kGuiModuleName = "libtoolshed_gui.so";
// Names another module file to load instead.
constexpr const char* kGuiModuleEnvironmentVariable = "TOOLSHED_GUI_MODULE";
constexpr const char* kGuiEntryPointName = "ToolshedGuiModule";
// Raised whenever GuiStartup or GuiModuleEntry changes.
constexpr int kGuiInterfaceVersion = 2;

// What the program hands over when the window is to run. The program holds the single-instance
// mutex meanwhile.
struct GuiStartup {
    // The process's arguments, for the application object, which keeps both while it lives.
    int& argc;
    char** argv;
    // Where the instance server is to listen for later starts.
    const char* socketPath;
};

// What `toolshed --screenshot` asks for: the main window on the offscreen platform, written as a
// PNG file.
struct GuiScreenshot {
    int& argc;
    char** argv;
    const char* file;
    // The detailed information page (View > Advanced).
    bool detailed;
    // The first item whose text starts with this is selected; null keeps the build's selection.
    const char* select;
    int width;
    int height;
};

struct GuiModuleEntry {
    // First, and never moved, so that a module of another version can be told apart.
    int interfaceVersion;
    // Runs the interactive program until its window closes; returns the process's exit code.
    int (*runWindow)(const GuiStartup& startup);
    // Writes the screenshot; returns the process's exit code, having said on standard error why
    // it failed.
    int (*screenshot)(const GuiScreenshot& request);
};

extern "C" {
using PFN_ToolshedGuiModule = const GuiModuleEntry* (*)();
}
