/*
 * Checks that ListingRows cuts a listing into rows at each "@" and that Replace reports which rows
 * changed. Split computes the expected rows independently, and RowsOf reads the actual ones back
 * through Count and Row. The first test compares exact bounds for single replacements. The second
 * drives one object through 2000 replacements and holds each reported change against the rows
 * shown before it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ListingRows.h"

namespace {

// What a plain split gives: one row per "@" and one after the last; none for the empty text.
std::vector<std::string> Split(const std::string& listing) {
    std::vector<std::string> rows;
    // Without this, the empty text would give one empty row from the last push_back instead of
    // none.
    if (listing.empty()) return rows;
    size_t start = 0;
    for (size_t at; (at = listing.find('@', start)) != std::string::npos; start = at + 1)
        rows.push_back(listing.substr(start, at - start));
    // A listing that ends in "@" gets an empty last row here: "a = 1@" gives "a = 1" and "". Row
    // counts are therefore one above the number of variables.
    rows.push_back(listing.substr(start));
    return rows;
}

std::vector<std::string> RowsOf(const ListingRows& rows) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < rows.Count(); ++i) texts.emplace_back(rows.Row(i));
    return texts;
}

struct ReplaceCase {
    const char* Name;
    std::string Before;
    std::string After;
    // First, Last, OldCount, NewCount. First to Last, with Last excluded, is a single range among
    // the rows that both listings have, so two changes far apart also take in the equal rows
    // between them. Rows beyond the shorter listing show only in the counts: "cleared" goes from 5
    // rows to 3, and only row 2, "x = 5" turned empty, lies in the range.
    ListingRows::Change Change;
};

TEST(ListingRowsTest, ReplacingAListingGivesItsRowsAndBoundsTheRowsThatChanged) {
    const ReplaceCase cases[] = {
        {"first listing", "", "pi = 3@e = 2@", {0, 0, 0, 3}},
        {"same listing", "pi = 3@e = 2@", "pi = 3@e = 2@", {0, 0, 3, 3}},
        {"one value grows", "a = 1@b = 2@c = 3@", "a = 1@b = 22.5@c = 3@", {1, 2, 4, 4}},
        {"one value shrinks, the rows after it move", "a = 10@b = 2@c = 3@", "a = 1@b = 2@c = 3@", {0, 1, 4, 4}},
        {"the last variable", "a = 1@b = 2@", "a = 1@b = -2@", {1, 2, 3, 3}},
        {"two values far apart", "a = 1@b = 2@c = 3@d = 4@", "a = 9@b = 2@c = 3@d = 99@", {0, 4, 5, 5}},
        {"a separator moves", "x = 1@y = 11@", "x = 11@y = 1@", {0, 2, 3, 3}},
        {"a new variable", "a = 1@", "a = 1@b = 0@", {1, 2, 2, 3}},
        {"a value and a new variable", "a = 1@b = 2@", "a = 5@b = 2@c = 0@", {0, 3, 3, 4}},
        {"cleared", "pi = 3@e = 2@x = 5@y = 1@", "pi = 3@e = 2@", {2, 3, 5, 3}},
        {"cleared after pi changed", "pi = 0@e = 2@x = 5@", "pi = 3@e = 2@", {0, 3, 4, 3}},
        {"back after a clear", "pi = 3@e = 2@", "pi = 3@e = 2@x = 5@y = 1@", {2, 3, 3, 5}},
        {"no variables left", "a = 1@", "", {0, 0, 2, 0}},
        {"multi-byte text", "ä = 1@ö = 2@", "ä = 1@ö = 3@", {1, 2, 3, 3}},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ListingRows rows;
        rows.Replace(c.Before);
        EXPECT_EQ(rows.Replace(c.After), c.Change);
        EXPECT_EQ(RowsOf(rows), Split(c.After));
    }
}

// A session of listings as the engine gives them, each one a step from the one before: values changed near
// the top, the middle or the end, variables added, a clear, its undo, the same listing again. Every row
// must match a plain split, every row that differs must lie in the bounds, and the rows at both bounds
// must differ.
TEST(ListingRowsTest, FollowsASessionOfListingsRowForRow) {
    // The fixed seed repeats the same session on each run with the same standard library, so a
    // reported step can be reached again.
    std::mt19937 random(14);
    std::vector<std::string> variables = {"pi = 3.1415926535", "e = 2.718281828"};
    const std::vector<std::string> fresh = variables;
    std::vector<std::string> beforeClear;
    const auto listing = [&variables] {
        std::string text;
        for (const std::string& v : variables) text += v + '@';
        return text;
    };
    const auto randomValue = [&random] {
        // The texts differ in length, from "0.000000" to "14285.714286", so a changed value
        // usually shifts the rows after it.
        return std::to_string(std::uniform_int_distribution<int>(-5, 100000)(random) / 7.0);
    };

    ListingRows rows;
    std::vector<std::string> shown;
    for (int step = 0; step < 2000; ++step) {
        // Ten equally likely draws: three add variables, four change values, and a clear, an undo
        // and a repeat get one each.
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
            case 0:
            case 1:
            case 2: {  // new variables
                // Every fiftieth step may add up to 300 variables at once, so large jumps in the
                // row count are covered as well. The names stay unique because each carries its
                // index in the list.
                const int added = std::uniform_int_distribution<int>(1, step % 50 == 0 ? 300 : 3)(random);
                for (int i = 0; i < added; ++i)
                    variables.push_back("v" + std::to_string(variables.size()) + " = 0");
                break;
            }
            case 3:  // clear
                beforeClear = variables;
                variables = fresh;
                break;
            case 4:  // undo of the clear
                // Before the first clear there is nothing to restore. Taking over the empty list
                // would make variables.size() - 1 wrap round where values are changed.
                if (!beforeClear.empty()) variables = beforeClear;
                break;
            case 5:  // the same listing again
                break;
            default: {  // values changed
                const int changed = std::uniform_int_distribution<int>(1, 3)(random);
                for (int i = 0; i < changed; ++i) {
                    std::string& v = variables[std::uniform_int_distribution<size_t>(0, variables.size() - 1)(random)];
                    // Only the part after " = " is replaced, so the variable keeps its name and
                    // its row.
                    v = v.substr(0, v.find(" = ")) + " = " + randomValue();
                }
            }
        }
        const std::string text = listing();
        const std::vector<std::string> expected = Split(text);
        const ListingRows::Change change = rows.Replace(text);
        // These checks stop the test on failure, because the ones below use the counts and bounds
        // as indexes into shown and expected.
        ASSERT_EQ(RowsOf(rows), expected) << "step " << step;
        // At the first step shown is empty, which matches an object that has had no listing yet.
        ASSERT_EQ(change.OldCount, shown.size());
        ASSERT_EQ(change.NewCount, expected.size());
        const size_t common = std::min(shown.size(), expected.size());
        ASSERT_LE(change.First, change.Last);
        ASSERT_LE(change.Last, common);
        for (size_t i = 0; i < common; ++i)
            ASSERT_TRUE(shown[i] == expected[i] || (i >= change.First && i < change.Last)) << "step " << step;
        // This keeps the bounds tight: a Replace that reported all common rows each time would
        // pass the loop above but fail here.
        if (change.First < change.Last) {
            EXPECT_NE(shown[change.First], expected[change.First]) << "step " << step;
            EXPECT_NE(shown[change.Last - 1], expected[change.Last - 1]) << "step " << step;
        }
        // The next step's change is measured against this listing, so shown must follow rows at
        // every step.
        shown = expected;
    }
}

}  // namespace
