#pragma once
// The start-up after the command-line mode when the program goes on interactively: activate a
// running instance, else take the single-instance mutex, and only then load the window module
// and run the window. Everything before the window runs without Qt.

// Whether Qt can show a window here: an X or Wayland display is named, or QT_QPA_PLATFORM names
// a platform that needs none (offscreen, for example). Without one, Qt would abort. Each
// argument is the variable's value, or null when it is not set.
bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* qpaPlatform);

// Returns the process's exit code. `refreshRequested` comes from -r: a running instance is to
// refresh. A start that cannot show the window says why in one line on standard error.
int RunInteractive(int& argc, char** argv, bool refreshRequested);
