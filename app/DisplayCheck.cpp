/*
 * Decides before and during the creation of the application object whether a window can open. The
 * first check reads only the arguments and the environment, without contacting a display server.
 * The second, called by Qt for its messages, deals with a display that is named but cannot be
 * opened.
 */
#include "DisplayCheck.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

const char* MissingDisplay(int argc, char** argv) {
    std::string_view platform = IsSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    // An option beats the environment, and the last one wins; stopping one short of argc
    // guarantees that argv[i + 1] is a value.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform")
            platform = argv[i + 1];
    }
    // Drops plugin parameters: "vnc:size=800x600" becomes "vnc". Without a colon find gives npos,
    // which keeps the whole text.
    platform = platform.substr(0, platform.find(':'));
    const bool x11 = platform.empty() || platform == "xcb";
    const bool wayland = platform.empty() || platform.starts_with("wayland");
    if (!x11 && !wayland) return nullptr;
    if ((x11 && IsSet("DISPLAY")) || (wayland && IsSet("WAYLAND_DISPLAY"))) return nullptr;
    // With no platform named both flags are true, so either variable suffices above and DISPLAY is
    // the one reported.
    return x11 ? "DISPLAY is not set" : "WAYLAND_DISPLAY is not set";
}

// While the application object is made, the only fatal error is that no platform plugin could start.
void ReportUnopenedDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
        return;
    }
    std::string display;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (IsSet(name)) display += std::string(display.empty() ? " (" : ", ") + name + "=" + std::getenv(name);
    }
    if (!display.empty()) display += ")";
    std::fprintf(stderr, "korvane: cannot open the display%s. Use korvane-cli for the terminal.\n", display.c_str());
    std::_Exit(1);  // the application object is half made: nothing is left to clean up
}
