/*
 * Feeds input lines to one engine and appends the results to the caller's output and error texts.
 * The engine, the line count and the flag for messages carry over from line to line. The JSON
 * writer asks the engine for its texts, so it has to run before the next line is evaluated.
 */
#include "LineRunner.h"

#include <charconv>

#include "JsonText.h"
#include "LineCleaning.h"
#include "NumberText.h"
#include "TerminalText.h"

LineRunner::LineRunner(const CliOptions& options, bool messagesToTerminal)
    : Raw(options.Raw), Json(options.Json), MessagesToTerminal(messagesToTerminal) {
    if (options.CacheSize) Engine.CacheSize(*options.CacheSize);
}

void LineRunner::Run(std::string_view line, std::string& out, std::string& errors) {
    // Counted before the CLS return, so the numbers in messages match the input's lines.
    ++LineNumber;
    double value;
    if (Raw) {
        value = Engine.MCalculation(line);
    } else if (IsClsLine(line)) {
        Engine.Class_Initialize();
        return;
    } else {
        value = IsCleanLine(line) ? Engine.MCalculation(line) : Engine.MCalculation(CleanLine(line));
    }

    const std::string& message = Engine.ErrorMessage();
    if (!message.empty()) AnyMessage = true;
    if (Json) {
        WriteJson(line, value, out);
        return;
    }
    out += NumberText(value);
    out += '\n';
    if (!message.empty()) {
        // A 64-bit count has at most 20 digits.
        char number[24];
        const auto end = std::to_chars(number, number + sizeof number, LineNumber).ptr;
        errors += "korvane-cli: line ";
        errors.append(number, end);
        errors += ": ";
        AppendMessage(errors, message, MessagesToTerminal);
        errors += '\n';
    }
}

void LineRunner::WriteJson(std::string_view line, double value, std::string& out) const {
    out += "{\"input\": ";
    AppendJsonString(out, line);
    out += ", \"value\": ";
    // The value goes out twice: as the text plain mode prints, and as a JSON number, which is null
    // for an infinity or NaN.
    AppendJsonString(out, NumberText(value));
    out += ", \"number\": ";
    AppendJsonNumber(out, value);
    out += ", \"error\": ";
    AppendJsonString(out, Engine.ErrorMessage());
    out += ", \"variables\": ";
    AppendJsonString(out, Engine.getHensuu());
    out += ", \"postfix\": ";
    AppendJsonString(out, Engine.PostfixText());
    out += "}\n";
}
