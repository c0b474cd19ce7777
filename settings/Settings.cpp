/*
 * Supplies the default settings and converts a loosely typed setting into text, a number, a colour
 * or twips when it is needed. The conversions are layered: AsNumber deals with the kinds of value,
 * ColourNumber and TwipsNumber add the range of the target type and can report failure, and
 * AsColour and AsTwips turn that failure into 0. RepairForStartup tests fields with the forms that
 * can fail, so a bad value is told apart from a real 0.
 */
#include "Settings.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "LocaleNumber.h"

Settings ProgramSettings;

Settings DefaultSettings() {
    Settings defaults;
    defaults.WindowColor1 = int64_t{16777215};
    defaults.FontColor1 = int64_t{0};
    defaults.FontSize1 = int64_t{11};
    defaults.WindowColor2 = int64_t{16777215};
    defaults.FontColor2 = int64_t{0};
    defaults.FontSize2 = int64_t{11};
    defaults.ListViewFlag = int64_t{0};
    defaults.ListHeight = int64_t{2000};
    defaults.WindowWidth = int64_t{5000};
    defaults.WindowHeight = int64_t{5000};
    return defaults;
}

std::string TextForm(const SettingValue& value) {
    if (const auto* whole = std::get_if<int64_t>(&value)) return std::to_string(*whole);
    if (const auto* single = std::get_if<float>(&value)) return FloatText(*single);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return "";
}

std::optional<double> AsNumber(const SettingValue& value) {
    if (const auto* whole = std::get_if<int64_t>(&value)) return static_cast<double>(*whole);
    if (const auto* single = std::get_if<float>(&value)) return *single;
    if (const auto* text = std::get_if<std::string>(&value)) return ParseLocaleNumber(*text);
    return std::nullopt;
}

namespace {
// Halves go to the even neighbour, as the default floating-point rounding mode does.
std::optional<int32_t> ColourNumber(const SettingValue& value) {
    const auto number = AsNumber(value);
    if (!number) return std::nullopt;
    // Rounding comes before the range test, so 2147483647.4 is kept as 2147483647, while
    // 2147483647.5 rounds to 2147483648 and is refused.
    const double rounded = std::nearbyint(*number);
    if (rounded < INT32_MIN || rounded > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(rounded);
}

std::optional<float> TwipsNumber(const SettingValue& value) {
    const auto number = AsNumber(value);
    // The range is tested on the double, because converting a value beyond a float's range is
    // undefined.
    if (!number || std::fabs(*number) > FLT_MAX) return std::nullopt;
    return static_cast<float>(*number);
}

bool IsUnset(const SettingValue& value) { return std::holds_alternative<std::monostate>(value); }
}  // namespace

int32_t AsColour(const SettingValue& value) { return ColourNumber(value).value_or(0); }

float AsTwips(const SettingValue& value) { return TwipsNumber(value).value_or(0); }

void RepairForStartup(Settings& settings) {
    const Settings defaults = DefaultSettings();
    // One member pointer picks the same field in both records, so a field can only receive its own
    // default.
    const auto repairIf = [&](SettingValue Settings::*field, auto unusable) {
        if (unusable(settings.*field)) settings.*field = defaults.*field;
    };
    const auto badColour = [](const SettingValue& v) { return !IsUnset(v) && !ColourNumber(v); };
    const auto badPosition = [](const SettingValue& v) { return !IsUnset(v) && !TwipsNumber(v); };
    // Written as a negated comparison so that a NaN, for which every ordering test is false,
    // counts as unusable too.
    const auto badWindowSize = [](const SettingValue& v) { return !(TwipsNumber(v).value_or(0) > 0); };
    // The size is not rounded first: 10.5 is kept, 100.4 is replaced.
    const auto badFontSize = [](const SettingValue& v) {
        const auto size = AsNumber(v);
        return !size || *size < 1 || *size > 100;
    };
    const auto badListHeight = [](const SettingValue& v) { return !(TwipsNumber(v).value_or(0) >= 1000); };

    // Colours are repaired before the pairs are compared below. An unreadable background beside
    // white text becomes white here, and the comparison then catches white on white.
    for (auto field : {&Settings::WindowColor1, &Settings::FontColor1, &Settings::WindowColor2, &Settings::FontColor2})
        repairIf(field, badColour);
    repairIf(&Settings::FontSize1, badFontSize);
    repairIf(&Settings::FontSize2, badFontSize);
    repairIf(&Settings::ListHeight, badListHeight);
    repairIf(&Settings::WindowX, badPosition);
    repairIf(&Settings::WindowY, badPosition);
    repairIf(&Settings::WindowWidth, badWindowSize);
    repairIf(&Settings::WindowHeight, badWindowSize);

    // Only the low 24 bits reach the screen.
    const auto shown = [&](SettingValue Settings::*field) { return AsColour(settings.*field) & 0xFFFFFF; };
    for (const auto& [background, text] : {std::pair{&Settings::WindowColor1, &Settings::FontColor1},
                                           std::pair{&Settings::WindowColor2, &Settings::FontColor2}}) {
        // A background of 16777216 and a text colour of 0 differ as numbers, but both mask to 0
        // and count as equal. Both fields are reset, since with white on white a new background
        // alone would change nothing.
        if (shown(background) != shown(text)) continue;
        settings.*background = defaults.*background;
        settings.*text = defaults.*text;
    }
}
