// The stages of a statement seen from inside: normalised text, infix tokens and postfix queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "CalcInspector.h"
#include "NumberConversion.h"

namespace {

// Each two-character operator becomes one character, so later stages read one character per
// operator. Blanks go first, which is why "< =" still forms a pair; a tab is kept. Pairs are taken
// from the left, so "x===y" leaves the last "=" over.
TEST(Normalize, LowerCasesDropsBlanksAndRewritesOperatorsInOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"A < = B", "a[b"}, {"a<=b", "a[b"}, {"a=<b", "a[b"},
        {"a<>b", "a~b"}, {"a><b", "a~b"}, {"a!=b", "a~b"},
        {"a<==b", "a<'b"},  // "==" is replaced before "<=" is looked for
        {"a>=b", "a]b"}, {"a=>b", "a]b"}, {"1<<2>>3", "1#2$3"},
        {"x===y", "x'=y"}, {"1 2", "12"}, {"Si N(0)", "sin(0)"}, {"a\tb", "a\tb"},
        {"ÄÖ Ω", "äöω"},
    };
    for (const auto& [statement, normalized] : cases) EXPECT_EQ(CalcInspector::Normalize(statement), normalized);
}

// The operator pairs are rewritten as if each substitution ran over the whole text in turn.
TEST(Normalize, OperatorPairsComeOutAsTheSubstitutionsInTurnWouldMakeThem) {
    // The order of this list matters: in "<==" the "==" comes before "<=", which gives "<'" and
    // not "[=".
    constexpr std::pair<std::string_view, char> substitutions[] = {
        {"<<", '#'}, {">>", '$'}, {"==", '\''}, {"!=", '~'}, {"<>", '~'},
        {"><", '~'}, {"<=", '['}, {"=<", '['}, {">=", ']'}, {"=>", ']'},
    };
    // The pair characters fill seven of the eight places, so that long runs of them, where
    // substitutions compete, are common.
    const std::string_view alphabet = "<>=!<>=x";
    uint64_t state = 99;
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        // The top four bits give 0 to 15, hence texts of 1 to 16 characters.
        const int length = 1 + static_cast<int>((state = state * 6364136223846793005u + 1) >> 60);
        for (int c = 0; c < length; ++c) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            text += alphabet[(state >> 33) % alphabet.size()];
        }
        std::string expected = text;
        for (const auto& [search, replacement] : substitutions) CalcInspector::ReplaceAll(expected, search, replacement);
        EXPECT_EQ(CalcInspector::Normalize(text), expected) << text;
    }
}

struct TokenCase {
    const char* Statement;
    std::vector<std::pair<int32_t, std::string>> Tokens;  // kind and text
};

// A minus is unary only at the start or after an opening parenthesis. After another operator it is
// an ordinary operator, so "2*-3" holds two operators in a row and "--3" one unary and one binary
// minus. The tokenizer does not judge number texts either: "3.14.15" stays a single number.
TEST(Tokenize, ClassifiesCharactersAndJoinsRuns) {
    const TokenCase cases[] = {
        {"", {{KindNone, ""}}},
        {"-5", {{KindUnaryMinus, "-"}, {KindNumber, "-5"}}},  // the postfix stage prefixes the absorbed minus
        {"(-5)", {{KindOpenParen, "("}, {KindUnaryMinus, "-"}, {KindNumber, "-5"}, {KindCloseParen, ")"}}},
        {"x-1", {{KindIdentifier, "x"}, {KindOperator, "-"}, {KindNumber, "1"}}},
        {"2*-3", {{KindNumber, "2"}, {KindOperator, "*"}, {KindOperator, "-"}, {KindNumber, "3"}}},
        {"--3", {{KindUnaryMinus, "-"}, {KindOperator, "-"}, {KindNumber, "3"}}},
        {"2x", {{KindNumber, "2"}, {KindIdentifier, "x"}}},
        {"my_var+_", {{KindIdentifier, "my_var"}, {KindOperator, "+"}, {KindIdentifier, "_"}}},
        {"3.14.15", {{KindNumber, "3.14.15"}}},
        {"((1))", {{KindOpenParen, "("}, {KindOpenParen, "("}, {KindNumber, "1"}, {KindCloseParen, ")"}, {KindCloseParen, ")"}}},
        {"2**3", {{KindNumber, "2"}, {KindOperator, "*"}, {KindOperator, "*"}, {KindNumber, "3"}}},
        {"a<'b", {{KindIdentifier, "a"}, {KindOperator, "<"}, {KindOperator, "'"}, {KindIdentifier, "b"}}},
        {"1#2~3", {{KindNumber, "1"}, {KindOperator, "#"}, {KindNumber, "2"}, {KindOperator, "~"}, {KindNumber, "3"}}},
        {"sin(x)", {{KindFunction, "sin"}, {KindOpenParen, "("}, {KindIdentifier, "x"}, {KindCloseParen, ")"}}},
    };
    for (const TokenCase& c : cases) {
        Calc calc;
        // The tokens are looked at after the whole calculation, so they show what later stages
        // changed in them, such as the minus joined to the number in "-5".
        calc.Calculation(c.Statement);
        const TokenQueue& infix = CalcInspector::Infix(calc);
        // This has to be an ASSERT: with a differing count the loop below would compare tokens
        // that do not belong together.
        ASSERT_EQ(infix.Count, static_cast<int32_t>(c.Tokens.size())) << c.Statement;
        for (size_t i = 0; i < c.Tokens.size(); ++i) {
            EXPECT_EQ(infix.Tokens[i].Kind, c.Tokens[i].first) << c.Statement << " token " << i;
            EXPECT_EQ(CalcInspector::TextOf(calc, infix.Tokens[i]), c.Tokens[i].second) << c.Statement << " token " << i;
        }
    }
}

