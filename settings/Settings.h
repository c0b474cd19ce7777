#pragma once
// The program's twelve settings and their file config.ini.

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
};

// The one program-wide record, read once at start and written once at the end.
extern Settings ProgramSettings;

// The main window's outer geometry in twips, as the writer saves it.
struct WindowGeometry {
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

Settings DefaultSettings();

// Text forms and conversions, each made at the moment of use.
std::string TextForm(const SettingValue& value);
std::optional<double> AsNumber(const SettingValue& value);  // nullopt when unset or not a number
int32_t AsColour(const SettingValue& value);                // unset or no number: 0
float AsTwips(const SettingValue& value);                   // unset or no number: 0

// The file format.
Settings ParseSettings(std::string_view fileText);
std::string SettingsFileText(const Settings& settings, const WindowGeometry& window);

// File operations on a path (config.ini in the working directory unless told otherwise).
inline constexpr const char* SettingsFileName = "config.ini";
Settings StartupSettings(const std::string& path = SettingsFileName);  // defaults when the file is missing
bool LoadSettings(Settings& settings, const std::string& path = SettingsFileName);
bool SaveSettings(const Settings& settings, const WindowGeometry& window,
                  const std::string& path = SettingsFileName);  // false when nothing was replaced

// Replaces values the window cannot apply (no number, unset font size, window size <= 0, ListHeight < 1000)
// by the field's default, so the window always comes up usable. Unset colours and positions stay unset.
void RepairForStartup(Settings& settings);
