// The portable number conversions against the standard library's: on random bit patterns, on the
// texts both write, and on every kind of number text the statement grammar makes.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ByteReader.h"
#include "NumberConversion.h"
#include "NumberConversionCheck.h"
#include "StatementGenerator.h"

namespace {

#ifndef KORVANE_LIBRARY_CONVERSIONS
// Skipping has to happen in the test body itself, so this is a macro. Without it the tests would
// pass having compared nothing, as both checks are then constantly true.
#define SKIP_WITHOUT_LIBRARY() GTEST_SKIP() << "this standard library has no floating-point conversions to compare with"
#else
#define SKIP_WITHOUT_LIBRARY() (void)0
#endif

double FromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The texts a double is written as, with the exponent forms that settings files hold.
std::vector<std::string> TextsOf(double value) {
    std::vector<std::string> texts;
    char buffer[NumberCharsRoom];
    // The call fills the buffer and returns the end of the text, so the string is built from that
    // range before the buffer is used again.
    texts.emplace_back(buffer, ShortestChars(buffer, value));
    if (!std::isfinite(value)) return texts;
    // One digit stands before the point, so these give 1, 6, 15 and 17 significant digits; 17 are
    // enough to identify any double.
    for (const int fractionDigits : {0, 5, 14, 16}) {
        texts.emplace_back(buffer, ScientificChars(buffer, value, fractionDigits));
    }
    return texts;
}

TEST(NumberConversion, BothFormsWriteAndReadEveryBitPatternAlike) {
    SKIP_WITHOUT_LIBRARY();
    // A fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(21);
    std::vector<double> values = {0.0, -0.0, 1.0, 0.1, 1e22, 1e23, 5e-324, -5e-324, DBL_MIN, DBL_MAX, -DBL_MAX,
                                  std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(), 9007199254740993.0, 123456789012345683968.0};
    // From 2^-1074, the smallest subnormal, to 2^1023, the largest power a double holds.
    for (int exponent = -1074; exponent <= 1023; ++exponent) {  // every power of two, where spacing halves
        values.push_back(std::ldexp(1.0, exponent));
    }
    for (int i = 0; i < 100000; ++i) values.push_back(FromBits(random()));
    // The shift of 0 to 63 bits yields whole numbers of widely varying size, which raw bit
    // patterns seldom give.
    for (int i = 0; i < 20000; ++i) values.push_back(static_cast<double>(random() >> (random() % 64)));
    for (const double value : values) {
        ASSERT_TRUE(ConversionsAgree(value)) << value;
        for (const std::string& text : TextsOf(value)) ASSERT_TRUE(ReadingsAgree(text)) << text;
    }
    // snprintf and strtod follow the locale; the portable forms must not.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        // A null result means the locale is not installed; the first one that is gets used, and
        // with none this part compares nothing.
        if (!std::setlocale(LC_NUMERIC, name)) continue;
        for (size_t i = 0; i < values.size(); i += 7) {
            // EXPECT rather than ASSERT, since an early return would leave the process-wide locale
            // changed for later tests.
            EXPECT_TRUE(ConversionsAgree(values[i])) << values[i];
            for (const std::string& text : TextsOf(values[i])) EXPECT_TRUE(ReadingsAgree(text)) << text;
        }
        std::setlocale(LC_NUMERIC, "C");
        break;
    }
}

TEST(NumberConversion, BothFormsReadEveryNumberTextOfTheStatementGrammarAlike) {
    SKIP_WITHOUT_LIBRARY();
    std::mt19937_64 random(9);
    for (int i = 0; i < 200000; ++i) {
        uint8_t bytes[24];
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        ByteReader reader(bytes, sizeof bytes);
        const std::string number = GenerateNumber(reader);
        ASSERT_TRUE(ReadingsAgree(number)) << number;
        ASSERT_TRUE(ReadingsAgree("-" + number)) << number;
    }
}

TEST(NumberConversion, BothFormsReadTheEdgesOfTheRangeAndOfTheFormAlike) {
    SKIP_WITHOUT_LIBRARY();
    const std::string zeros(330, '0');
    // Several texts sit beside a rounding boundary: 2.4703282292062327e-324 is just under half the
    // smallest subnormal and 2.4703282292062328e-324 just over it, so they round to zero and to
    // 5e-324. Likewise 1.7976931348623158e308 still rounds to DBL_MAX, while the text ending in 59
    // overflows.
    const char* const texts[] = {
        "", "-", ".", "-.", "5.", ".5", "-.5", "1.2.3", "1e", "1e+", "1e-", "e5", "1e5", "1E5", "1e+5", "-1e-5",
        "+1", " 1", "1 ", "inf", "nan", "0x10", "1e400", "1e-400", "-1e-400", "2e-324", "3e-324", "1e309",
        "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "2.4703282292062327e-324",
        "2.4703282292062328e-324", "1e99999999999999999999", "1e-99999999999999999999", "0e99999", "-0", "-0.0",
        "00000.00000", "1e0000000000000000000000001",
    };
    for (const char* text : texts) EXPECT_TRUE(ReadingsAgree(text)) << text;
    // Long digit runs and exponents that offset each other: a million nines with e-999990 is about
    // 1e10, and 400 zeros after the point, then 1e400, make 0.1, so neither part alone tells
    // whether the value is in range.
    for (const std::string& text : {"0." + zeros + "19131", "-0." + zeros + "19131", "1" + zeros, "1" + zeros + zeros,
                                    "0." + zeros + zeros + "1", std::string(1000000, '9') + "e-999990",
                                    "0." + std::string(400, '0') + "1e400"}) {
        EXPECT_TRUE(ReadingsAgree(text)) << text;
    }
}

}  // namespace