// Every text of up to five characters drawn from those that decide how a statement is read: what the
// one pass makes of it is what normalising and then tokenizing make, and it reads every text but those
// that are not ASCII, those for which the two passes word a message, and those with three or more
// operator-pair characters in a row. The check a long statement makes before it is read in windows
// tells a message exactly when the tokenizer words one.
TEST(Tokenize, OnePassReadsAsNormalisingAndThenTokenizing) {
    const std::string_view alphabet = "aZ_1.()-+ =<>!:\xC3";
    const auto isPair = [](char c) { return std::string_view("<>=!").find(c) != std::string_view::npos; };
    Calc calc;
    std::vector<Token> read;
    // count is the number of texts of the current length, starting with the one empty text. With
    // 16 characters in the alphabet the last round has 16^5 = 1048576 texts.
    for (size_t length = 0, count = 1; length <= 5; ++length, count *= alphabet.size()) {
        for (size_t n = 0; n < count; ++n) {
            std::string text;
            // The digits of n in base 16 pick the characters, lowest digit first, so each n below
            // count yields a different text.
            for (size_t k = n, i = 0; i < length; ++i, k /= alphabet.size()) text += alphabet[k % alphabet.size()];
            const auto onePass = CalcInspector::ReadInOnePass(calc, text);
            const TokenQueue& infix = CalcInspector::Infix(calc);
            // The tokens must be copied now: infix refers to the queue inside calc, and Tokenize
            // below fills that same queue again.
            read.assign(infix.Tokens.begin(), infix.Tokens.begin() + (onePass ? infix.Count : 0));
            const std::string normalized = CalcInspector::Normalize(text);
            const bool tokenized = CalcInspector::Tokenize(calc, normalized);
            ASSERT_EQ(CalcInspector::TokenizesWithoutMessage(normalized), tokenized) << text;
            if (!onePass) {
                std::string unblanked = text;
                // Normalising drops blanks before it looks for pairs, so "< = >" is a run of three
                // as well and must be counted without its blanks.
                std::erase(unblanked, ' ');
                bool longPairRun = false;  // three or more, which the substitutions rewrite in turn
                for (size_t i = 2; i < unblanked.size(); ++i) {
                    longPairRun |= isPair(unblanked[i - 2]) && isPair(unblanked[i - 1]) && isPair(unblanked[i]);
                }
                // The cast matters where char is signed: there \xC3 is negative and would pass as
                // less than 0x80.
                const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
                // Declining a text is allowed for these three reasons only. A decline for any
                // other text fails here, so the one pass cannot quietly fall back to the slower
                // way.
                ASSERT_TRUE(!ascii || !tokenized || longPairRun) << text;
                continue;
            }
            ASSERT_EQ(onePass->first, normalized) << text;
            ASSERT_EQ(onePass->second, CalcInspector::Balanced(text)) << text;
            ASSERT_TRUE(tokenized) << text;
            ASSERT_EQ(static_cast<size_t>(infix.Count), read.size()) << text;
            for (size_t i = 0; i < read.size(); ++i) {
                const Token& expected = infix.Tokens[i];
                // Equal starts and lengths mean that the one pass places its tokens by their
                // position in the normalised text and not in the text as typed.
                ASSERT_TRUE(read[i].Kind == expected.Kind && read[i].Code == expected.Code &&
                            read[i].TextStart == expected.TextStart && read[i].TextLength == expected.TextLength &&
                            read[i].Value == expected.Value)
                    << text << " token " << i;
            }
        }
    }
}

