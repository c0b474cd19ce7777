#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Calc.h"
#include "ListingRows.h"

namespace {

// What a plain split of the engine's listing gives: one row per "@" and one after the last; none for the
// empty text.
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

struct RefreshCase {
    const char* Name;
    const char* Before;  // a line run on a fresh engine before the first refresh
    std::function<void(Calc&)> Change;
    ListingRows::Change Expected;
};

// A fresh engine lists pi and e: rows 0 and 1, and the empty row 2.
TEST(ListingRowsTest, RefreshingGivesTheListingsRowsAndBoundsTheRowsThatChanged) {
    const RefreshCase cases[] = {
        {"nothing changed", "", [](Calc&) {}, {0, 0, 3, 3}},
        {"the same value written again", "a=1", [](Calc& c) { c.MCalculation("a=1"); }, {0, 0, 4, 4}},
        {"a value that shows the same", "a=1", [](Calc& c) { c.Variable("a", 1 + 1e-16 * 2); }, {0, 0, 4, 4}},
        {"one value grows", "a=1:b=2:c=3", [](Calc& c) { c.MCalculation("b=22.5"); }, {3, 4, 6, 6}},
        {"the first variable", "", [](Calc& c) { c.MCalculation("pi=3"); }, {0, 1, 3, 3}},
        {"the last variable", "a=1:b=2", [](Calc& c) { c.MCalculation("b=(-2)"); }, {3, 4, 5, 5}},
        {"two values far apart", "a=1:b=2:c=3", [](Calc& c) { c.MCalculation("pi=9:c=99"); }, {0, 5, 6, 6}},
        {"a new variable", "a=1", [](Calc& c) { c.MCalculation("b"); }, {3, 4, 4, 5}},
        {"a value and a new variable", "a=1:b=2", [](Calc& c) { c.MCalculation("a=5:c"); }, {2, 5, 5, 6}},
        {"cleared", "x=5:y=1", [](Calc& c) { c.Class_Initialize(); }, {2, 3, 5, 3}},
        {"cleared after pi changed", "pi=0:x=5", [](Calc& c) { c.Class_Initialize(); }, {0, 3, 4, 3}},
        {"restored after a clear", "",
         [](Calc& c) {
             Calc other;
             other.MCalculation("x=5:y=1");
             c.RestoreSnapshot(other.TakeSnapshot());
         },
         {2, 3, 3, 5}},
        {"no variables left", "", [](Calc& c) { c.RestoreSnapshot({}); }, {0, 0, 3, 0}},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Calc engine;
        engine.MCalculation(c.Before);
        ListingRows rows;
        EXPECT_EQ(rows.Refresh(engine), (ListingRows::Change{0, 0, 0, Split(engine.getHensuu()).size()}));
        c.Change(engine);
        EXPECT_EQ(rows.Refresh(engine), c.Expected);
        EXPECT_EQ(RowsOf(rows), Split(engine.getHensuu()));
    }
}

// A session as the window has it: values changed near the top, the middle or the end, variables added, a
// clear, its undo, nothing at all. Every row must match a plain split of the listing, every row that
// differs must lie in the bounds, and the rows at both bounds must differ.
TEST(ListingRowsTest, FollowsASessionRowForRow) {
    std::mt19937 random(14);
    const auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    Calc engine;
    Calc::VariableSnapshot beforeClear;
    int names = 0;
    ListingRows rows;
    std::vector<std::string> shown;
    for (int step = 0; step < 2000; ++step) {
        switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2: {  // new variables
            const int added = pick(1, step % 50 == 0 ? 300 : 3);
            for (int i = 0; i < added; ++i) engine.MCalculation("v" + std::to_string(names++));
            break;
        }
        case 3:
            beforeClear = engine.TakeSnapshot();
            engine.Class_Initialize();
            break;
        case 4:
            if (!beforeClear.Variables.empty()) engine.RestoreSnapshot(beforeClear);
            break;
        case 5:
            break;
        default: {  // values changed, some to what they were
            const std::string listing = engine.getHensuu();
            for (int i = pick(1, 3); i > 0; --i) {
                const std::vector<std::string> pieces = Split(listing);
                const std::string& row = pieces[static_cast<size_t>(pick(0, static_cast<int>(pieces.size()) - 2))];
                engine.MCalculation(row.substr(0, row.find(" = ")) + "=" + std::to_string(pick(-5, 30) / 7.0));
            }
        }
        }
        const std::vector<std::string> expected = Split(engine.getHensuu());
        const ListingRows::Change change = rows.Refresh(engine);
        ASSERT_EQ(RowsOf(rows), expected) << "step " << step;
        ASSERT_EQ(change.OldCount, shown.size());
        ASSERT_EQ(change.NewCount, expected.size());
        const size_t common = std::min(shown.size(), expected.size());
        ASSERT_LE(change.First, change.Last);
        ASSERT_LE(change.Last, common);
        for (size_t i = 0; i < common; ++i)
            ASSERT_TRUE(shown[i] == expected[i] || (i >= change.First && i < change.Last)) << "step " << step;
        if (change.First < change.Last) {
            EXPECT_NE(shown[change.First], expected[change.First]) << "step " << step;
            EXPECT_NE(shown[change.Last - 1], expected[change.Last - 1]) << "step " << step;
        }
        shown = expected;
    }
}

}  // namespace
