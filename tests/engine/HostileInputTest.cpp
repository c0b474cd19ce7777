// Very large and odd input completes, without deep recursion, and leaves the engine usable.
#include <gtest/gtest.h>

#include <string>

#include "Calc.h"
#include "NumberText.h"

namespace {

std::string Repeat(std::string_view piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Neither the length of a statement nor that of a name has a small fixed limit. The sum is 1 plus
// 499,999 ones, and the second use of the long name must find the variable the first one made.
TEST(HostileInput, AStatementOfAMillionCharacters) {
    Calc calc;
    const std::string sum = "1" + Repeat("+1", 499'999);  // 999,999 characters
    EXPECT_EQ(calc.MCalculation(sum), 500'000.0);
    EXPECT_EQ(calc.ErrorMessage(), "");
    EXPECT_EQ(calc.MCalculation(Repeat("x", 1'000'000) + "=2"), 0.0);
    EXPECT_EQ(calc.MCalculation(Repeat("x", 1'000'000)), 2.0);
    EXPECT_EQ(calc.MCalculation("2+3*4"), 14.0);
}

// Nesting this deep would exhaust the call stack if each level were a recursive call. The 100,000
// minus signs are an even number and cancel out, leaving 1. With one closing parenthesis short the
// statement is refused.
TEST(HostileInput, DeepNestingAndManyPieces) {
    Calc calc;
    EXPECT_EQ(calc.MCalculation(Repeat("(", 100'000) + "7" + Repeat(")", 100'000)), 7.0);
    EXPECT_EQ(calc.MCalculation(Repeat("-(", 100'000) + "1" + Repeat(")", 100'000)), 1.0);
    EXPECT_EQ(calc.MCalculation(Repeat("sin(", 100'000) + "0" + Repeat(")", 100'000)), 0.0);
    EXPECT_EQ(calc.MCalculation(Repeat("(", 100'000) + "7" + Repeat(")", 99'999)), 0.0);
    EXPECT_EQ(calc.ErrorMessage(), "括弧の付け方が正しくありません");
    // a starts at 0 and each piece adds 1, so every piece must have run exactly once.
    EXPECT_EQ(calc.MCalculation(Repeat("a=a+1:", 100'000) + "a"), 100'000.0);
    EXPECT_EQ(calc.MCalculation(Repeat(":", 100'000)), 0.0);
    EXPECT_EQ(calc.ErrorMessage(), "正しくキューの解釈ができませんでした");
}

TEST(HostileInput, AHundredThousandVariables) {
    Calc calc;
    std::string statement;
    for (int i = 0; i < 100'000; ++i) {
        std::string name = "v";
        // The letters are the base-26 digits of i, lowest first: 0 gives "v", 1 gives "vb" and 27
        // gives "vbb". The last letter is never "a", so no two names are equal.
        for (int n = i; n > 0; n /= 26) name += static_cast<char>('a' + n % 26);
        statement += name + "=1:";
    }
    calc.MCalculation(statement);
    const std::string listing = calc.getHensuu();
    // One "@" closes each entry, and pi and e add two to the 100,000.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '@'), 100'002);
    EXPECT_EQ(calc.GetVariableID("V"), 3);
    EXPECT_EQ(calc.MCalculation("vb+vc"), 2.0);
    calc.Class_Initialize();
    EXPECT_EQ(calc.getHensuu(), "pi = 3.1415926535@e = 2.718281828@");
}

TEST(HostileInput, BinaryGarbageIsRejectedWithAWholeCharacter) {
    Calc calc;
    std::string garbage;
    for (int byte = 0; byte < 256; ++byte) garbage += static_cast<char>(byte);
    EXPECT_EQ(calc.MCalculation(garbage + garbage), 0.0);
    EXPECT_EQ(calc.ErrorMessage(), "解析不能な文字「 ; 」が含まれています。");  // the piece after the last ":"
    EXPECT_EQ(calc.MCalculation(std::string("\xFF\xFE", 2)), 0.0);
    EXPECT_EQ(calc.ErrorMessage(), "解析不能な文字「 \xEF\xBF\xBD 」が含まれています。");
    // The explicit length keeps the zero byte in the statement; built from the bare literal, the
    // string would end after "1+".
    EXPECT_EQ(calc.MCalculation(std::string("1+\0", 3)), 0.0);
    // sizeof counts the embedded zero byte and the terminator, and the minus 1 drops only the
    // terminator.
    EXPECT_EQ(calc.ErrorMessage(), std::string("解析不能な文字「 \0 」が含まれています。", sizeof("解析不能な文字「 \0 」が含まれています。") - 1));
    EXPECT_EQ(calc.MCalculation("1+1"), 2.0);
}

}  // namespace
