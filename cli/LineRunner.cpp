/*
 * Feeds input lines to one engine whose state carries over from line to line. Run numbers the line
 * and catches memory running out, Evaluate chooses how the engine receives it, and Report appends
 * the outcome as a JSON object or as a plain value with a numbered message. A line that fails for
 * memory is rolled back to the earlier output sizes and then reported like any other failure.
 */
#include "LineRunner.h"

#include <charconv>
#include <new>

#include "Functions.h"
#include "JsonText.h"
#include "LineCleaning.h"
#include "NumberText.h"
#include "TerminalText.h"

LineRunner::LineRunner(const CliOptions& options, bool messagesToTerminal)
    : Raw(options.Raw), Json(options.Json), MessagesToTerminal(messagesToTerminal) {
    if (options.CacheSize) Engine.CacheSize(*options.CacheSize);
}

void LineRunner::Run(std::optional<std::string_view> line, std::string& out, std::string& errors) {
    // Counted before anything can fail, so lost lines and CLS lines take a number too and messages
    // keep matching the input.
    ++LineNumber;
    if (line) {
        const size_t outSize = out.size();
        const size_t errorsSize = errors.size();
        try {
            Evaluate(*line, out, errors);
            return;
        } catch (const std::bad_alloc&) {
            // What the line had written goes (shrinking takes no memory); the engine is as it was, since
            // every stage of it grows its storage before it changes anything lasting.
            out.resize(outSize);
            // When errors is out itself, both sizes are equal and this second resize changes
            // nothing.
            errors.resize(errorsSize);
        }
    }
    Report({}, 0.0, OutOfMemoryMessage, out, errors);  // the line as given may be what did not fit
}

void LineRunner::Evaluate(std::string_view line, std::string& out, std::string& errors) {
    double value;
    // A raw line skips the CLS check as well as the cleaning.
    if (Raw) {
        value = Engine.MCalculation(line);
    } else if (IsClsLine(line)) {
        Engine.Class_Initialize();
        return;
    } else {
        value = IsCleanLine(line) ? Engine.MCalculation(line) : Engine.MCalculation(CleanLine(line));
    }
    // Gets the line as given, not the cleaned one, so JSON shows the original input.
    Report(line, value, Engine.ErrorMessage(), out, errors);
}

void LineRunner::Report(std::string_view line, double value, std::string_view message, std::string& out,
                        std::string& errors) {
    if (!message.empty()) AnyMessage = true;
    if (Json) {
        WriteJson(line, value, message, out);
        return;
    }
    out += NumberText(value);
    out += '\n';
    if (!message.empty()) {
        // A 64-bit count has at most 20 digits, so to_chars cannot run out of room.
        char number[24];
        const auto end = std::to_chars(number, number + sizeof number, LineNumber).ptr;
        errors += "korvane-cli: line ";
        errors.append(number, end);
        errors += ": ";
        AppendMessage(errors, message, MessagesToTerminal);
        errors += '\n';
    }
}

void LineRunner::WriteJson(std::string_view line, double value, std::string_view message, std::string& out) const {
    out += "{\"input\": ";
    AppendJsonString(out, line);
    out += ", \"value\": ";
    AppendJsonString(out, NumberText(value));
    out += ", \"number\": ";
    AppendJsonNumber(out, value);
    out += ", \"error\": ";
    AppendJsonString(out, message);
    out += ", \"variables\": ";
    AppendJsonString(out, Engine.getHensuu());
    out += ", \"postfix\": ";
    AppendJsonString(out, Engine.PostfixText());
    out += "}\n";
}

std::vector<std::string> LineRunner::Names() const {
    std::vector<std::string> names;
    for (const FunctionFacts& function : Functions) names.emplace_back(function.Name);
    Engine.ForEachVariable([&](std::string_view name, double) { names.emplace_back(name); });
    return names;
}
