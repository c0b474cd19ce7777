/*
 * Turns the argument list into an action and a set of options, and holds the texts printed for
 * help and version. One pass from left to right fills in the options as it meets them; help,
 * version or a mistake ends the pass at once, and the arguments after that point are not looked
 * at. An option that needs a value takes the argument right after it.
 */
#include "CommandLine.h"

#include <charconv>

const std::string_view UsageText =
    "usage: korvane-cli [--raw] [--json] [--cache N] [-e LINE]...\n"
    "Evaluates one statement line after another with one engine, from each -e in order\n"
    "or else from standard input, and prints one value per line. Typed at a terminal,\n"
    "the lines can be edited and are kept in a history.\n"
    "  -e LINE    evaluate LINE (may be repeated)\n"
    "  --raw      pass each line to the engine exactly as given (no cleaning, no CLS)\n"
    "  --json     print one JSON object per evaluated line instead\n"
    "  --cache N  keep up to N compiled statements (N a signed 32-bit integer)\n"
    "  -h, --help print this text\n"
    "  --version  print the program's name and version\n"
    "Exit status: 0 when no line left a message, 1 when one did, 2 on a usage error.\n";

const std::string_view VersionText = "korvane-cli " KORVANE_VERSION "\n";

namespace {

// A leading "+" is allowed because it is still an integer the user plainly meant.
std::optional<int32_t> ParseInt32(std::string_view text) {
    // from_chars accepts a minus but no plus, so one plus is dropped here: "+5" reads as 5. "+-5"
    // and a lone "+" keep theirs and are refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops at the x and gives nothing, and 2147483648 fails
    // as out of range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
    ParsedCommandLine parsed;
    CliOptions& options = parsed.Options;
    const auto usageError = [&parsed](std::string error) {
        parsed.Action = CliAction::UsageError;
        parsed.Error = std::move(error);
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "-h" || arg == "--help") {
            parsed.Action = CliAction::Help;
            return parsed;
        } else if (arg == "--version") {
            parsed.Action = CliAction::Version;
            return parsed;
        } else if (arg == "--raw") {
            options.Raw = true;
        } else if (arg == "--json") {
            options.Json = true;
        } else if (arg == "-e" || arg == "--cache") {
            if (i + 1 == args.size()) return usageError("option '" + std::string(arg) + "' needs an argument");
            // Taken as the value whatever it looks like, so "-e --raw" evaluates the line "--raw"
            // and leaves raw mode off.
            const std::string_view value = args[++i];
            if (arg == "-e") {
                // Only a view is kept, so the characters behind args must outlive the result.
                options.Lines.push_back(value);
            } else if (const auto size = ParseInt32(value)) {
                options.CacheSize = *size;
            } else {
                return usageError("--cache needs a signed 32-bit integer, not '" + std::string(value) + "'");
            }
        } else if (arg.starts_with('-')) {
            return usageError("unknown option '" + std::string(arg) + "'");
        } else {
            return usageError("unexpected argument '" + std::string(arg) + "' (statements go after -e)");
        }
    }
    return parsed;
}
