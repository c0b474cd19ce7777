/*
 * Brings up a private desktop in steps that build on each other: the X server yields the display
 * name, the session bus is started with it and yields an address, and the accessibility bus
 * launcher gets both. A step that fails leaves its reason in Failure, and the later ones are not
 * tried. The destructor stops the processes in the opposite order, so each ends before those it
 * depends on.
 */
#include "DesktopSession.h"

#include <gio/gio.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// The accessibility bus's address, asked of its launcher on the session bus until the deadline.
std::string AccessibilityBusAddress(const std::string& sessionBus, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        sessionBus.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!connection) return {};
    std::string address;
    while (address.empty() && std::chrono::steady_clock::now() < deadline) {
        // NO_AUTO_START keeps the session bus from starting a launcher itself, so only one already
        // running answers. A call may wait 1000 ms and the deadline is checked between calls, so a
        // 20 s limit can stretch to about 21 s.
        GVariant* reply = g_dbus_connection_call_sync(connection, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                                      "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
                                                      G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, nullptr);
        if (reply) {
            const gchar* text = nullptr;
            // The &s format lends a pointer into reply, so the text must be copied before the
            // unref.
            g_variant_get(reply, "(&s)", &text);
            address = text;
            g_variant_unref(reply);
        } else {
            std::this_thread::sleep_for(20ms);
        }
    }
    g_object_unref(connection);
    return address;
}

}  // namespace

DesktopSession::DesktopSession() {
    // Comes before the first start, so that processes orphaned later are handed to this one.
    KeepOrphans();
    if (StartDisplay() && StartSessionBus()) StartAccessibilityBus();
}

DesktopSession::~DesktopSession() {
    AccessibilityBus.reset();
    Bus.reset();
    Xvfb.reset();
}

// -noreset keeps the root window's properties when the last client leaves; -displayfd picks a free
// display and says which once the server is ready.
bool DesktopSession::StartDisplay() {
    const auto number = StartReporting(
        Xvfb, {"/usr/bin/Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24"}, {}, 20s);
    if (!number) {
        Failure = "Xvfb did not start";
        return false;
    }
    DisplayName = ':' + *number;
    return true;
}

bool DesktopSession::StartSessionBus() {
    ChildOptions options;
    options.Environment = {{"DISPLAY", DisplayName}};
    const auto address =
        StartReporting(Bus, {"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=3"}, options, 20s);
    if (!address) {
        Failure = "the session bus did not start";
        return false;
    }
    SessionBusAddress = *address;
    return true;
}

// Qt looks for the accessibility bus on the root window first, so its address is published there.
bool DesktopSession::StartAccessibilityBus() {
    ChildOptions options;
    options.Environment = {{"DISPLAY", DisplayName}, {"DBUS_SESSION_BUS_ADDRESS", SessionBusAddress}};
    options.Unset = {"AT_SPI_BUS_ADDRESS"};
    // Started without StartReporting: readiness is learned by asking over the session bus, not
    // from a line on descriptor 3.
    AccessibilityBus = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}, options);
    const std::string address = AccessibilityBusAddress(SessionBusAddress, 20s);
    if (address.empty()) {
        Failure = "the accessibility bus did not start";
        return false;
    }
    ChildProcess publish({"/usr/bin/xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS", address}, options);
    // An empty result, from a timeout or a kill, also differs from 0 and so counts as failure.
    if (publish.WaitForExit(20s) != 0) {
        Failure = "xprop could not publish the accessibility bus";
        return false;
    }
    return true;
}
