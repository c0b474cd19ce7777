#pragma once
// One engine for the whole run, fed line after line as the console feeds it.

#include <cstdint>
#include <string>
#include <string_view>

#include "Calc.h"
#include "CommandLine.h"

class LineRunner {
public:
    // With messagesToTerminal, the control characters that a message quotes are written escaped.
    LineRunner(const CliOptions& options, bool messagesToTerminal);

    // Handles the next input line: a value line (or JSON object) goes to out, a message to errors.
    void Run(std::string_view line, std::string& out, std::string& errors);

    // True once any evaluated line has left a message.
    bool MessageLeft() const { return AnyMessage; }

private:
    void WriteJson(std::string_view line, double value, std::string& out) const;

    Calc Engine;
    bool Raw;
    bool Json;
    bool MessagesToTerminal;
    uint64_t LineNumber = 0;
    bool AnyMessage = false;
};
