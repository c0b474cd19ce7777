// The variable store and the compiled-statement cache.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "CalcInspector.h"

namespace {

const std::string Initial = "pi = 3.1415926535@e = 2.718281828@";

TEST(Variables, StoreLooksUpCaseInsensitivelyAndListsInSlotOrder) {
    Calc calc;
    EXPECT_EQ(calc.getHensuu(), Initial);
    EXPECT_EQ(calc.GetVariableID("PI"), 1);
    EXPECT_EQ(calc.getHensuu(), Initial);
    EXPECT_EQ(calc.GetVariableID("new"), 3);
    EXPECT_EQ(calc.getHensuu(), Initial + "new = 0@");
    EXPECT_EQ(calc.Variable("unread"), 0.0);
    EXPECT_EQ(calc.getHensuu(), Initial + "new = 0@unread = 0@");
    calc.Variable("X", -2.5);
    EXPECT_EQ(calc.Variable("x"), -2.5);
    calc.Calculation("foo+1");
    EXPECT_EQ(calc.getHensuu(), Initial + "new = 0@unread = 0@x = -2.5@foo = 0@");
    calc.Variable("big", 1e20);
    EXPECT_NE(calc.getHensuu().find("big = 1E+20@"), std::string::npos);
}

// Thousands of names, so that the store grows its index many times and names share places in it: each
// name keeps its own slot and value, and a name never stored still gets a new slot.
TEST(Variables, ManyNamesEachKeepTheirOwnSlot) {
    Calc calc;
    const auto name = [](int i) { return "n" + std::to_string(i * 7919 % 100'003); };
    for (int i = 0; i < 20'000; ++i) calc.Variable(name(i), i);
    for (int i = 0; i < 20'000; ++i) {
        ASSERT_EQ(calc.GetVariableID(name(i)), i + 3) << name(i);
        ASSERT_EQ(calc.Variable(name(i)), i) << name(i);
    }
    EXPECT_EQ(calc.GetVariableID("n100003"), 20'003);
}

TEST(Variables, PiAndEAreTheRoundedConstants) {
    Calc calc;
    uint64_t bits;
    double pi = calc.Variable("pi"), e = calc.Variable("e");
    std::memcpy(&bits, &pi, sizeof bits);
    EXPECT_EQ(bits, 0x400921FB54411744u);
    std::memcpy(&bits, &e, sizeof bits);
    EXPECT_EQ(bits, 0x4005BF0A8B04919Bu);
}

// The walk, the snapshot and the changes name what the listing shows, and a snapshot keeps what the listing
// rounds: values beyond fifteen digits, -0, names the listing cannot tell apart.
TEST(Variables, TheWalkASnapshotAndTheChangesFollowTheStore) {
    Calc calc;
    calc.MCalculation("x=1/3:y=(-0)");
    calc.Variable("a = b@c", 2);  // a name that the listing cannot be split back into
    std::string walked;
    calc.ForEachVariable([&](std::string_view name, double value) {
        walked += Calc::ListingEntry(name, value, ".") + "@";
    });
    EXPECT_EQ(walked, calc.getHensuu());

    const Calc::VariableSnapshot snapshot = calc.TakeSnapshot();
    const Calc::VariableMoment before = calc.Moment();
    EXPECT_TRUE(calc.ChangedSince(before).empty());
    calc.MCalculation("x=1/3:y=0:z=4");
    EXPECT_EQ(calc.ChangedSince(before), (std::vector<int32_t>{4, 6}));  // y to +0, and z made

    calc.CacheSize(4);
    calc.MCalculation("z+1");  // cached with z's slot, which the snapshot lacks
    calc.RestoreSnapshot(snapshot);
    EXPECT_EQ(calc.ChangedSince(before), (std::vector<int32_t>{1, 2, 3, 4, 5}));  // a store emptied since
    EXPECT_EQ(calc.TakeSnapshot().Variables, snapshot.Variables);
    EXPECT_EQ(calc.Variable("x"), 1.0 / 3);
    EXPECT_TRUE(std::signbit(calc.Variable("y")));
    EXPECT_EQ(calc.GetVariableID("a = b@c"), 5);
    EXPECT_EQ(CalcInspector::CachedEntries(calc), 0u);
    EXPECT_EQ(calc.MCalculation("z+1"), 1.0);  // z made anew, in slot 6
    EXPECT_EQ(calc.GetVariableID("z"), 6);
}

// Each statement's hit does what its kind says, gives what the engine without a cache gives, and only a
// statement that runs step by step by its kind, or whose run fails, goes step by step: a fast path that
// handed every hit over would still give the right values, and only this table would see it.
TEST(Cache, EachHitRunsTheWayItsKindSays) {
    struct HitCase {
        const char* Statement;
        const char* Hit;
        bool HandsOver;  // the compiled run hands the statement to the step-by-step run
    };
    const HitCase cases[] = {
        {"2+3", "number", false},           {"-(4+5)*2", "number", false},
        {"x=5", "store number", false},     {"x=(-2.5)", "store number", false},
        {"x*x+y", "run plain", false},      {"x<y==1", "run plain", false},
        {"abs(x-y)*sgn(y-x)", "run plain", false},
        {"x=3*x", "run plain", false},      {"((((x+1)*2)+3)*4)+5", "run plain", false},
        {"sin(x)^2+cos(x)^2", "run", false}, {"pi*r^2", "run", false},
        {"sqr(x*x+y*y)", "run", false},     {"asinh(x)", "run", false},
        {"x\\y", "run", false},             {"log(x-x)", "run", true},
        {"x/(y-y)", "run plain", true},      {"2(3)", "step by step", false},
        {"5=3", "step by step", false},     {"3+", "step by step", false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.Statement);
        Calc cached, plain;
        for (Calc* calc : {&cached, &plain}) {
            calc->Variable("x", 1.5);
            calc->Variable("y", 2.5);
            calc->Variable("r", 2);
        }
        cached.CacheSize(4);
        cached.Calculation(c.Statement);
        plain.Calculation(c.Statement);
        EXPECT_EQ(CalcInspector::HitOf(cached, c.Statement), c.Hit);
        EXPECT_TRUE(CalcInspector::StackHasRoom(cached));  // a hit that runs its program finds it too
        for (int hit = 0; hit < 2; ++hit) {
            const uint64_t before = CalcInspector::StepByStepRuns(cached);
            const double value = cached.Calculation(c.Statement), expected = plain.Calculation(c.Statement);
            EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0);
            EXPECT_EQ(cached.ErrorMessage(), plain.ErrorMessage());
            EXPECT_EQ(cached.getHensuu(), plain.getHensuu());
            const bool stepByStep = std::string_view(c.Hit) == "step by step" || c.HandsOver;
            EXPECT_EQ(CalcInspector::StepByStepRuns(cached) - before, stepByStep ? 1u : 0u) << "hit " << hit;
        }
    }
}

// Nothing moves an engine: its cache points into itself.
static_assert(!std::is_move_constructible_v<Calc> && !std::is_move_assignable_v<Calc>);
static_assert(!std::is_copy_constructible_v<Calc> && !std::is_copy_assignable_v<Calc>);

TEST(Cache, OffByDefaultAndFirstInFirstOut) {
    Calc calc;
    for (const char* s : {"1+1", "a", "b"}) calc.Calculation(s);
    EXPECT_EQ(CalcInspector::CachedEntries(calc), 0u);

    calc.CacheSize(2);
    for (const char* s : {"a", "b", "a", "c"}) calc.Calculation(s);  // the hit on a does not protect it
    EXPECT_EQ(CalcInspector::CachedEntries(calc), 2u);
    EXPECT_FALSE(CalcInspector::IsCached(calc, "a"));
    EXPECT_TRUE(CalcInspector::IsCached(calc, "b"));
    EXPECT_TRUE(CalcInspector::IsCached(calc, "c"));

    calc.Calculation("X + 1");
    calc.Calculation("x+1");
    EXPECT_TRUE(CalcInspector::IsCached(calc, "x+1"));
    EXPECT_TRUE(CalcInspector::IsCached(calc, "c"));

    calc.CacheSize(1);
    calc.Calculation("d");  // a smaller capacity drops the oldest entries at the next store
    EXPECT_EQ(CalcInspector::CachedEntries(calc), 1u);
    EXPECT_TRUE(CalcInspector::IsCached(calc, "d"));

    calc.CacheSize(0);
    calc.Calculation("f");
    EXPECT_FALSE(CalcInspector::IsCached(calc, "f"));
    EXPECT_TRUE(CalcInspector::IsCached(calc, "d"));  // still found with storing off

    calc.CacheSize(-3);
    calc.Calculation("g");
    EXPECT_EQ(CalcInspector::CachedEntries(calc), 1u);
}

// Runs each text through `run` on an engine with the cache and on one without, round after round, and
// expects the same value (bit for bit), message and postfix queue every time, and the same variables
// after every round.
template <typename Run>
void ExpectTheCacheChangesNothing(Calc& cached, Calc& plain, const std::vector<const char*>& texts, int rounds, Run run) {
    cached.CacheSize(100);
    for (int round = 0; round < rounds; ++round) {
        for (const char* text : texts) {
            const double value = run(cached, text), expected = run(plain, text);
            EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " round " << round;
            EXPECT_EQ(cached.ErrorMessage(), plain.ErrorMessage()) << text << " round " << round;
            EXPECT_EQ(cached.PostfixText(), plain.PostfixText()) << text << " round " << round;
        }
        EXPECT_EQ(cached.getHensuu(), plain.getHensuu()) << " round " << round;
    }
}

TEST(Cache, HitGivesTheSameValueMessageAndPostfix) {
    Calc cached, plain;
    ExpectTheCacheChangesNothing(cached, plain, {"5=3", "x=x+1", "foo(2)", "sqr(0-4)", "1/0+5", "-x^2", "3+", "s(4)"}, 2,
                                 [](Calc& calc, const char* statement) { return calc.Calculation(statement); });
    EXPECT_EQ(cached.Variable("x"), 2.0);
}

TEST(Cache, CompileFailuresAreNotStoredAndInitialisationEmptiesIt) {
    Calc calc;
    calc.CacheSize(10);
    calc.Calculation("(1");
    calc.Calculation("2!");
    EXPECT_EQ(CalcInspector::CachedEntries(calc), 0u);
    calc.Calculation("y=4");
    calc.Calculation("y");
    EXPECT_EQ(CalcInspector::CachedEntries(calc), 2u);
    calc.Class_Initialize();
    EXPECT_EQ(CalcInspector::CachedEntries(calc), 0u);
    EXPECT_EQ(calc.CacheSize(), 0);
    EXPECT_EQ(calc.Calculation("y"), 0.0);  // compiled again against the new store
}

TEST(Cache, AStatementTypedAgainFindsItsEntryOnlyWhileTheEntryLasts) {
    Calc calc;
    calc.CacheSize(2);
    calc.Calculation("X + 1");
    calc.Calculation("y");
    calc.Calculation("X + 1");  // a hit: nothing is stored
    calc.Calculation("z");      // the oldest entry, x+1, goes
    calc.Calculation("X + 1");  // compiled and stored again, so y goes
    EXPECT_FALSE(CalcInspector::IsCached(calc, "y"));
    EXPECT_TRUE(CalcInspector::IsCached(calc, "z"));
    EXPECT_TRUE(CalcInspector::IsCached(calc, "x+1"));

    // After initialisation the same text is compiled against the new store, and the queue last taken
    // from the cache can still be read.
    calc.MCalculation("w=7");
    calc.CacheSize(2);
    calc.Calculation("w * 2");
    EXPECT_EQ(calc.Calculation("w * 2"), 14.0);
    calc.Class_Initialize();
    EXPECT_EQ(calc.PostfixText(), "w 2 *");
    calc.CacheSize(2);
    EXPECT_EQ(calc.Calculation("w * 2"), 0.0);
    EXPECT_EQ(calc.getHensuu(), "pi = 3.1415926535@e = 2.718281828@w = 0@");
}

// A line is stored piece by piece the first time, remembered with its entries the second and run from
// them after that: each time it gives what the line gives without the cache.
TEST(Cache, ALineOfCachedStatementsGivesWhatItsPiecesGive) {
    Calc cached, plain;
    ExpectTheCacheChangesNothing(cached, plain,
                                 {"a=1:b=a+1", "b:1/0", "1/0:b", "x=x+1::x", "sqr(0-4):x:", ":", "foo(2):a", "3+:b=b*2"}, 3,
                                 [](Calc& calc, const char* line) { return calc.MCalculation(line); });
}

TEST(Cache, ARememberedLineFindsItsPiecesOnlyWhileTheyLast) {
    Calc calc;
    calc.CacheSize(2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(calc.MCalculation("a=1:b=a+1"), 0.0);
    calc.MCalculation("c");  // a=1 goes
    EXPECT_EQ(calc.MCalculation("a=1:b=a+1"), 0.0);  // a=1 stored again, so b=a+1 goes, then c
    EXPECT_EQ(CalcInspector::CachedKeys(calc), (std::vector<std::string>{"a=1", "b=a+1"}));
    EXPECT_EQ(calc.MCalculation("b"), 2.0);

    // After initialisation the pieces are compiled against the new store.
    calc.Class_Initialize();
    calc.CacheSize(2);
    calc.MCalculation("a=1:b=a+1");
    EXPECT_EQ(CalcInspector::CachedKeys(calc), (std::vector<std::string>{"a=1", "b=a+1"}));
    EXPECT_EQ(calc.getHensuu(), Initial + "a = 1@b = 2@");
}

TEST(Variables, TheListingAfterEveryKindOfChangeIsTheOneMadeFromScratch) {
    Calc calc;
    uint64_t state = 99;
    const auto next = [&state](uint64_t range) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return (state >> 33) % range;
    };
    const char* separators[] = {"C", "de_DE.UTF-8"};
    for (int step = 0; step < 3000; ++step) {
        const std::string name = "v" + std::to_string(next(300));
        switch (next(9)) {
        case 0: calc.MCalculation(name + "=" + std::to_string(next(100000)) + "/7"); break;  // longer or shorter
        case 1: calc.MCalculation(name + "=" + name + "+1"); break;
        case 2: calc.MCalculation(name + "*2"); break;  // may add the name
        case 3: calc.Variable(name, -0.0); break;
        case 4: calc.Variable(name, std::numeric_limits<double>::quiet_NaN()); break;
        case 5: calc.Variable(name, 1e300 * (next(2) ? 1 : -1)); break;
        case 6: {  // many values at once
            std::string line;
            for (int i = 0; i < 100; ++i) line += "v" + std::to_string(next(300)) + "=" + std::to_string(i) + ":";
            calc.MCalculation(line);
            break;
        }
        case 7: std::setlocale(LC_NUMERIC, separators[next(2)]); break;
        case 8:  // more names than before, so only knowing of the initialisation tells the entries apart
            if (next(40) == 0) {
                calc.Class_Initialize();
                for (int i = 0; i < 400; ++i) calc.Variable("w" + std::to_string(i), 1);
            }
            break;
        }
        ASSERT_EQ(calc.getHensuu(), CalcInspector::PlainListing(calc)) << "step " << step;
    }
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
