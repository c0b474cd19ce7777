/*
 * Checks the two writers of JSON values, AppendJsonString and AppendJsonNumber, against exact
 * texts. The string cases cover escapes, UTF-8 that must pass unchanged and ill-formed bytes that
 * must be replaced. The number cases read the text back with ReadDecimal and compare the bits,
 * then pin down the spelling, with null where JSON has no number.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "JsonText.h"
#include "NumberConversion.h"

namespace {

std::string JsonString(std::string_view text) {
    std::string out = "prefix:";  // appending must keep what was there
    AppendJsonString(out, text);
    EXPECT_EQ(out.substr(0, 7), "prefix:");
    return out.substr(7);
}

struct TextCase {
    // A view carries its length, so a text can hold a NUL byte.
    std::string_view Text;
    std::string_view Json;
};

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
    const TextCase cases[] = {
        {"", R"("")"},
        {"x=3*4", R"("x=3*4")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"a/b", R"("a/b")"},
        {"1\n2\r3\t4", R"("1\n2\r3\t4")"},
        {std::string_view("\0", 1), R"("\u0000")"},
        {"\x01\x08\x0c\x1b\x1f", R"("\u0001\u0008\u000c\u001b\u001f")"},
        {"\x7f ~", "\"\x7f ~\""},
        {"\"\"", R"("\"\"")"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonString(c.Text), c.Json) << c.Text;
}

TEST(JsonString, KeepsWellFormedUtf8) {
    // The texts sit at the edges of the valid ranges: U+07FF is the last character of two bytes
    // and U+0800 the first of three, and U+D7FF and U+E000 lie on either side of the surrogates.
    const TextCase cases[] = {
        {"０で除算しました", "\"０で除算しました\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf", "\"\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\""},      // U+07FF U+0800 U+FFFF
        {"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", "\"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\""},      // U+10000 U+10FFFF
        {"\xed\x9f\xbf\xee\x80\x80", "\"\xed\x9f\xbf\xee\x80\x80\""},                      // around the surrogates
    };
    for (const auto& c : cases) EXPECT_EQ(JsonString(c.Text), c.Json) << c.Text;
}

TEST(JsonString, ReplacesEachIllFormedPartWithOneReplacementCharacter) {
    // Bytes that could begin a valid character are replaced together, and a byte that cannot
    // continue them starts a new part. So E2 82 gives one replacement, but E0 80 80 gives three:
    // after E0 only A0 to BF may follow, which leaves each byte on its own.
    const TextCase cases[] = {
        {"\xff", "\"\uFFFD\""},
        {"a\x80z", "\"a\uFFFDz\""},                                  // a lone continuation byte
        {"\xc0\x80", "\"\uFFFD\uFFFD\""},                            // overlong lead: never valid
        {"\xc1\xbf", "\"\uFFFD\uFFFD\""},
        {"\xe0\x80\x80", "\"\uFFFD\uFFFD\uFFFD\""},                  // overlong three bytes
        {"\xed\xa0\x80", "\"\uFFFD\uFFFD\uFFFD\""},                  // a surrogate
        {"\xf4\x90\x80\x80", "\"\uFFFD\uFFFD\uFFFD\uFFFD\""},        // beyond U+10FFFF
        {"\xf5\x80", "\"\uFFFD\uFFFD\""},
        {"\xe2\x82", "\"\uFFFD\""},                                  // cut short at the end
        {"\xe2\x82" "A", "\"\uFFFDA\""},                             // cut short before a character
        {"\xf0\x9f\x98" "\xf0\x9f\x98\x80", "\"\uFFFD\xf0\x9f\x98\x80\""},
        {"\xe2\x82\"", "\"\uFFFD\\\"\""},                           // the byte after still counts
        {"\xc3", "\"\uFFFD\""},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonString(c.Text), c.Json) << c.Json;
}

TEST(JsonNumber, ShortestTextThatReadsBackToTheSameBits) {
    const double values[] = {5,       2.4,    0.1 + 0.2, 3.1415926535, 2.718281828, 1e15, 1e21, 1e300, 1.5e-7,
                             5e-324, -2.5,    1.7976931348623157e308, 123456789012345678.0, 0.0};
    for (const double value : values) {
        std::string text;
        AppendJsonNumber(text, value);
        double back = 0;
        ASSERT_EQ(ReadDecimal(text, back), DecimalReading::Read) << text;
        // The bits are compared because == takes 0.0 and -0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(value)) << text;
        EXPECT_EQ(text.find_first_not_of("0123456789.e+-"), std::string::npos) << text;  // JSON grammar
    }
}

TEST(JsonNumber, TextsAsJsonReadsThem) {
    // 0.1 + 0.2 is not the double nearest to 0.3, so it needs 17 digits to read back. The sign of
    // -0 is kept, and infinity and NaN become null.
    const std::pair<double, std::string_view> cases[] = {
        {5, "5"}, {2.4, "2.4"}, {0.1 + 0.2, "0.30000000000000004"}, {-0.0, "-0"}, {1e21, "1e+21"},
        {1.5e-7, "1.5e-07"}, {std::numeric_limits<double>::infinity(), "null"}, {std::nan(""), "null"},
    };
    for (const auto& [value, expected] : cases) {
        std::string text;
        AppendJsonNumber(text, value);
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
