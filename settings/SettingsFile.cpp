// config.ini: twelve Key=Value lines.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "FileReplace.h"
#include "LocaleNumber.h"
#include "Settings.h"

Settings ParseSettings(std::string_view fileText) {
    Settings settings;
    if (fileText.starts_with("\xEF\xBB\xBF")) fileText.remove_prefix(3);  // a byte-order mark from an editor
    while (!fileText.empty()) {
        // Lines end at CR LF; a bare LF ends one too, so a file saved by a Unix editor still reads.
        const size_t lineEnd = fileText.find('\n');
        std::string_view line = fileText.substr(0, lineEnd);
        fileText.remove_prefix(lineEnd == std::string_view::npos ? fileText.size() : lineEnd + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        std::string_view value = line.substr(equals + 1);
        value = value.substr(0, value.find('='));
        for (const SettingField& setting : SettingFields) {
            if (setting.key == key) {
                settings.*setting.field = std::string(value);
                break;
            }
        }
    }
    return settings;
}

std::string SettingsFileText(const Settings& settings, const WindowGeometry& window) {
    std::string text;
    for (const SettingField& setting : SettingFields) {
        if (setting.field == &Settings::WindowX) break;  // the geometry comes from the live window
        text.append(setting.key).append("=").append(TextForm(settings.*setting.field)).append("\r\n");
    }
    const std::pair<const char*, float> geometry[] = {
        {"WindowX", window.Left}, {"WindowY", window.Top}, {"WindowWidth", window.Width}, {"WindowHeight", window.Height}};
    for (const auto& [key, twips] : geometry) text.append(key).append("=").append(FloatText(twips)).append("\r\n");
    return text;
}

bool LoadSettings(Settings& settings, const std::string& path) {
    try {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return false;
        std::ifstream file(path, std::ios::binary);
        if (!file) return false;
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (file.bad()) return false;

        const Settings read = ParseSettings(text);
        for (const SettingField& setting : SettingFields)
            if (!std::holds_alternative<std::monostate>(read.*setting.field))
                settings.*setting.field = read.*setting.field;
        return true;
    } catch (...) {  // out of memory on an absurdly large file
        return false;
    }
}

Settings StartupSettings(const std::string& path) {
    Settings settings;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !LoadSettings(settings, path)) return DefaultSettings();
    return settings;
}

bool SaveSettings(const Settings& settings, const WindowGeometry& window, const std::string& path) {
    try {
        return ReplaceFileContent(path, SettingsFileText(settings, window));
    } catch (...) {
        return false;
    }
}
