// The size boxes' key filter and the apply check, without a window.
#include <gtest/gtest.h>

#include "SizeBoxFilter.h"

namespace {

// The code is a signed 16-bit value. Anything below 32 passes, negatives included, so 31 and 32
// sit on either side of one edge, and 47/48 and 57/58 mark the ends of the digits. The point, 46,
// is refused as a key even though CheckSizeBoxes accepts "10.5" as text.
TEST(SizeBoxKeyPasses, ControlKeysAndDigitsPassEverythingElseIsRefused) {
    const struct {
        int code;
        bool passes;
    } cases[] = {
        {8, true},     {13, true},    {0, true},      {31, true},      {-1, true},     {-32768, true},
        {32, false},   {45, false},   {46, false},    {47, false},     {48, true},     {53, true},
        {57, true},    {58, false},   {65, false},    {97, false},     {127, false},   {0x3042, false},
        {0x7FFF, false}, {static_cast<int16_t>(0xFF11), true},  // full-width "1": negative as a 16-bit code
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeBoxKeyPasses(static_cast<int16_t>(c.code)), c.passes) << "code " << c.code;
}

// Each text gets its own flag, so a bad one leaves the other's result alone. Both ends of the
// range count: 100 passes, 100.5 and 0.5 do not.
TEST(CheckSizeBoxes, AcceptsNumbersFromOneToAHundred) {
    const struct {
        const char* text1;
        const char* text2;
        bool valid1, valid2;
    } cases[] = {
        {"100", "100", true, true}, {"1", "1", true, true},       {"10.5", "012", true, true},
        {"101", "50", false, true}, {"0", "12", false, true},     {"", "12", false, true},
        {"12", "", true, false},    {"abc", "0", false, false},   {"100.5", "0.5", false, false},
        {"-5", "1e2", false, true}, {"12 ", " 12", true, true},   {"1,5", "1.0", false, true},
    };
    for (const auto& c : cases) {
        const SizeBoxCheck check = CheckSizeBoxes(c.text1, c.text2);
        EXPECT_EQ(check.text1Valid, c.valid1) << '"' << c.text1 << '"';
        EXPECT_EQ(check.text2Valid, c.valid2) << '"' << c.text2 << '"';
        EXPECT_EQ(check.BothValid(), c.valid1 && c.valid2);
    }
}

}  // namespace
