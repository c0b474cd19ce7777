#pragma once
// A desktop of its own for a test: an X server without a screen, a session bus, and the accessibility
// bus with its registry, published where Qt and the screen-reader library look for it. Everything it
// starts ends with it.

#include <memory>
#include <string>

#include "ChildProcess.h"

class DesktopSession {
public:
    DesktopSession();  // on failure, Error() says what did not start
    ~DesktopSession();

    const std::string& Error() const { return Failure; }
    const std::string& Display() const { return DisplayName; }
    const std::string& SessionBus() const { return SessionBusAddress; }

private:
    bool StartDisplay();
    bool StartSessionBus();
    bool StartAccessibilityBus();

    std::unique_ptr<ChildProcess> Xvfb, Bus, AccessibilityBus;
    std::string DisplayName, SessionBusAddress, Failure;
};
