#pragma once
// One engine for the whole run, fed line after line as the console feeds it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Calc.h"
#include "CommandLine.h"

class LineRunner {
public:
    // With messagesToTerminal, the control characters that a message quotes are written escaped.
    LineRunner(const CliOptions& options, bool messagesToTerminal);

    // Handles the next input line: a value line (or JSON object) goes to out, a message to errors
    // (which may be out itself). Nothing for a line that could not be held in memory: it fails as a
    // statement too large for the memory does, and so does a line whose handling runs out of it.
    void Run(std::optional<std::string_view> line, std::string& out, std::string& errors);

    // True once any evaluated line has left a message.
    bool MessageLeft() const { return AnyMessage; }

    // The names a statement can use now: the functions', then the variables' in the order they were
    // made.
    std::vector<std::string> Names() const;

private:
    void Evaluate(std::string_view line, std::string& out, std::string& errors);
    void Report(std::string_view line, double value, std::string_view message, std::string& out,
                std::string& errors);
    void WriteJson(std::string_view line, double value, std::string_view message, std::string& out) const;

    Calc Engine;
    bool Raw;
    bool Json;
    bool MessagesToTerminal;
    uint64_t LineNumber = 0;
    bool AnyMessage = false;
};