TEST(ResolveNames, GivesCodesToFunctionsOperatorsAndVariables) {
    Calc calc;
    // Each call takes four tokens and the "+" after it a fifth, so the function names stand at 4,
    // 9, 14, 19 and 24. Codes are only unique within a kind: b and sin both have 4, and the kind
    // tells them apart.
    calc.Calculation("a-b=sin(0)+si(0)+s(0)+e(1)+foo(1)+e");
    const TokenQueue& infix = CalcInspector::Infix(calc);
    const auto code = [&](int i) { return infix.Tokens[static_cast<size_t>(i)].Code; };
    EXPECT_EQ(code(0), 3);   // a: a new variable after pi and e
    EXPECT_EQ(code(1), 10);  // "-"
    EXPECT_EQ(code(2), 4);   // b
    EXPECT_EQ(code(3), 25);  // "="
    EXPECT_EQ(code(4), 4);   // sin
    EXPECT_EQ(code(9), 4);   // si
    EXPECT_EQ(code(14), 3);  // s is sqr
    EXPECT_EQ(code(19), 16); // e( is exp
    EXPECT_EQ(code(24), 0);  // foo is no function
    EXPECT_EQ(infix.Tokens[29].Kind, KindIdentifier);
    EXPECT_EQ(code(29), 2);  // e alone is the variable
}

// A name is looked up by its first occurrence in the list of names. "s" finds sqr, which stands
// before sin. "a" calls nothing because it first occurs inside "tan", and "t" nothing because it
// first occurs at the end of "int".
TEST(ResolveNames, EveryPrefixResolvesToTheFirstNameThatBeginsWithIt) {
    const std::pair<const char*, int32_t> cases[] = {
        {"i", 1}, {"in", 1}, {"int", 1}, {"f", 2}, {"fi", 2}, {"fix", 2}, {"s", 3}, {"sq", 3}, {"sqr", 3},
        {"si", 4}, {"sin", 4}, {"c", 5}, {"co", 5}, {"cos", 5}, {"ta", 6}, {"tan", 6}, {"as", 7}, {"asi", 7},
        {"asin", 7}, {"ac", 8}, {"aco", 8}, {"acos", 8}, {"at", 9}, {"ata", 9}, {"atan", 9}, {"sinh", 10},
        {"cosh", 11}, {"tanh", 12}, {"asinh", 13}, {"acosh", 14}, {"atanh", 15}, {"e", 16}, {"ex", 16},
        {"exp", 16}, {"l", 17}, {"lo", 17}, {"log", 17}, {"ln", 18}, {"ab", 19}, {"abs", 19}, {"sg", 20},
        {"sgn", 20}, {"a", 0}, {"t", 0}, {"n", 0}, {"nt", 0}, {"qr", 0}, {"sqrt", 0}, {"x", 0},
    };
    for (const auto& [name, number] : cases) {
        Calc calc;
        calc.Calculation(std::string(name) + "(1)");
        EXPECT_EQ(CalcInspector::Infix(calc).Tokens[0].Kind, KindFunction) << name;
        EXPECT_EQ(CalcInspector::Infix(calc).Tokens[0].Code, number) << name;
    }
}

// Every name of up to four letters calls the function at whose start its first occurrence in the
// list of names begins, and no function otherwise.
TEST(ResolveNames, ShortNamesFollowTheirFirstOccurrenceInTheListOfNames) {
    const std::string letters = "abcefghilnopqrstx";  // the letters of the names, and one more
    std::vector<std::string> names = {""};
    Calc calc;
    for (size_t length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& name : names) {
            for (const char c : letters) longer.push_back(name + c);
        }
        names = longer;
        for (const std::string& name : names) {
            const size_t found = FunctionNames.find(name);
            int32_t expected = 0;
            // An occurrence counts only at the start of a name, that is, at the start of the list
            // or after a space. The spaces before it give the code: "tan" has five before it, so
            // its code is 6.
            if (found != std::string_view::npos && (found == 0 || FunctionNames[found - 1] == ' ')) {
                expected = 1 + static_cast<int32_t>(std::count(FunctionNames.begin(), FunctionNames.begin() + static_cast<std::ptrdiff_t>(found), ' '));
            }
            calc.Calculation(name + "(1)");
            ASSERT_EQ(CalcInspector::Infix(calc).Tokens[0].Code, expected) << name;
        }
    }
}

