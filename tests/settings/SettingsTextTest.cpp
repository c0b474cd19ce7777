// Text forms, number reading and the conversions made at the moment of use.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <tuple>

#include "LocaleNumber.h"
#include "Settings.h"

namespace {

// A value and the text expected for it. The value may be an integer, a float, a text or unset.
struct TextFormCase {
    SettingValue value;
    const char* text;
};

TEST(TextForm, WholeNumbersFloatsTextsAndUnset) {
    // Floats get at most seven significant digits: 12345678 is rounded to 1.234568E+07. The
    // exponent form starts at 1E+07 and again below 0.0001, so 9999999 and 0.0001 stay plain.
    // Minus zero loses its sign, and texts come back untouched, blanks and leading zeros included.
    const TextFormCase cases[] = {
        {int64_t{16777215}, "16777215"},
        {int64_t{0}, "0"},
        {int64_t{-5}, "-5"},
        {1500.0f, "1500"},
        {1734.5f, "1734.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000015f, "1.5E-05"},
        {-2.5f, "-2.5"},
        {-0.0f, "0"},
        {9999999.0f, "9999999"},
        {std::string("012"), "012"},
        {std::string(" 12 "), " 12 "},
        {std::string(), ""},
        {SettingValue(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TextForm(c.value), c.text) << "expected " << c.text;
}

TEST(TextForm, FloatsUseTheGivenDecimalSeparator) {
    // The separator replaces only the decimal point, also in front of an exponent; a whole number
    // such as 4995 shows none.
    EXPECT_EQ(FloatText(1734.5f, ","), "1734,5");
    EXPECT_EQ(FloatText(0.000015f, ","), "1,5E-05");
    EXPECT_EQ(FloatText(4995.0f, ","), "4995");
}

// A text and the number it must read as, with nullopt for a text that has to be refused.
struct ParseCase {
    const char* text;
    std::optional<double> number;
};

TEST(ParseLocaleNumber, ReadsPlainNumbersAndNothingElse) {
    // Blanks around a number are accepted, blanks inside are not, and the whole text must be used
    // up, so "12a" and "1e" fail. Special forms such as "inf", "nan" and "0x10" are refused, and
    // so is "1e999", which is beyond the range of a double.
    const ParseCase cases[] = {
        {"12", 12},         {"012", 12},       {" 12\t", 12},   {"+3", 3},           {"-2.5", -2.5},
        {"10.5", 10.5},     {".5", 0.5},       {"5.", 5},       {"1e3", 1000},       {"1E+03", 1000},
        {"2.5E-1", 0.25},   {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt},
        {"12a", std::nullopt}, {"1 2", std::nullopt}, {"1,5", std::nullopt}, {"1.2.3", std::nullopt},
        {"--1", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1e", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1e999", std::nullopt},
        {"\xEF\xBC\x91\xEF\xBC\x92", std::nullopt},  // full-width "12"
    };
    // Comparing optionals keeps a refused text apart from one that reads as 0.
    for (const auto& c : cases) EXPECT_EQ(ParseLocaleNumber(c.text, "."), c.number) << "text \"" << c.text << "\"";
}

TEST(ParseLocaleNumber, ReadsTheLocaleSeparatorAndStillThePoint) {
    // A file written under a point locale must still be readable under a comma locale, so both
    // separators are accepted. Only one may occur in a number, which is why "1,5.2" is refused.
    EXPECT_EQ(ParseLocaleNumber("1,5", ","), 1.5);
    EXPECT_EQ(ParseLocaleNumber("1.5", ","), 1.5);
    EXPECT_EQ(ParseLocaleNumber("1,5.2", ","), std::nullopt);
}

TEST(ParseLocaleNumber, UsesThePointBeforeTheProgramAdoptsALocale) {
    // A C++ program starts in the "C" locale, whose separator is the point, until it calls
    // setlocale. This holds here only while the other tests put that locale back.
    EXPECT_EQ(LocaleDecimalSeparator(), ".");
    EXPECT_EQ(ParseLocaleNumber("10.5"), 10.5);
}

TEST(ParseLocaleNumber, FollowsTheProgramsLocale) {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
        // setlocale returns null for a locale that is not installed, so the names are tried in
        // turn and the first that works is used. No separator is passed below: the functions have
        // to look it up themselves.
        if (std::setlocale(LC_NUMERIC, name)) {
            EXPECT_EQ(TextForm(1734.5f), "1734,5");
            EXPECT_EQ(AsNumber(std::string("10,5")), 10.5);
            EXPECT_EQ(AsTwips(std::string("4995,5")), 4995.5f);
            // The locale belongs to the whole process; left in place, the comma would break the
            // tests that expect a point.
            std::setlocale(LC_NUMERIC, "C");
            return;
        }
    }
    GTEST_SKIP() << "no locale with a comma separator is installed";
}

// A value and the colour number expected from it.
struct ColourCase {
    SettingValue value;
    int32_t colour;
};

TEST(AsColour, ConvertsTextsAndRoundsHalvesToEven) {
    // Halves go to the even neighbour: 254.5 gives 254, 255.5 gives 256 and 2.5 gives 2. Unset,
    // empty and unreadable values count as 0, and so do numbers too large for int32_t, such as 2
    // to the power of 40. Negative numbers within range are kept.
    const ColourCase cases[] = {
        {int64_t{16777215}, 16777215},
        {std::string("255"), 255},
        {std::string("254.5"), 254},
        {std::string("255.5"), 256},
        {std::string("1.4"), 1},
        {std::string("-1"), -1},
        {2.5f, 2},
        {SettingValue(), 0},
        {std::string(), 0},
        {std::string("red"), 0},
        {std::string("99999999999"), 0},
        {int64_t{1} << 40, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(AsColour(c.value), c.colour) << "for \"" << TextForm(c.value) << "\"";
}

// A value and the length in twips expected from it.
struct TwipsCase {
    SettingValue value;
    float twips;
};

TEST(AsTwips, ConvertsTextsAndCountsUnsetAsZero) {
    // "1e39" is a valid double but exceeds the largest float, about 3.4e38, so it counts as 0 and
    // does not become infinity.
    const TwipsCase cases[] = {
        {std::string("1200"), 1200.0f}, {std::string("4995.5"), 4995.5f}, {1734.5f, 1734.5f},
        {int64_t{5000}, 5000.0f},       {std::string("-300"), -300.0f},    {SettingValue(), 0.0f},
        {std::string("wide"), 0.0f},    {std::string("1e39"), 0.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(AsTwips(c.value), c.twips) << "for \"" << TextForm(c.value) << "\"";
}

TEST(AsNumber, KeepsFractionsForFontSizes) {
    // Unlike AsColour and AsTwips, AsNumber neither rounds nor turns unset into 0. Its nullopt
    // lets a caller tell an unusable value from a real zero.
    EXPECT_EQ(AsNumber(std::string("10.5")), 10.5);
    EXPECT_EQ(AsNumber(std::string("012")), 12.0);
    EXPECT_EQ(AsNumber(int64_t{11}), 11.0);
    EXPECT_EQ(AsNumber(SettingValue()), std::nullopt);
    EXPECT_EQ(AsNumber(std::string("big")), std::nullopt);
}

TEST(DefaultSettings, TenFieldsSetAndThePositionUnset) {
    const Settings defaults = DefaultSettings();
    // The int64_t matters: SettingValue equality includes the held alternative, so a default
    // stored as the text "16777215" would not match.
    EXPECT_EQ(defaults.WindowColor1, SettingValue(int64_t{16777215}));
    EXPECT_EQ(defaults.FontColor1, SettingValue(int64_t{0}));
    EXPECT_EQ(defaults.FontSize1, SettingValue(int64_t{11}));
    EXPECT_EQ(defaults.WindowColor2, SettingValue(int64_t{16777215}));
    EXPECT_EQ(defaults.FontColor2, SettingValue(int64_t{0}));
    EXPECT_EQ(defaults.FontSize2, SettingValue(int64_t{11}));
    EXPECT_EQ(defaults.ListViewFlag, SettingValue(int64_t{0}));
    EXPECT_EQ(defaults.ListHeight, SettingValue(int64_t{2000}));
    EXPECT_EQ(defaults.WindowX, SettingValue());
    EXPECT_EQ(defaults.WindowY, SettingValue());
    EXPECT_EQ(defaults.WindowWidth, SettingValue(int64_t{5000}));
    EXPECT_EQ(defaults.WindowHeight, SettingValue(int64_t{5000}));
}

// One field to set, the value put there, and the value it must hold after RepairForStartup.
struct RepairCase {
    SettingValue Settings::*field;
    SettingValue stored;
    SettingValue afterRepair;
};

TEST(RepairForStartup, ReplacesWhatTheWindowCannotApplyByTheDefault) {
    const SettingValue unset;
    const auto text = [](const char* t) { return SettingValue(std::string(t)); };
    const auto whole = [](int64_t n) { return SettingValue(n); };
    // A value that can be used keeps its exact form, so "10.5", "012" and the float 1000 are not
    // rewritten. Font sizes 0 and 101 are refused, as is a list height of 999. An unset FontColor1
    // may stay, since it reads as 0 on the default white, whereas an unset WindowColor2 would also
    // read as 0, the same as its text. A bad position becomes unset, not a number.
    const RepairCase cases[] = {
        {&Settings::WindowColor1, text("blue"), whole(16777215)},
        {&Settings::FontColor2, text("99999999999"), whole(0)},
        {&Settings::FontColor1, unset, unset},
        {&Settings::WindowColor2, unset, whole(16777215)},  // black on black otherwise
        {&Settings::FontColor1, text("255"), text("255")},
        {&Settings::FontSize1, unset, whole(11)},
        {&Settings::FontSize1, text("big"), whole(11)},
        {&Settings::FontSize2, text("0"), whole(11)},
        {&Settings::FontSize2, text("101"), whole(11)},
        {&Settings::FontSize1, text("10.5"), text("10.5")},
        {&Settings::FontSize1, text("012"), text("012")},
        {&Settings::WindowX, text("left"), unset},
        {&Settings::WindowY, unset, unset},
        {&Settings::WindowX, text("-1200"), text("-1200")},
        {&Settings::WindowWidth, text("0"), whole(5000)},
        {&Settings::WindowHeight, text("-10"), whole(5000)},
        {&Settings::WindowHeight, unset, whole(5000)},
        {&Settings::WindowWidth, text("tall"), whole(5000)},
        {&Settings::WindowWidth, text("4995"), text("4995")},
        {&Settings::ListHeight, text("999"), whole(2000)},
        {&Settings::ListHeight, text("low"), whole(2000)},
        {&Settings::ListHeight, unset, whole(2000)},
        {&Settings::ListHeight, 1000.0f, 1000.0f},
        {&Settings::ListViewFlag, text("yes"), text("yes")},
    };
    for (const auto& c : cases) {
        // Each case starts from fresh defaults and changes one field, so the comparison of the
        // whole Settings also shows that no other field was touched.
        Settings settings = DefaultSettings();
        settings.*c.field = c.stored;
        RepairForStartup(settings);
        Settings expected = DefaultSettings();
        expected.*c.field = c.afterRepair;
        EXPECT_TRUE(settings == expected) << "stored \"" << TextForm(c.stored) << "\" became \""
                                          << TextForm(settings.*c.field) << "\"";
    }
}

TEST(RepairForStartup, GivesATextAreaWhoseTextColourIsItsBackgroundTheDefaultColours) {
    const SettingValue unset;
    const auto text = [](const char* t) { return SettingValue(std::string(t)); };
    const SettingValue white = int64_t{16777215}, black = int64_t{0};
    struct PairCase {
        const char* name;
        SettingValue background, foreground, backgroundAfter, foregroundAfter;
    };
    // Colours are compared by their lower 24 bits, after rounding. 16777216 is 0x1000000 and so
    // equals 0, -1 has all 24 bits set and equals 16777215, and "0.4" rounds to 0, as an unset
    // value does. When a pair matches, both of its colours are replaced; a difference of one is
    // enough to keep them.
    const PairCase cases[] = {
        {"a file without the colour keys", unset, unset, white, black},
        {"black on black", text("0"), text("0"), white, black},
        {"red on red", text("255"), text("255"), white, black},
        {"equal on the screen, bits above the blue byte aside", text("0"), text("16777216"), white, black},
        {"-1 shows as white", text("-1"), text("16777215"), white, black},
        {"unset text on an unset background read as a number", unset, text("0.4"), white, black},
        {"red text on black stays", text("0"), text("255"), text("0"), text("255")},
        {"white text on an unset background stays", unset, text("16777215"), unset, text("16777215")},
        {"one apart is still a choice", text("0"), text("1"), text("0"), text("1")},
    };
    for (const auto& c : cases) {
        // Each case runs once for either text area, with the pointers to its background, its text
        // colour and the other area's background.
        for (const auto& [background, foreground, other] :
             {std::tuple{&Settings::WindowColor1, &Settings::FontColor1, &Settings::WindowColor2},
              std::tuple{&Settings::WindowColor2, &Settings::FontColor2, &Settings::WindowColor1}}) {
            Settings settings = DefaultSettings();
            settings.*background = c.background;
            settings.*foreground = c.foreground;
            settings.*other = text("123");  // the other area's pair is readable and must stay as it is
            RepairForStartup(settings);
            Settings expected = DefaultSettings();
            expected.*background = c.backgroundAfter;
            expected.*foreground = c.foregroundAfter;
            expected.*other = text("123");
            EXPECT_TRUE(settings == expected) << c.name << ": " << TextForm(settings.*background) << " / "
                                              << TextForm(settings.*foreground);
        }
    }
}

TEST(RepairForStartup, LeavesTheDefaultsAlone) {
    Settings settings = DefaultSettings();
    RepairForStartup(settings);
    // The defaults must pass their own checks, unset position included; otherwise repair would
    // alter a first start that has no file.
    EXPECT_TRUE(settings == DefaultSettings());
}

}  // namespace
