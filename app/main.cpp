// korvane: the calculator window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "DeferredIconStyle.h"
#include "DisplayCheck.h"
#include "Form1.h"
#include "QtJapanese.h"
#include "UserSettingsFolder.h"
#include "WindowSystem.h"

namespace {

bool HasOption(int argc, char** argv, std::string_view option) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == option) return true;
    return false;
}

constexpr const char* Usage =
    "usage: korvane [--user-settings] [Qt options]\n"
    "Opens the calculator window: statements typed into its console are evaluated line by line,\n"
    "and the window's settings are kept in config.ini.\n"
    "  --user-settings  keep config.ini in $XDG_CONFIG_HOME/korvane (~/.config/korvane), not in\n"
    "                   the working directory\n"
    "  -h, --help       print this text\n"
    "  --version        print the program's name and version\n"
    "Qt's options, such as -platform NAME and -style NAME, are accepted too.\n"
    "For scripts, pipes and the terminal: korvane-cli.\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered without the toolkit, so they work where no window can open.
    if (HasOption(argc, argv, "--help") || HasOption(argc, argv, "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (HasOption(argc, argv, "--version")) {
        std::puts("korvane " KORVANE_VERSION);
        return 0;
    }
    // Before anything is read, so that config.ini is the one in that folder.
    if (HasOption(argc, argv, "--user-settings")) {
        if (std::string failure; !EnterUserSettingsFolder(failure)) {
            std::fprintf(stderr, "korvane: %s\n", failure.c_str());
            return 1;
        }
    }
    if (const char* reason = MissingDisplay(argc, argv)) {
        std::fprintf(stderr, "korvane: no display found (%s). Use korvane-cli for the terminal.\n", reason);
        return 1;
    }
    HoldToolkitMessages();
    QApplication app(argc, argv);
    ReleaseToolkitMessages();
    InstallQtJapanese(app);
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()));  // wraps what -style or Qt chose
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane"));  // ties the window to korvane.desktop
    Form1 window;
    window.show();
    const int status = app.exec();
    // Qt 6.4's Wayland client can deadlock while it takes itself down (its event thread waits in
    // wl_display_read_events for a read the main thread never makes), which leaves a window on the screen
    // that no longer answers; the compositor tests met it on a loaded machine. By now the program's own
    // work is done, config.ini written and closed, and on Wayland nothing of the toolkit's outlives the
    // connection, so the program ends here.
    if (OnWayland()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