TEST(ResolveNames, FunctionStartTable) {
    // Starts count from 1, and entry 0 belongs to no function. Each start is the one before plus
    // the length of that name and one space: tan begins at 21, so asin begins at 21 + 3 + 1 = 25.
    const std::array<int32_t, 21> expected = {0, 1, 5, 9, 13, 17, 21, 25, 30, 35, 40,
                                              45, 50, 55, 61, 67, 73, 77, 81, 84, 88};
    EXPECT_EQ(FunctionStart, expected);
    EXPECT_EQ(FunctionCount, 20);
    EXPECT_EQ(LongestFunctionName, 5u);
}

TEST(ToPostfix, PrecedenceGroupingAndUnaryMinus) {
    // Operators of equal rank group from the left, even "^" and "=": "2^3^2" is (2^3)^2. "*" binds
    // tighter than "\\", and that tighter than "+"; "|" and "&" share a rank. A leading minus
    // binds tighter than "^", so "-2^2" squares -2. In "2*-3" the second operator finds no left
    // operand of its own, and the order "2 * 3 -" shows it.
    const std::pair<const char*, const char*> cases[] = {
        {"a-b-c", "a b - c -"}, {"2^3^2", "2 3 ^ 2 ^"}, {"a=b=3", "a b = 3 ="}, {"x=1+2", "x 1 2 + ="},
        {"7\\2*2", "7 2 2 * \\"}, {"10%3*2", "10 3 2 * %"}, {"1+7\\2", "1 7 2 \\ +"}, {"a|b&c", "a b | c &"},
        {"a<b==c", "a b < c '"}, {"-2^2", "-2 2 ^"}, {"-x^2", "x neg 2 ^"}, {"-5", "-5"},
        {"-(2+3)", "2 3 + neg"}, {"-sin(x)+1", "x sin neg 1 +"}, {"sin(cos(0))", "0 cos sin"},
        {"2(3)", "2 3"}, {"2*-3", "2 * 3 -"}, {"", ""}, {"1<<2>>3", "1 2 # 3 $"},
        {"(-x)", "x neg"}, {"-(-(1))", "1 neg neg"}, {"a+b*c^d", "a b c d ^ * +"}, {"1+2=3", "1 2 + 3 ="},
    };
    for (const auto& [statement, postfix] : cases) {
        Calc calc;
        calc.Calculation(statement);
        EXPECT_EQ(calc.PostfixText(), postfix) << statement;
    }
}

}  // namespace

namespace {

TEST(ToPostfix, AParenthesisFailureLeavesTheLastQueueInPlace) {
    Calc calc;
    calc.Calculation("1+2");
    // The unclosed parenthesis is noticed before the queues are renewed, so the postfix text still
    // describes the statement before.
    calc.Calculation("(1");
    EXPECT_EQ(calc.PostfixText(), "1 2 +");
    calc.Calculation("2!");  // fails later, after the queues were renewed
    EXPECT_EQ(calc.PostfixText(), "");
}

}  // namespace

