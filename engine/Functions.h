#pragma once
// Every built-in function's facts in one list, in the order of the function numbers: its name and how it
// is computed, which also says whether a compiled program has an instruction of its own for it.
//   Finite    function::Name(x), a failure wherever that is no finite number; an instruction of its own
//   Positive  the same, after the soft failure of an argument that is not positive; its own instruction
//   Any       function::Name(x), whatever it is; an instruction of its own, which calls no function
//   Formula   a formula of checked steps in ApplyFunction, run by the shared instruction OpFunction
// The function numbers, FunctionNames, the start of each name, the longest name, the instructions and
// their handlers, which instructions call out, and the names the disassembler writes all come from it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#define KORVANE_FUNCTIONS(X)   \
    X(Int, "int", Finite)      \
    X(Fix, "fix", Finite)      \
    X(Sqr, "sqr", Finite)      \
    X(Sin, "sin", Finite)      \
    X(Cos, "cos", Finite)      \
    X(Tan, "tan", Finite)      \
    X(Asin, "asin", Formula)   \
    X(Acos, "acos", Formula)   \
    X(Atan, "atan", Finite)    \
    X(Sinh, "sinh", Formula)   \
    X(Cosh, "cosh", Formula)   \
    X(Tanh, "tanh", Formula)   \
    X(Asinh, "asinh", Formula) \
    X(Acosh, "acosh", Formula) \
    X(Atanh, "atanh", Formula) \
    X(Exp, "exp", Finite)      \
    X(Log, "log", Positive)    \
    X(Ln, "ln", Positive)      \
    X(Abs, "abs", Any)         \
    X(Sgn, "sgn", Any)

// KORVANE_OWN_##form(text) is the text for a function with an instruction of its own, nothing otherwise.
#define KORVANE_OWN_Finite(...) __VA_ARGS__
#define KORVANE_OWN_Positive(...) __VA_ARGS__
#define KORVANE_OWN_Any(...) __VA_ARGS__
#define KORVANE_OWN_Formula(...)

// Function numbers, 1-based; 0 is a name that calls none of them.
enum FunctionCode : int32_t {
    FnNone,
#define KORVANE_CODE(name, text, form) Fn##name,
    KORVANE_FUNCTIONS(KORVANE_CODE)
#undef KORVANE_CODE
};

enum class FunctionForm : uint8_t { Finite, Positive, Any, Formula };

struct FunctionFacts {
    std::string_view Name;
    FunctionForm Form;
};

inline constexpr FunctionFacts Functions[] = {
#define KORVANE_FACTS(name, text, form) {text, FunctionForm::form},
    KORVANE_FUNCTIONS(KORVANE_FACTS)
#undef KORVANE_FACTS
};

inline constexpr int32_t FunctionCount = static_cast<int32_t>(std::size(Functions));

// The function's own name, or the empty text for a number that names none.
constexpr std::string_view FunctionName(int32_t code) {
    return code >= 1 && code <= FunctionCount ? Functions[code - 1].Name : std::string_view();
}

// Whether the instruction of a function of this form calls a function of the library.
constexpr bool FormCallsOut(FunctionForm form) { return form == FunctionForm::Finite || form == FunctionForm::Positive; }

namespace function_list {
inline constexpr size_t NamesSize = [] {
    size_t size = 0;
    for (const FunctionFacts& f : Functions) size += f.Name.size() + 1;
    return size - 1;
}();
inline constexpr auto NamesText = [] {
    std::array<char, NamesSize> text{};
    size_t at = 0;
    for (const FunctionFacts& f : Functions) {
        if (at > 0) text[at++] = ' ';
        for (const char c : f.Name) text[at++] = c;
    }
    return text;
}();
}  // namespace function_list

// The names by number, separated by single blanks. A function may be called by any prefix of its name
// that does not occur earlier in this text.
inline constexpr std::string_view FunctionNames(function_list::NamesText.data(), function_list::NamesSize);

// Entry j, from 1, is the 1-based place where the j-th name begins in FunctionNames; entry 0 is 0.
inline constexpr auto FunctionStart = [] {
    std::array<int32_t, FunctionCount + 1> start{};
    int32_t at = 1;
    for (int32_t j = 1; j <= FunctionCount; ++j) {
        start[static_cast<size_t>(j)] = at;
        at += static_cast<int32_t>(Functions[j - 1].Name.size()) + 1;
    }
    return start;
}();

// The first place where text occurs in FunctionNames, or npos: a loop of comparisons, which every
// compiler can run while compiling (g++ with AddressSanitizer cannot run the library's find on it).
constexpr size_t FirstInFunctionNames(std::string_view text) {
    for (size_t at = 0; at + text.size() <= FunctionNames.size(); ++at) {
        if (FunctionNames.substr(at, text.size()) == text) return at;
    }
    return std::string_view::npos;
}

inline constexpr size_t LongestFunctionName = [] {
    size_t longest = 0;
    for (const FunctionFacts& f : Functions) longest = std::max(longest, f.Name.size());
    return longest;
}();

// The order is the program's: the numbers are what statements and messages know, and a name shortened
// to a prefix calls the first function whose name holds it, so each whole name must first occur at its
// own start.
static_assert(FunctionNames == "int fix sqr sin cos tan asin acos atan sinh cosh tanh asinh acosh atanh exp log ln abs sgn");
static_assert([] {
    for (int32_t j = 1; j <= FunctionCount; ++j) {
        const size_t start = static_cast<size_t>(FunctionStart[static_cast<size_t>(j)]) - 1;
        if (FirstInFunctionNames(FunctionName(j)) != start) return false;
    }
    return true;
}());
