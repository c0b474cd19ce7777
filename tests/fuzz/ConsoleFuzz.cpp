// Arbitrary console texts through the console's Enter logic: it chooses the right line, reads nothing
// above it, and keeps exactly the text up to the end of that line; the engine then runs that line as
// Enter runs it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ConsoleEnter.h"
#include "EngineChecks.h"
#include "FuzzCheck.h"
#include "LineCleaning.h"
#include "Utf8.h"

namespace {

bool IsStatementLine(std::string_view line) { return !line.empty() && !line.starts_with(ResultPrefix); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The text box keeps lines as blocks; the input's LF bytes separate them.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') lines.emplace_back();
        else lines.back() += static_cast<char>(data[i]);
    }
    size_t length = lines.size() - 1;
    for (const std::string& line : lines) length += Utf16Length(line);

    std::vector<bool> read(lines.size(), false);
    const EnterAction action = DecideEnter(lines.size(), length, [&](size_t i) {
        FUZZ_CHECK(i < lines.size());
        read[i] = true;
        return lines[i];
    });

    const std::string& last = lines.back();
    switch (action.Kind) {
    case EnterKind::Evaluate: {
        FUZZ_CHECK(action.Line < lines.size());
        const std::string& chosen = lines[action.Line];
        FUZZ_CHECK(action.Statement == CleanLine(chosen));
        FUZZ_CHECK(!IsCleanLine(chosen) || action.Statement == chosen);
        if (action.Line == lines.size() - 1) {
            FUZZ_CHECK(!last.empty() && !IsClsLine(last));
        } else {
            FUZZ_CHECK(IsStatementLine(chosen) && !IsClsLine(chosen));
            for (size_t i = action.Line + 1; i < lines.size(); ++i) FUZZ_CHECK(!IsStatementLine(lines[i]) && !IsClsLine(lines[i]));
        }
        for (size_t i = 0; i < action.Line; ++i) FUZZ_CHECK(!read[i]);  // nothing above the chosen line is read
        size_t keep = action.Line;  // the kept lines and the line breaks between them
        for (size_t i = 0; i <= action.Line; ++i) keep += Utf16Length(lines[i]);
        FUZZ_CHECK(action.KeepCharacters == keep);
        static CheckedSession session;
        session.Restart();
        session.RunLine(action.Statement);
        break;
    }
    case EnterKind::Clear: {
        bool found = false;
        for (size_t i = lines.size(); i-- > 0 && !found;) {
            if (IsClsLine(lines[i])) found = true;
            else FUZZ_CHECK(!IsStatementLine(lines[i]));
        }
        FUZZ_CHECK(found && (last.empty() || IsClsLine(last)));
        break;
    }
    case EnterKind::LineBreakOnly:
        for (const std::string& line : lines) FUZZ_CHECK(!IsStatementLine(line) && !IsClsLine(line));
        break;
    }
    return 0;
}
