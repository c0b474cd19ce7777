#include "StatementGenerator.h"

#include <string_view>
#include <vector>

#include "Calc.h"

namespace {

constexpr int MaxDepth = 6;
constexpr size_t MaxLength = 300;  // past this, every expression is a single operand

// Unset names, the two constants, a name that is a function's when followed by "(", and the one
// character a name may have that is no letter.
constexpr std::string_view Names[] = {"x", "y", "a", "b", "z", "pi", "e", "sin", "ln", "_"};

constexpr std::string_view Numbers[] = {
    "0", "1", "2", "3", "10", "0.5", ".5", "5.", "12.5", "0.0001", "0.00001", "00", "1023", "1024",
    "308", "400", "2147483647", "2147483648", "999999999999999.5", "123456789012345678901234567890",
    "0.000000000000000000000000000001", ".", "1.2.3",
};

// Every operator as the user may type it, the two-character forms included.
constexpr std::string_view Operators[] = {
    "^", "*", "/", "\\", "%", "+", "-", "<<", "#", ">>", "$", "==", "'", "!=",
    "<>", "><", "~", "<=", "=<", "[", ">=", "=>", "]", "<", ">", "|", "&", "=",
};

// Operands whose value is not finite or that fail: each is one operand wherever it stands.
constexpr std::string_view Troubles[] = {
    "0/0", "1/0", "10^400", "(-(10^400))", "(10^400-10^400)", "(0*10^400)", "(1/0-1/0)", "(x/y)", "(a/b)",
    "(-1^.5)", "(2^5000)", "(0-10^308-10^308)", "(10^308*10)", "(0^(-1))", "(1<<1024)", "(7\\0.4)",
    "log()", "ln()", "(-(1/0))", "abs(0/0)",
};

// Names that are no function: unknown words and words whose first occurrence starts no function's name.
constexpr std::string_view NoFunctions[] = {"foo", "sqrt", "x", "pi", "a", "t", "nt", "qr"};

// Each function's names: the prefixes of its name that occur first at its start.
std::vector<std::vector<std::string_view>> CallNames() {
    std::vector<std::vector<std::string_view>> calls;
    for (size_t start = 0; start < FunctionNames.size();) {
        size_t end = FunctionNames.find(' ', start);
        if (end == std::string_view::npos) end = FunctionNames.size();
        calls.emplace_back();
        for (size_t length = 1; length <= end - start; ++length) {
            const std::string_view prefix = FunctionNames.substr(start, length);
            if (FunctionNames.find(prefix) == start) calls.back().push_back(prefix);
        }
        start = end + 1;
    }
    return calls;
}

void AppendCallee(ByteReader& bytes, std::string& out) {
    static const std::vector<std::vector<std::string_view>> calls = CallNames();
    const size_t pick = bytes.Pick(calls.size() + 4);
    if (pick >= calls.size() + 3) {
        out += bytes.PickOf(NoFunctions);
        return;
    }
    // log and ln, whose messages show their argument, come up more often than the others.
    const std::vector<std::string_view>& names = pick < calls.size() ? calls[pick] : calls[FnLog - 1 + pick % 2];
    out += names[bytes.Pick(names.size())];
}

void AppendExpression(ByteReader& bytes, std::string& out, int depth) {
    const bool leafOnly = depth >= MaxDepth || out.size() > MaxLength;
    switch (bytes.Pick(leafOnly ? 3 : 11)) {
    case 0: out += GenerateNumber(bytes); break;
    case 1: out += bytes.PickOf(Names); break;
    case 2: out += bytes.PickOf(Troubles); break;
    case 3:
    case 4:
        AppendCallee(bytes, out);
        out += '(';
        if (bytes.Pick(6) != 0) AppendExpression(bytes, out, depth + 1);  // else empty: it takes the value below
        out += ')';
        break;
    case 5:
    case 6:
    case 7:
        AppendExpression(bytes, out, depth + 1);
        out += bytes.PickOf(Operators);
        AppendExpression(bytes, out, depth + 1);
        break;
    case 8:
        out += '(';
        AppendExpression(bytes, out, depth + 1);
        out += ')';
        break;
    case 9:  // a unary minus exists only after "(" or at the start
        out += "(-";
        AppendExpression(bytes, out, depth + 1);
        out += ')';
        break;
    case 10:  // two operands side by side, as in log()0 or 2(3)
        AppendExpression(bytes, out, depth + 1);
        AppendExpression(bytes, out, depth + 1);
        break;
    }
}

// Characters that the engine rejects or that normalisation removes or rewrites.
constexpr std::string_view OddTexts[] = {" ", "  ", "\t", "!", ",", "?", "(", ")", "=", ":", "X", "PI", "\xE3\x80\x80",
                                         "\xEF\xBC\xA1", "\xC3\xA9", "\xFF"};

// Now and then one of them is put into the statement that begins at start.
void Disturb(ByteReader& bytes, std::string& out, size_t start) {
    const size_t kind = bytes.Pick(12);
    if (kind >= 2) return;
    const size_t at = start + bytes.Byte() % (out.size() - start + 1);
    if (kind == 0) out.insert(at, " ");  // spaces vanish before anything else
    else out.insert(at, bytes.PickOf(OddTexts));
}

// An expression, now and then assigned to one name or two, or begun with a unary minus.
void AppendStatement(ByteReader& bytes, std::string& out) {
    const size_t start = out.size();
    switch (bytes.Pick(8)) {
    case 0:
        out += bytes.PickOf(Names);
        out += '=';
        break;
    case 1:
        out += '-';
        break;
    case 2:
        out += bytes.PickOf(Names);
        out += '=';
        out += bytes.PickOf(Names);
        out += '=';
        break;
    default: break;
    }
    AppendExpression(bytes, out, 0);
    Disturb(bytes, out, start);
}

constexpr size_t PieceCounts[] = {1, 1, 1, 2, 2, 3};

}  // namespace

std::string GenerateNumber(ByteReader& bytes) {
    if (bytes.Pick(4) != 0) return std::string(bytes.PickOf(Numbers));
    std::string number;
    const size_t digits = 1 + bytes.Pick(20);
    const size_t point = bytes.Pick(24);
    for (size_t i = 0; i < digits; ++i) {
        if (i == point) number += '.';
        number += static_cast<char>('0' + bytes.Pick(10));
    }
    return number;
}

std::string GenerateLine(ByteReader& bytes) {
    std::string line;
    const size_t pieces = bytes.PickOf(PieceCounts);
    for (size_t i = 0; i < pieces; ++i) {
        if (i > 0) line += ':';
        if (i == 0 || bytes.Pick(8) != 0) AppendStatement(bytes, line);  // else an empty statement
    }
    return line;
}
