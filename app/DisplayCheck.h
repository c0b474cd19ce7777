#pragma once
#include <QtGlobal>

// Without a display the toolkit aborts with a message about its plugins; these say instead that this is
// a window program and that korvane-cli serves the terminal.

// Why the display the toolkit would use is missing (no DISPLAY for X11, no WAYLAND_DISPLAY for Wayland),
// or nullptr when it is set or the platform needs none (offscreen, vnc, a framebuffer).
const char* MissingDisplay(int argc, char** argv);

// The display is named but cannot be opened (no server there, no permission): installed as Qt's message
// handler while the application object is made, it turns the toolkit's fatal error into the program's
// own message and exit status 1. Other messages go to standard error as usual.
void ReportUnopenedDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message);
