// korvane: the calculator window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "DeferredIconStyle.h"
#include "Form1.h"

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt aborts when it finds no display; say what to use instead.
const char* MissingDisplay(int argc, char** argv) {
    std::string_view platform = IsSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform")
            platform = argv[i + 1];
    }
    platform = platform.substr(0, platform.find(':'));
    const bool x11 = platform.empty() || platform == "xcb";
    const bool wayland = platform.empty() || platform.starts_with("wayland");
    if (!x11 && !wayland) return nullptr;  // offscreen, vnc, a framebuffer: no display server needed
    if ((x11 && IsSet("DISPLAY")) || (wayland && IsSet("WAYLAND_DISPLAY"))) return nullptr;
    return x11 ? "DISPLAY is not set" : "WAYLAND_DISPLAY is not set";
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* reason = MissingDisplay(argc, argv)) {
        std::fprintf(stderr, "korvane: no display found (%s). Use korvane-cli for the terminal.\n", reason);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()));  // wraps what -style or Qt chose
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane"));  // ties the window to korvane.desktop
    Form1 window;
    window.show();
    return app.exec();
}
