#pragma once
// The command line of korvane-cli, read into what the run needs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CliOptions {
    bool Raw = false;                       // lines go to the engine untouched; no CLS command
    bool Json = false;                      // one JSON object per evaluated line
    std::optional<int32_t> CacheSize;       // set once on the new engine
    std::vector<std::string_view> Lines;    // from -e, in order; none means standard input
};

enum class CliAction { Run, Help, Version, UsageError };

struct ParsedCommandLine {
    CliAction Action = CliAction::Run;
    CliOptions Options;
    std::string Error;  // what was wrong, for a usage error
};

// The arguments after the program name, read left to right: the first --help, --version or mistake
// decides.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);

extern const std::string_view UsageText;
extern const std::string_view VersionText;
