/*
 * Tells before Qt starts, from the environment and the command line, whether a display is there,
 * and words the error when no window can open. Around the making of the application object a
 * handler stores Qt's messages under a lock. A fatal message turns the stored plugin lines into
 * one text and ends the process. Otherwise the release step puts the former handler back and
 * replays the stored messages in order, so it must come after the hold step, which saves that
 * handler.
 */
#include "DisplayCheck.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace {

// A variable set to the empty text counts as not set.
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The first quoted name after `prefix` when `verdict` starts with it.
std::string QuotedNameAfter(std::string_view verdict, std::string_view prefix) {
    if (!verdict.starts_with(prefix)) return {};
    verdict.remove_prefix(prefix.size());
    // Without a closing quote the whole rest is taken. An empty name between the quotes gives the
    // same empty result as a wrong prefix.
    return std::string(verdict.substr(0, verdict.find('"')));
}

std::string Quoted(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // Three names read "a", "b" and "c"; two read "a" and "b".
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += '"' + names[i] + '"';
    }
    return text;
}

// The display variable a plugin connects through, as it is set: "DISPLAY=:0" or "DISPLAY is not set".
std::string DisplayOf(const std::string& plugin) {
    // "wayland-egl" also maps to WAYLAND_DISPLAY. Other plugins, such as "offscreen", give an
    // empty text, and the caller then leaves out the brackets.
    const char* variable = plugin == "xcb" ? "DISPLAY" : plugin.starts_with("wayland") ? "WAYLAND_DISPLAY" : nullptr;
    if (!variable) return {};
    const std::string name = variable;
    return IsSet(variable) ? name + "=" + std::getenv(variable) : name + " is not set";
}

struct HeldMessage {
    QtMsgType Type;
    std::string Category, Text;
};

// Qt calls the handler from whichever thread logs, and starts threads of its own while the application
// object is made (the X11 connection's event reader among them).
std::mutex HeldLock;
std::vector<HeldMessage> Held;  // between HoldToolkitMessages and ReleaseToolkitMessages
QtMessageHandler UsualHandler = nullptr;

// While the application object is made, the only fatal error is that no platform plugin could start.
void HoldOrReport(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const char* category = context.category ? context.category : "default";
    const std::lock_guard lock(HeldLock);
    if (type != QtFatalMsg) {
        // Copies the texts, since the context and its category pointer need only last for this
        // call.
        Held.push_back({type, category, message.toStdString()});
        return;
    }
    std::vector<std::string> verdicts;
    for (const HeldMessage& held : Held)
        if (held.Category == "qt.qpa.plugin") verdicts.push_back(held.Text);
    std::string displays;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (IsSet(name)) displays += std::string(displays.empty() ? "" : ", ") + name + "=" + std::getenv(name);
    }
    std::fprintf(stderr, "korvane: %s\n", NoPlatformMessage(verdicts, displays).c_str());
    std::_Exit(1);  // the application object is half made: nothing is left to clean up
}

}  // namespace

const char* MissingDisplay(int argc, char** argv) {
    std::string_view platform = IsSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    // Stops one short of the end, so an option without a value is ignored. The last option given
    // wins over earlier ones and over the environment.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform")
            platform = argv[i + 1];
    }
    // Drops the plugin's parameters: "offscreen:size" becomes "offscreen".
    platform = platform.substr(0, platform.find(':'));
    const bool x11 = platform.empty() || platform == "xcb";
    const bool wayland = platform.empty() || platform.starts_with("wayland");
    if (!x11 && !wayland) return nullptr;
    // With no platform chosen, either variable is enough.
    if ((x11 && IsSet("DISPLAY")) || (wayland && IsSet("WAYLAND_DISPLAY"))) return nullptr;
    return x11 ? "DISPLAY is not set" : "WAYLAND_DISPLAY is not set";
}

void HoldToolkitMessages() { UsualHandler = qInstallMessageHandler(HoldOrReport); }

void ReleaseToolkitMessages() {
    qInstallMessageHandler(UsualHandler);
    std::vector<HeldMessage> released;
    {
        // The lock covers only the swap, so the usual handler runs without it.
        const std::lock_guard lock(HeldLock);
        released.swap(Held);
    }
    for (const HeldMessage& held : released) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.Category.c_str());
        UsualHandler(held.Type, context, QString::fromStdString(held.Text));
    }
}

std::string NoPlatformMessage(const std::vector<std::string>& pluginVerdicts, const std::string& displayVariables) {
    std::vector<std::string> missing, failed;
    for (const std::string& verdict : pluginVerdicts) {
        // An empty name falls through to the next test, and verdicts matching neither prefix are
        // skipped.
        if (std::string name = QuotedNameAfter(verdict, "Could not find the Qt platform plugin \""); !name.empty())
            missing.push_back(name);
        else if (name = QuotedNameAfter(verdict, "Could not load the Qt platform plugin \""); !name.empty())
            failed.push_back(name);
    }
    const std::string cli = ". Use korvane-cli for the terminal.";
    if (missing.empty()) {
        return "cannot open the display" + (displayVariables.empty() ? "" : " (" + displayVariables + ")") + cli;
    }
    // With "wayland" missing, "xcb" failed and DISPLAY=:0 this gives: Qt's platform plugin
    // "wayland" is not installed (package qt6-wayland), and "xcb" cannot open the display
    // (DISPLAY=:0).
    std::string message = "Qt's platform plugin" + std::string(missing.size() > 1 ? "s " : " ") + Quoted(missing) +
                          (missing.size() > 1 ? " are" : " is") + " not installed";
    for (const std::string& name : missing) {
        if (name.starts_with("wayland")) {
            message += " (package qt6-wayland)";
            break;
        }
    }
    for (const std::string& name : failed) {
        const std::string display = DisplayOf(name);
        message += ", and \"" + name + "\" cannot open the display" + (display.empty() ? "" : " (" + display + ")");
    }
    return message + cli;
}
