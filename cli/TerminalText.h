#pragma once
// Text shown on a terminal must not be able to drive it: a message that quotes the user's input
// could otherwise carry a command to clear the screen, move the cursor or retitle the window.

#include <string>
#include <string_view>

// Appends text with every control character written out as an escape: C0 controls and DEL as
// \xNN, C1 controls as \u0080 to \u009f. Each ill-formed UTF-8 part becomes U+FFFD, as the engine's
// messages and the JSON output have it (a terminal that reads 8-bit controls would take a lone 0x9B
// as one). All else is kept as is.
void AppendEscapingControls(std::string& out, std::string_view text);

// A message for standard error: escaped when that is a terminal, byte for byte otherwise.
inline void AppendMessage(std::string& out, std::string_view text, bool toTerminal) {
    if (toTerminal) {
        AppendEscapingControls(out, text);
    } else {
        out += text;
    }
}
