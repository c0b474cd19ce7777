/*
 * Pins down the text of a double: at most 15 significant digits, plain notation for 0 and for
 * sizes from 0.0001 to below 1E+15, exponent form outside that range, fixed words for NaN and the
 * infinities, and the decimal separator of the current locale. The first two tests expect a point,
 * so they rely on the numeric locale being "C", the one a program starts in. The last test changes
 * that process-wide setting and has to put it back before it ends.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "NumberText.h"

namespace {

struct NumberCase {
    double Value;
    const char* Text;
};

TEST(NumberText, FifteenSignificantDigitsAndExponentForm) {
    const NumberCase cases[] = {
        {3, "3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000123456789012345678, "0.000123456789012346"},
        {-2.5, "-2.5"},
        {2.4, "2.4"},
        {0.0, "0"},
        {-0.0, "0"},
        {999999999999999.5, "1E+15"},  // rounding carries into the exponent
        {1.2345678901234567e17, "1.23456789012346E+17"},
        {1.1125369292536007e-308, "1.1125369292536E-308"},
        {-1.5e-7, "-1.5E-07"},
        {1e100, "1E+100"},
        {3.1415926535, "3.1415926535"},
        {1.7976931348623157e308, "1.79769313486232E+308"},
        {5e-324, "4.94065645841247E-324"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.Value), c.Text) << c.Value;
}

TEST(NumberText, EveryDoubleHasAShortWellFormedText) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumberText(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberText(-std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(NumberText(infinity), "Inf");
    EXPECT_EQ(NumberText(-infinity), "-Inf");
    EXPECT_EQ(NumberText(-std::numeric_limits<double>::max()), "-1.79769313486232E+308");
    EXPECT_EQ(NumberText(std::numeric_limits<double>::min()), "2.2250738585072E-308");
    EXPECT_EQ(NumberText(-std::numeric_limits<double>::denorm_min()), "-4.94065645841247E-324");
    // The longest texts there are: every digit significant, a sign, the longest exponent.
    EXPECT_EQ(DecimalText(-1.2345678901234567e-300, 17, 14, "."), "-1.2345678901234568E-300");
    // 99 digits are allowed here, yet only the 17 that identify this double appear.
    EXPECT_EQ(DecimalText(-1.2345678901234567e-4, 99, 14, "."), "-0.00012345678901234567");
    // A limit of 99 keeps this out of exponent form. The double is exactly 123456789012345664; its
    // 17 kept digits are 12345678901234566, and a 0 fills the last place.
    EXPECT_EQ(DecimalText(-1.2345678901234567e17, 17, 99, "."), "-123456789012345660");
}

TEST(NumberText, UsesTheLocaleDecimalSeparator) {
    const char* locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    for (const char* name : locales) {
        // A C library may take the name and still keep the point (musl does).
        if (std::setlocale(LC_NUMERIC, name) && LocaleDecimalSeparator() == ",") {
            EXPECT_EQ(NumberText(-2.5), "-2,5");
            EXPECT_EQ(NumberText(1.5e-7), "1,5E-07");
            // Without this, tests that run later in the same process would get commas.
            std::setlocale(LC_NUMERIC, "C");
            return;
        }
    }
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "no locale with a comma separator is installed";
}

}  // namespace
