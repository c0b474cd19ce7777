#pragma once
#include <string>
#include <vector>

// Without a display the toolkit aborts with a message about its plugins; these say instead that this is
// a window program, what is missing, and that korvane-cli serves the terminal.

// Why the display the toolkit would use is missing (no DISPLAY for X11, no WAYLAND_DISPLAY for Wayland),
// or nullptr when it is set or the platform needs none (offscreen, vnc, a framebuffer).
const char* MissingDisplay(int argc, char** argv);

// Around the making of the application object. The toolkit tells on the way how each platform plugin
// it tried fared; if none could start, its lines are dropped, the program's own message is printed in
// their place and the program ends with status 1. Otherwise the lines held are printed when released.
void HoldToolkitMessages();
void ReleaseToolkitMessages();

// The program's message when no platform plugin could start, from the toolkit's verdicts on the plugins
// it tried (lines such as: Could not find the Qt platform plugin "wayland" in ""). A plugin that is not
// installed is named with the package that provides it; when every plugin found failed, the display is
// blamed with the display variables that are set, as "DISPLAY=:0".
std::string NoPlatformMessage(const std::vector<std::string>& pluginVerdicts, const std::string& displayVariables);
