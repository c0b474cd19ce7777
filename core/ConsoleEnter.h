#pragma once
// What Enter in the console does, decided from the console's lines alone (never from the caret).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A result line starts with an ideographic space and "-> ".
inline constexpr std::string_view ResultPrefix = "\u3000-> ";

enum class EnterKind {
    LineBreakOnly,  // nothing to evaluate: the key inserts its line break at the caret
    Clear,          // a "CLS" line: run the clear command; no line break follows
    Evaluate,       // evaluate Statement and write its result line
};

struct EnterAction {
    EnterKind Kind = EnterKind::LineBreakOnly;
    size_t Line = 0;            // the chosen line's index
    std::string Statement;      // the chosen line cleaned, for MCalculation
    size_t KeepCharacters = 0;  // document characters kept: everything up to the end of the chosen line
    std::string Below;          // what follows them now: the lines below the chosen one, a line break before each
};

// lineCount lines, read one at a time (UTF-8) from the last line upwards; documentLength counts the text
// as the text box does: UTF-16 units, one per line break. Reads only the chosen line and those below it.
EnterAction DecideEnter(size_t lineCount, size_t documentLength,
                        const std::function<std::string(size_t)>& lineAt);

// What follows the kept characters once the value is known: a line break, the result line and its line
// break (the key's own line break comes after it).
std::string ResultAppendix(std::string_view numberText);
