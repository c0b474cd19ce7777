/*
 * Chooses what Enter acts on by going upwards from the last line, and builds the text that follows
 * the value. Empty lines are passed over until a CLS line or a statement decides.
 */
#include "ConsoleEnter.h"

#include <vector>

#include "LineCleaning.h"
#include "Utf8.h"

namespace {

EnterAction Evaluate(size_t line, std::string_view text, size_t keepCharacters, std::string below = {}) {
    return {EnterKind::Evaluate, line, CleanLine(text), keepCharacters, std::move(below)};
}

}  // namespace

EnterAction DecideEnter(size_t lineCount, size_t documentLength,
                        const std::function<std::string(size_t)>& lineAt) {
    if (lineCount == 0) return {};
    const std::string last = lineAt(lineCount - 1);
    // A last line that starts with the result prefix is still evaluated here; the loop below would
    // skip it.
    if (!last.empty() && !IsClsLine(last)) return Evaluate(lineCount - 1, last, documentLength);

    // The lines below the one looked at, from the last upwards, and their characters with the line break
    // before each.
    std::vector<std::string> below;
    size_t dropped = 0;
    for (size_t i = lineCount; i-- > 0;) {
        std::string line = i == lineCount - 1 ? last : lineAt(i);
        if (IsClsLine(line)) return {EnterKind::Clear, 0, {}, 0, {}};
        if (!line.empty() && !line.starts_with(ResultPrefix)) {
            std::string text;
            for (auto lower = below.rbegin(); lower != below.rend(); ++lower) (text += '\n') += *lower;
            return Evaluate(i, line, documentLength - dropped, std::move(text));
        }
        // The 1 is the line break before the line. For "1+2" and an empty line, documentLength is
        // 4, and dropping 1 keeps 3.
        dropped += Utf16Length(line) + 1;
        below.push_back(std::move(line));
    }
    return {};
}

std::string ResultAppendix(std::string_view numberText) {
    std::string appendix = "\n";
    appendix += ResultPrefix;
    appendix += numberText;
    appendix += '\n';
    return appendix;
}
