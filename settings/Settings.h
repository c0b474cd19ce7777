#pragma once
// The program's twelve settings and their file config.ini.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A setting: unset, a whole number, a single-precision float, or a text (as read from the file or typed).
using SettingValue = std::variant<std::monostate, int64_t, float, std::string>;

struct Settings {
    SettingValue WindowColor1, FontColor1, FontSize1;
    SettingValue WindowColor2, FontColor2, FontSize2;
    SettingValue ListViewFlag, ListHeight;
    SettingValue WindowX, WindowY, WindowWidth, WindowHeight;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// Each field with its key in config.ini, in the order the file lists them.
struct SettingField {
    std::string_view key;
    SettingValue Settings::*field;
};
inline constexpr std::array<SettingField, 12> SettingFields{{
    {"WindowColor1", &Settings::WindowColor1}, {"FontColor1", &Settings::FontColor1},
    {"FontSize1", &Settings::FontSize1},       {"WindowColor2", &Settings::WindowColor2},
    {"FontColor2", &Settings::FontColor2},     {"FontSize2", &Settings::FontSize2},
    {"ListViewFlag", &Settings::ListViewFlag}, {"ListHeight", &Settings::ListHeight},
    {"WindowX", &Settings::WindowX},           {"WindowY", &Settings::WindowY},
    {"WindowWidth", &Settings::WindowWidth},   {"WindowHeight", &Settings::WindowHeight},
}};

// The one program-wide record, read once at start and written once at the end.
extern Settings ProgramSettings;

// The main window's outer geometry in twips, as the writer saves it.
struct WindowGeometry {
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

// Ten fields set as whole numbers (black text on white at 11 points, panel hidden with a ListHeight of 2000,
// a 5000 by 5000 twips window); WindowX and WindowY stay unset.
Settings DefaultSettings();

// Text forms and conversions, each made at the moment of use. Texts convert by the locale-aware
// number reading of LocaleNumber.h.
std::string TextForm(const SettingValue& value);            // unset: ""; a text exactly as held
std::optional<double> AsNumber(const SettingValue& value);  // nullopt when unset or not a number
int32_t AsColour(const SettingValue& value);  // RGB, red in the low byte; unset, no number or beyond 32 bits: 0
float AsTwips(const SettingValue& value);     // unset, no number or beyond a float's range: 0

// The file format. ParseSettings stores every recognised value as its text and leaves missing keys unset;
// it ignores a line longer than LongestSettingsLine bytes (not counting its line end). SettingsFileText
// ends every line with CR LF, the last one too.
inline constexpr size_t LongestSettingsLine = 4096;
Settings ParseSettings(std::string_view fileText);
std::string SettingsFileText(const Settings& settings, const WindowGeometry& window);

// File operations on a path (config.ini in the working directory unless told otherwise), given in UTF-8
// on Windows.
inline constexpr const char* SettingsFileName = "config.ini";

// The defaults when the path is not an existing ordinary file (or cannot be read), otherwise what
// LoadSettings reads into an empty record. Does not repair: call RepairForStartup before applying it.
Settings StartupSettings(const std::string& path = SettingsFileName);

// Replaces each field whose key the file holds by its text; the other fields keep what they held.
// False, with the record untouched, when the file cannot be read. Reads the file as ParseSettings reads a
// text, holding one line at a time.
bool LoadSettings(Settings& settings, const std::string& path = SettingsFileName);

// Replaces the file in one step (a temporary file beside it, renamed over it), keeping its mode, owner
// and group. Returns "" when saved; otherwise, with the old file whole (or, where a failed rename took it,
// the new one kept), one line naming the file and the reason (a read-only file or folder, a full disk, a
// folder or a link to nothing by that name), for the caller to show. Never throws.
std::string SaveSettings(const Settings& settings, const WindowGeometry& window,
                         const std::string& path = SettingsFileName);

// Replaces values the window cannot apply by the field's default, so the window always comes up usable:
// a colour, position or window size that is no number (or too large for its type), a window width or
// height of 0 or less (unset counts as 0), a font size that is unset, no number or outside 1 to 100 (what
// the options dialog accepts), a ListHeight below 1000 or no number. Unset colours and positions stay
// unset (they count as 0); ListViewFlag is left as it is. A text area whose text colour equals its
// background colour would show nothing (a file without the colour keys gives black on black): both colours
// of that area take their defaults, and so the next save writes a readable pair.
void RepairForStartup(Settings& settings);