namespace {

TEST(CompileProgram, FoldsWhatNamesNoVariableAndLeavesNoMessageAndCarriesRightOperands) {
    // Constant parts are computed beforehand, and a right operand that is a number or a variable
    // is carried by its operator: in "x*2+3*4" the product 12 ends up inside the add. Only parts
    // that run without a message are folded. "log(0-2)*3" folds 0-2 to -2 but keeps the logarithm,
    // because its message has to appear on every run.
    const std::pair<const char*, const char*> cases[] = {
        {"2+3*4", "number 14; end"},
        {"-(2+3)", "number -5; end"},
        {"sin(0)+1", "number 1; end"},
        {"0.1*x", "number 0.1; multiply x; end"},
        {"x*2+3*4", "variable x; multiply 2; add 12; end"},
        {"x-y", "variable x; subtract y; end"},
        {"x<y", "variable x; less y; end"},
        {"-sin(x)+1", "variable x; function sin; negate; add 1; end"},
        {"x\\2", "variable x; number 2; integer-divide; end"},  // no instruction of its own
        {"x#1", "variable x; number 1; shift-left; end"},
        // What fails or warns stays for the run.
        {"1/0+5", "number 1; divide 0; add 5; end"},
        {"ln(0/0)", "number 0; divide 0; function ln; end"},
        {"log(0-2)*3", "number -2; function log; multiply 3; end"},
        {"2^5000", "number 2; power 5000; end"},
        {"foo(2)", "number 2; function 0; end"},
        // An assignment ends the program.
        {"x=1+2", "variable x; number 3; assign x"},
        {"1+(x=2)", "number 1; variable x; number 2; assign x"},
        {"a=b=3", "variable a; variable b; assign a"},
        {"5=3", "step by step"}, {"3+", "step by step"}, {"2(3)", "step by step"}, {"", "step by step"},
    };
    for (const auto& [statement, text] : cases) {
        Calc calc;
        calc.Calculation(statement);
        EXPECT_EQ(calc.ProgramText(), text) << statement;
    }
}

TEST(CompileProgram, AFoldedProgramRunsToTheValueOfTheStatement) {
    Calc calc;
    calc.Variable("x", 3);
    // With x = 3 the values trace as follows: x-2^x is 3-8 = -5; both comparisons give 1, so the
    // sum is 1+1*2 = 3; x|0&x reads from the left as (3|0)&3 = 1; and x%2+x\\2 is 1+1 = 2.
    const std::pair<const char*, double> cases[] = {
        {"2+3*4", 14}, {"x*2+3*4", 18}, {"x-2^x", -5}, {"(x<4)+(x>=3)*2", 3}, {"x|0&x", 1},
        {"sqr(x*x+16)", 5}, {"x%2+x\\2", 2},
    };
    for (const auto& [statement, value] : cases) {
        EXPECT_EQ(calc.Calculation(statement), value) << statement;
        // The program is run once more on its own, so that it has to reach the value without help
        // from the step-by-step evaluation.
        EXPECT_EQ(CalcInspector::RunCompiled(calc, CalcInspector::CompiledProgram(calc)), value) << statement;
    }
}

}  // namespace

namespace {

TEST(ToPostfix, EveryNumberTextBecomesTheNearestDouble) {
    Calc calc;
    uint64_t state = 12345;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    const auto next = [&state] { return (state = state * 6364136223846793005u + 1442695040888963407u) >> 33; };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int digits = 1 + static_cast<int>(next() % 19);  // across the 15-digit boundary
        // point runs from -1 to digits. Both ends match no position and leave the text without a
        // point, while 0 gives a text that starts with one, such as ".5".
        const int point = static_cast<int>(next() % static_cast<uint64_t>(digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        double expected = 0;
        // ReadDecimal serves as the reference, so this shows that the evaluator reads number texts
        // just as ReadDecimal does, on both sides of the 15-digit boundary.
        ReadDecimal(text, expected);
        EXPECT_EQ(calc.Calculation(text), expected) << text;
        EXPECT_EQ(calc.Calculation("-" + text), -expected) << text;
    }
}

uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The value of each statement bit for bit, so that the sign of a zero shows.
TEST(ToPostfix, NumberTextsReadAsTheirDoublesTheSignOfZeroIncluded) {
    // With 330 zeros after the point the number is about 1.9e-331, less than half the smallest
    // subnormal of about 4.9e-324, so it rounds to zero and only its sign is left to check.
    const std::string zeros(330, '0');
    const std::pair<std::string, double> cases[] = {
        {"0." + zeros + "19131", 0.0},    // below the smallest subnormal
        {"(-0." + zeros + "19131)", -0.0},
        {"y=(-0." + zeros + "19131):y", -0.0},
        {"-0." + zeros + "19131", -0.0},
        {"-0", -0.0},
        {"(-0.0)", -0.0},
        {"0.0", 0.0},
        {"-0." + std::string(320, '0') + "5", -5e-321},  // a subnormal is no underflow
        {"0." + std::string(300, '0') + "1", 1e-301},
        {"-1" + std::string(308, '0'), -1e308},
    };
    for (const auto& [statement, value] : cases) {
        Calc calc;
        const double result = calc.MCalculation(statement);
        // EXPECT_EQ on the doubles would hold for 0.0 against -0.0, so their bits are compared.
        EXPECT_EQ(BitsOf(result), BitsOf(value)) << statement << " gave " << result;
        EXPECT_EQ(calc.ErrorMessage(), "") << statement;
    }
}

}  // namespace
