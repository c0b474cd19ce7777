/*
 * Gives the same calculator input to several differently configured engines and aborts at the
 * first disagreement. A line given to CheckedSession goes whole to the cached and windowed engines
 * and piece by piece to the uncached and piecewise ones. The uncached engine is the reference: its
 * pieces go through RunChecked, which also replays what converted unfolded, and the other engines
 * are compared with it. The engines keep their variables between lines, so an assignment or
 * restart has to reach all four before the next comparison.
 */
#include "EngineChecks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "../engine/CalcInspector.h"
#include "FuzzCheck.h"
#include "NumberTextCheck.h"
#include "Utf8.h"

namespace {

// The length test keeps prefix and suffix from sharing characters, so "abc" is not framed by "ab"
// and "bc" (3 is less than 4), and keeps the suffix subtraction from wrapping below zero.
bool Frames(std::string_view message, std::string_view prefix, std::string_view suffix) {
    return message.size() >= prefix.size() + suffix.size() && message.substr(0, prefix.size()) == prefix &&
           message.substr(message.size() - suffix.size()) == suffix;
}

// A statement that failed before it ran, or that ran out of memory, has no queue to run again.
bool IsCompileFailure(std::string_view m) {
    return m == OutOfMemoryMessage || m == "括弧の付け方が正しくありません" || m.starts_with("解析不能な文字「 ") || m.starts_with("変数か関数かが不明です－「 ") ||
           m.starts_with("数値の形式が正しくありません「 ");
}

// Bit for bit, so that a not-a-number equals itself and 0 differs from -0.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const DecodedChar d = DecodeUtf8(text, at);
        // A decoded U+FFFD marks a malformed sequence unless the text really holds that character,
        // whose own encoding is the three bytes EF BF BD.
        if (d.Code == 0xFFFD && !(d.Length == 3 && text.substr(at, 3) == "\xEF\xBF\xBD")) return false;
        at += d.Length;
    }
    return true;
}

bool IsEngineMessage(std::string_view m) {
    if (m.empty()) return true;
    constexpr std::string_view exactMessages[] = {"括弧の付け方が正しくありません", "スタックの中身がありません", "代入式の形式が異常です",
                                                  "正しくキューの解釈ができませんでした", "０で除算しました", OutOfMemoryMessage};
    for (std::string_view exact : exactMessages) {
        if (m == exact) return true;
    }
    return Frames(m, "解析不能な文字「 ", " 」が含まれています。") || Frames(m, "変数か関数かが不明です－「 ", " 」") ||
           Frames(m, "数値の形式が正しくありません「 ", " 」") || Frames(m, "関数 ", " は定義されていません") ||
           Frames(m, "演算子 ", " は定義されていません") || Frames(m, "関数 Logにおける引数 ", " は正ではありません") ||
           Frames(m, "関数 Lnにおける引数 ", " は正ではありません") ||
           (Frames(m, "Operation Error  - VBは演算子 ", "」を返しました") && m.find(" でエラー「") != m.npos) ||
           (Frames(m, "Function Error  - VBは関数 ", "」を返しました") && m.find(" でエラー「") != m.npos);
}

// An empty listing passes; a last entry without its "@" fails, and so does a repeated name. The
// set holds views into the caller's text, which stay valid while the listing view is shortened.
bool IsWellFormedListing(std::string_view listing) {
    std::unordered_set<std::string_view> names;
    while (!listing.empty()) {
        const size_t end = listing.find('@');
        if (end == std::string_view::npos) return false;
        const std::string_view entry = listing.substr(0, end);
        const size_t equals = entry.find(" = ");
        if (equals == std::string_view::npos || !names.insert(entry.substr(0, equals)).second) return false;
        const std::string_view text = entry.substr(equals + 3);
        // A text is well formed when it is the number text of the value it reads back as; near the
        // largest double, fifteen digits read back as an infinity.
        double value = std::strtod(std::string(text).c_str(), nullptr);
        // DBL_MAX shown with fifteen digits is 1.79769313486232E+308, slightly above DBL_MAX
        // itself, so strtod gives infinity. The sign is kept, and a text ending in Inf stays
        // infinite.
        if (std::isinf(value) && !text.ends_with("Inf")) value = std::copysign(DBL_MAX, value);
        if (!IsNumberTextOf(value, text)) return false;
        listing.remove_prefix(end + 1);
    }
    return true;
}

