// korvane: the calculator window.
#include <QApplication>
#include <cstdio>
#include <string>
#include <string_view>

#include "DeferredIconStyle.h"
#include "DisplayCheck.h"
#include "Form1.h"
#include "QtJapanese.h"
#include "UserSettingsFolder.h"

namespace {

bool HasOption(int argc, char** argv, std::string_view option) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == option) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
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
    const QtMessageHandler usualHandler = qInstallMessageHandler(ReportUnopenedDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(usualHandler);
    InstallQtJapanese(app);
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()));  // wraps what -style or Qt chose
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane"));  // ties the window to korvane.desktop
    Form1 window;
    window.show();
    return app.exec();
}
