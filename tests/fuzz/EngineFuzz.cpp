// Arbitrary bytes as statements: one engine with the cache on and one with it off run the same lines
// across inputs, so variables accumulate, and must keep every promise of the engine; each statement's
// folded run is checked against its queue as compiled.
#include <cmath>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "../engine/CalcInspector.h"
#include "FuzzCheck.h"
#include "Utf8.h"

namespace {

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const DecodedChar d = DecodeUtf8(text, at);
        if (d.Code == 0xFFFD && !(d.Length == 3 && text.substr(at, 3) == "\xEF\xBF\xBD")) return false;
        at += d.Length;
    }
    return true;
}

bool Frames(std::string_view message, std::string_view prefix, std::string_view suffix) {
    return message.size() >= prefix.size() + suffix.size() && message.substr(0, prefix.size()) == prefix &&
           message.substr(message.size() - suffix.size()) == suffix;
}

bool IsEngineMessage(std::string_view m) {
    if (m.empty()) return true;
    for (std::string_view exact : {"括弧の付け方が正しくありません", "スタックの中身がありません", "代入式の形式が異常です",
                                   "正しくキューの解釈ができませんでした", "０で除算しました"}) {
        if (m == exact) return true;
    }
    return Frames(m, "解析不能な文字「 ", " 」が含まれています。") || Frames(m, "変数か関数かが不明です－「 ", " 」") ||
           Frames(m, "数値の形式が正しくありません「 ", " 」") || Frames(m, "関数 ", " は定義されていません") ||
           Frames(m, "演算子 ", " は定義されていません") || Frames(m, "関数 Logにおける引数 ", " は正ではありません") ||
           Frames(m, "関数 Lnにおける引数 ", " は正ではありません") ||
           (Frames(m, "Operation Error  - VBは演算子 ", "」を返しました") && m.find(" でエラー「") != m.npos) ||
           (Frames(m, "Function Error  - VBは関数 ", "」を返しました") && m.find(" でエラー「") != m.npos);
}

void CheckListing(const std::string& listing, bool freshlyInitialised) {
    FUZZ_CHECK(listing.empty() || listing.back() == '@');
    std::unordered_set<std::string_view> names;
    std::string_view rest(listing);
    while (!rest.empty()) {
        const size_t end = rest.find('@');
        const std::string_view entry = rest.substr(0, end);
        const size_t equals = entry.find(" = ");
        FUZZ_CHECK(equals != std::string_view::npos);
        FUZZ_CHECK(names.insert(entry.substr(0, equals)).second);  // every variable once
        rest.remove_prefix(end + 1);
    }
    if (freshlyInitialised) FUZZ_CHECK(listing == "pi = 3.1415926535@e = 2.718281828@");
    else FUZZ_CHECK(listing.rfind("pi = ", 0) == 0 && listing.find("@e = ") != std::string::npos);
}

bool IsCompileFailure(std::string_view m) {
    return m == "括弧の付け方が正しくありません" || m.starts_with("解析不能な文字「 ") || m.starts_with("変数か関数かが不明です－「 ") ||
           m.starts_with("数値の形式が正しくありません「 ");
}

// One statement on the engine without the cache; its folded run must give what the queue as
// compiled gives, value, message and variables alike.
double RunChecked(Calc& engine, std::string_view statement) {
    const std::vector<double> start = CalcInspector::Values(engine);
    const double value = engine.Calculation(statement);
    if (!IsCompileFailure(engine.ErrorMessage())) {
        const CalcInspector::Run unfolded = CalcInspector::RunUnfolded(engine, start);
        FUZZ_CHECK(std::memcmp(&value, &unfolded.Value, sizeof value) == 0);
        FUZZ_CHECK(unfolded.Message == engine.ErrorMessage());
        FUZZ_CHECK(unfolded.Values == CalcInspector::Values(engine));
    }
    return value;
}

// Splits at every ":" as MCalculation does: each piece runs, a trailing empty one does not.
double RunPiecesChecked(Calc& engine, std::string_view line) {
    double result = 0.0;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ':') {
            result = RunChecked(engine, line.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < line.size()) result = RunChecked(engine, line.substr(start));
    return result;
}

struct Engines {
    Calc cached, compiled;
    int runs = 0;
    Engines() { cached.CacheSize(64); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto engines = std::make_unique<Engines>();
    if (++engines->runs > 100) engines = std::make_unique<Engines>();  // keep the store from growing forever

    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);

        if (line == "\x01") {  // re-initialise both engines
            engines->cached.Class_Initialize();
            engines->compiled.Class_Initialize();
            engines->cached.CacheSize(64);
            CheckListing(engines->cached.getHensuu(), true);
            continue;
        }
        const double fromCache = engines->cached.MCalculation(line);
        const double compiled = RunPiecesChecked(engines->compiled, line);
        FUZZ_CHECK(std::isfinite(compiled));
        FUZZ_CHECK(std::memcmp(&fromCache, &compiled, sizeof compiled) == 0);
        FUZZ_CHECK(engines->cached.ErrorMessage() == engines->compiled.ErrorMessage());
        FUZZ_CHECK(IsEngineMessage(engines->compiled.ErrorMessage()));
        FUZZ_CHECK(IsValidUtf8(engines->compiled.ErrorMessage()));
    }
    const std::string listing = engines->compiled.getHensuu();
    FUZZ_CHECK(listing == engines->cached.getHensuu());
    CheckListing(listing, false);
    return 0;
}
