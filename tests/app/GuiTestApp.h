#pragma once

#include <QApplication>

// The one application object of a test process (the offscreen platform; see CMakeLists.txt).
inline QApplication& GuiTestApp() {
    static int argc = 1;
    static char name[] = "toolshed_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
