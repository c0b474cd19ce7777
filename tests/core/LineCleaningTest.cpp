// The cleaning of a console line, which korvane-cli applies to every line as well.
#include <gtest/gtest.h>

#include <string>

#include "LineCleaning.h"

namespace {

TEST(CleanLine, RemovesBlanksNarrowsAndDropsOneFinalEquals) {
    const struct {
        const char* line;
        const char* cleaned;
    } cases[] = {
        {"a = 1\t+\u30002 =", "a=1+2"},
        {"1+2==", "1+2="},
        {"=", ""},
        {" \t\u3000", ""},
        {"\uFF41\uFF1D\uFF11\uFF10\uFF0A\uFF12", "a=10*2"},  // the whole full-width ASCII range maps
        {"\uFF01\uFF5E", "!~"},
        {"\uFF1D", ""},                              // a full-width "=" is dropped once narrowed
        {"\u30AC\u30D1\u30F4", "\uFF76\uFF9E\uFF8A\uFF9F\uFF73\uFF9E"},  // voiced katakana take two characters
        {"\u3001\u300C\u300D\u30FC\uFFE5", "\uFF64\uFF62\uFF63\uFF70\u00A5"},
        {"\u3042\u4E00\U0001D465", "\u3042\u4E00\U0001D465"},  // no half-width form: unchanged
        {"1\xff+\xe3\x80", "1\xff+\xe3\x80"},                  // stray bytes pass through untouched
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanLine(c.line), c.cleaned) << c.line;
        if (IsCleanLine(c.line)) {
            EXPECT_EQ(c.cleaned, c.line);
        }
    }
    for (const std::string_view line : {"x=3*4", "", "sin(pi/6)", "a<=b:c"}) EXPECT_TRUE(IsCleanLine(line)) << line;
    for (const std::string_view line : {"x =3", "x\t", "1+1=", "\u30001", "\uFF11", "\xff"}) EXPECT_FALSE(IsCleanLine(line)) << line;
}

TEST(IsClsLine, OnlyTheThreeLettersInAnyCase) {
    for (const char* line : {"CLS", "cls", "cLs"}) EXPECT_TRUE(IsClsLine(line)) << line;
    for (const char* line : {"", "CL", " CLS", "CLS ", "CLS=", "CLSS", "\uFF23\uFF2C\uFF33"})
        EXPECT_FALSE(IsClsLine(line)) << line;
}

}  // namespace
