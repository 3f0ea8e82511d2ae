/*
 * Decides whether and how the interactive window starts. It finds the instance socket path, hands
 * the start to a running instance if one accepts the connection, takes the single-instance mutex,
 * checks that Qt has somewhere to draw, and only then loads the window module. Because of this
 * order, a start that another instance or a missing display ends never loads Qt. The display test
 * reads three environment variables and compares each QT_QPA_PLATFORM entry with a fixed list of
 * display-free platforms, ignoring ASCII case.
 */
#include "cli/InteractiveStart.h"

#include "cli/CGuiModule.h"
#include "cli/CModeRunner.h"
#include "cli/RunningInstance.h"
#include "platform/AsciiCase.h"
#include "platform/NamedMutex.h"
#include "platform/SplitText.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Qt's platforms that draw without a display server.
constexpr std::string_view kPlatformsWithoutDisplay[] = {
    "offscreen", "minimal", "minimalegl", "linuxfb", "eglfs", "vnc", "vkkhrdisplay",
};

bool IsSet(const char* value) {
    return value && *value;
}

// QT_QPA_PLATFORM lists platforms to try in turn, separated by ";", each perhaps followed by
// ":" and its options.
bool NamesPlatformWithoutDisplay(const char* qpaPlatform) {
    for (const std::string& entry : SplitText(qpaPlatform, ';')) {
        // An entry without ":" gives npos, and substr then keeps the whole entry. For
        // "xcb;Offscreen:size=800x600" the names are "xcb" and "Offscreen", and the second matches
        // "offscreen".
        const std::string_view name = std::string_view(entry).substr(0, entry.find(':'));
        for (std::string_view platform : kPlatformsWithoutDisplay) {
            if (EqualsIgnoringAsciiCase(name, platform))
                return true;
        }
    }
    return false;
}

} // namespace

bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* qpaPlatform) {
    return IsSet(display) || IsSet(waylandDisplay) ||
           (IsSet(qpaPlatform) && NamesPlatformWithoutDisplay(qpaPlatform));
}

int RunInteractive(int& argc, char** argv, bool refreshRequested) {
    const CResult<std::string> socket = InstanceSocketPath();
    if (!socket) {
        std::fprintf(stderr, "toolshed: cannot look for a running Toolshed: %s\n",
                     socket.Status().Why().c_str());
        return kExitEngineFailure;
    }
    const std::string& socketPath = socket.Value();
    if (ActivateRunningInstance(socketPath, refreshRequested))
        return kExitSuccess;

    // Held until the window closes.
    const NamedMutex mutex = NamedMutex::Create(kSingleInstanceMutex);
    // The process that already holds the mutex is itself going on to show the window, so this
    // start ends successfully with nothing shown.
    if (mutex.AlreadyExisted())
        return kExitSuccess;

    if (!DisplayAvailable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                          std::getenv("QT_QPA_PLATFORM"))) {
        std::fprintf(stderr, "toolshed: no display to show the window on (DISPLAY and "
                             "WAYLAND_DISPLAY are not set); the command-line modes need none\n");
        return kExitEngineFailure;
    }
    CGuiModule module;
    // The module is loaded only after the mutex and display checks, so a refused start never pulls
    // in Qt.
    if (const CStatus loaded = module.Load(); !loaded) {
        std::fprintf(stderr, "toolshed: %s\n", loaded.Why().c_str());
        return kExitEngineFailure;
    }
    // socketPath belongs to `socket`, which lives until this function returns, so the pointer
    // handed over stays valid for as long as the window runs.
    return module.RunWindow({argc, argv, socketPath.c_str()});
}
