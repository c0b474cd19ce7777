// The message korvane prints when no platform plugin starts, from the toolkit's verdicts on the plugins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DisplayCheck.h"

namespace {

// Both openings stop just before the quoted plugin name, so each case appends the name and the
// rest of the toolkit's sentence.
const std::string NotFound = "Could not find the Qt platform plugin ";
const std::string FoundButFailed = "Could not load the Qt platform plugin ";

// The environment is fixed up front because the last case depends on it: its Displays holds only
// DISPLAY=:7, yet the message says WAYLAND_DISPLAY is not set, so a failed plugin is matched with
// its own variable.
TEST(NoPlatformMessage, NamesWhatIsNotInstalledAndBlamesTheDisplayOnlyWhenAllIsThere) {
    ::setenv("DISPLAY", ":7", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    struct Case {
        std::vector<std::string> Verdicts;
        std::string Displays, Expected;
    };
    // A verdict with neither opening, such as the wl_display one, adds nothing to the message. The
    // package is named when a wayland plugin is among the missing ones; xcb missing alone names
    // none. With no verdicts and no displays, the parenthesis is left out.
    const Case cases[] = {
        {{FoundButFailed + "\"xcb\" in \"\" even though it was found."}, "DISPLAY=:7",
         "cannot open the display (DISPLAY=:7). Use korvane-cli for the terminal."},
        {{}, "", "cannot open the display. Use korvane-cli for the terminal."},
        {{NotFound + "\"wayland\" in \"\"", FoundButFailed + "\"xcb\" in \"\" even though it was found."}, "DISPLAY=:7",
         "Qt's platform plugin \"wayland\" is not installed (package qt6-wayland), and \"xcb\" cannot open the "
         "display (DISPLAY=:7). Use korvane-cli for the terminal."},
        {{"Failed to create wl_display (No such file or directory)", NotFound + "\"wayland-egl\" in \"/opt/qt\"",
          NotFound + "\"xcb\" in \"/opt/qt\"", NotFound + "\"vnc\" in \"/opt/qt\""},
         "DISPLAY=:7",
         "Qt's platform plugins \"wayland-egl\", \"xcb\" and \"vnc\" are not installed (package qt6-wayland). "
         "Use korvane-cli for the terminal."},
        {{NotFound + "\"xcb\" in \"\"", FoundButFailed + "\"wayland\" in \"\" even though it was found."}, "DISPLAY=:7",
         "Qt's platform plugin \"xcb\" is not installed, and \"wayland\" cannot open the display "
         "(WAYLAND_DISPLAY is not set). Use korvane-cli for the terminal."},
    };
    for (const Case& c : cases) EXPECT_EQ(NoPlatformMessage(c.Verdicts, c.Displays), c.Expected);
}

}  // namespace
