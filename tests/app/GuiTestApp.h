#pragma once

#include <QApplication>

// The one application object of a test process (the offscreen platform; see CMakeLists.txt).
// It is never destroyed: Qt's teardown after main would outlive the widgets' resources.
inline QApplication& GuiTestApp() {
    static int argc = 1;
    static char name[] = "toolshed_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