double RunChecked(Calc& engine, std::string_view statement) {
    // Taken before the statement runs, since an assignment changes the store: for x=x+1 with x at
    // 1, the replay must start from 1, not 2.
    const std::vector<double> start = CalcInspector::Values(engine);
    const double value = engine.Calculation(statement);
    if (!IsCompileFailure(engine.ErrorMessage())) {
        const CalcInspector::Run unfolded = CalcInspector::RunUnfolded(engine, start);
        FUZZ_CHECK(std::memcmp(&value, &unfolded.Value, sizeof value) == 0);
        FUZZ_CHECK(unfolded.Message == engine.ErrorMessage());
        FUZZ_CHECK(SameBits(unfolded.Values, CalcInspector::Values(engine)));
    }
    FUZZ_CHECK(IsEngineMessage(engine.ErrorMessage()));
    FUZZ_CHECK(IsValidUtf8(engine.ErrorMessage()));
    return value;
}

void CheckedSession::Restart() {
    cached.Class_Initialize();
    uncached.Class_Initialize();
    windowed.Class_Initialize();
    piecewise.Class_Initialize();
    // Set after the initialisation, which puts the cache capacity back to 0.
    cached.CacheSize(64);
    piecewise.CacheSize(64);
    ++Restarts;
    // Successive restarts give windows of 2, 3, 4, 1 and then 2 again.
    CalcInspector::QueueWindow(windowed, static_cast<size_t>(1 + Restarts % 4));
    CalcInspector::OnePassReading(windowed, false);  // the two passes, against the one of the others
    CalcInspector::QueueWindow(cached, Restarts % 2 ? 2 : std::string::npos);
}

void CheckedSession::SetVariable(std::string_view name, double value) {
    cached.Variable(name, value);
    uncached.Variable(name, value);
    windowed.Variable(name, value);
    piecewise.Variable(name, value);
}

void CheckedSession::RunLine(std::string_view line) {
    const std::vector<double> before = CalcInspector::Values(uncached);
    const bool finiteBefore = std::all_of(before.begin(), before.end(), [](double v) { return std::isfinite(v); });
    const double fromCache = cached.MCalculation(line);
    const double fromWindows = windowed.MCalculation(line);
    double value = 0.0;  // MCalculation's split: every piece before a ":" runs, an empty last piece does not
    double fromPieces = 0.0;
    const auto runPiece = [&](std::string_view piece) {
        value = RunChecked(uncached, piece);
        fromPieces = piecewise.Calculation(piece);
    };
    // For "a=1:b=a+1:" the pieces are a=1 and b=a+1; start then equals the line's length and
    // nothing more runs. A line of just ":" runs one empty piece, and an empty line runs none,
    // leaving both values at 0.
    for (size_t start = 0;;) {
        const size_t colon = line.find(':', start);
        if (colon == std::string_view::npos) {
            if (start < line.size()) runPiece(line.substr(start));
            break;
        }
        runPiece(line.substr(start, colon - start));
        start = colon + 1;
    }
    FUZZ_CHECK(!finiteBefore || std::isfinite(value));
    FUZZ_CHECK(std::memcmp(&fromCache, &value, sizeof value) == 0);
    FUZZ_CHECK(cached.ErrorMessage() == uncached.ErrorMessage());
    FUZZ_CHECK(std::memcmp(&fromWindows, &value, sizeof value) == 0);
    FUZZ_CHECK(windowed.ErrorMessage() == uncached.ErrorMessage());
    // What a statement that did not convert leaves behind is the queue and program of a part of it.
    if (!IsCompileFailure(uncached.ErrorMessage())) {
        FUZZ_CHECK(windowed.PostfixText() == uncached.PostfixText());
        FUZZ_CHECK(windowed.ProgramText() == uncached.ProgramText());
    }
    FUZZ_CHECK(std::memcmp(&fromPieces, &value, sizeof value) == 0);
    FUZZ_CHECK(piecewise.ErrorMessage() == uncached.ErrorMessage());
    // Both caches have a capacity of 64 and met the same pieces in the same order, so the stored
    // keys and their order must match.
    FUZZ_CHECK(CalcInspector::CachedKeys(cached) == CalcInspector::CachedKeys(piecewise));
}

void CheckedSession::CheckVariables() const {
    // The same statements create the same variables in the same order on every engine.
    FUZZ_CHECK(SameBits(CalcInspector::Values(cached), CalcInspector::Values(uncached)));
    FUZZ_CHECK(SameBits(CalcInspector::Values(windowed), CalcInspector::Values(uncached)));
    FUZZ_CHECK(SameBits(CalcInspector::Values(piecewise), CalcInspector::Values(uncached)));
    const std::string listing = uncached.getHensuu();
    // The "@" ties the match to the start of an entry, so a longer name that merely ends in e does
    // not count.
    FUZZ_CHECK(listing.starts_with("pi = ") && listing.find("@e = ") != std::string::npos);
    FUZZ_CHECK(IsWellFormedListing(listing));
    FUZZ_CHECK(listing == CalcInspector::PlainListing(uncached));  // the kept listing, patched, is the one made anew
}
