// config.ini: twelve Key=Value lines.
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "FileReplace.h"
#include "LocaleNumber.h"
#include "Settings.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";  // at the start of a file saved by some editors

// Splits a file into lines as its blocks arrive and stores each setting line into a record. No line the
// program writes is longer than a few dozen bytes: a line past LongestSettingsLine is no setting of ours,
// and it is dropped whole rather than kept cut short (a cut value would be a different value), so reading
// holds at most that much of any line whatever the file's size.
class SettingsReader {
public:
    void Feed(std::string_view block) {
        while (!block.empty()) {
            // Lines end at CR LF; a bare LF ends one too, so a file saved by a Unix editor still reads.
            const size_t lineEnd = block.find('\n');
            Keep(block.substr(0, lineEnd));
            if (lineEnd == std::string_view::npos) return;
            EndLine();
            block.remove_prefix(lineEnd + 1);
        }
    }
    Settings Finish() {
        if (!line_.empty() || tooLong_) EndLine();
        return std::move(settings_);
    }

private:
    // Room for the mark that may open the first line and the CR that ends a line, neither of which counts.
    static constexpr size_t LongestHeldLine = ByteOrderMark.size() + LongestSettingsLine + 1;

    void Keep(std::string_view piece) {
        if (tooLong_ || piece.size() > LongestHeldLine - line_.size()) {
            tooLong_ = true;
            return;
        }
        line_.append(piece);
    }
    void EndLine() {
        std::string_view line = line_;
        if (firstLine_ && line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!tooLong_ && line.size() <= LongestSettingsLine) Store(line);
        line_.clear();
        tooLong_ = false;
        firstLine_ = false;
    }
    void Store(std::string_view line) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        const std::string_view key = line.substr(0, equals);
        std::string_view value = line.substr(equals + 1);
        value = value.substr(0, value.find('='));
        for (const SettingField& setting : SettingFields) {
            if (setting.key == key) {
                settings_.*setting.field = std::string(value);
                return;
            }
        }
    }

    Settings settings_;
    std::string line_;
    bool tooLong_ = false;
    bool firstLine_ = true;
};

}  // namespace

Settings ParseSettings(std::string_view fileText) {
    SettingsReader reader;
    reader.Feed(fileText);
    return reader.Finish();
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
        const std::filesystem::path filePath = PathOfText(path);
        std::error_code error;
        if (!std::filesystem::is_regular_file(filePath, error)) return false;
        std::ifstream file(filePath, std::ios::binary);
        if (!file) return false;
        SettingsReader reader;
        std::array<char, 1 << 16> block;
        while (file.read(block.data(), block.size()) || file.gcount() > 0)
            reader.Feed(std::string_view(block.data(), static_cast<size_t>(file.gcount())));
        if (file.bad()) return false;

        const Settings read = reader.Finish();
        for (const SettingField& setting : SettingFields)
            if (!std::holds_alternative<std::monostate>(read.*setting.field))
                settings.*setting.field = read.*setting.field;
        return true;
    } catch (...) {  // no memory even for one line, or a name that is no UTF-8 on Windows
        return false;
    }
}

Settings StartupSettings(const std::string& path) {
    Settings settings;
    if (!LoadSettings(settings, path)) return DefaultSettings();
    return settings;
}

std::string SaveSettings(const Settings& settings, const WindowGeometry& window, const std::string& path) {
    std::string text;
    std::filesystem::path target;
    try {
        text = SettingsFileText(settings, window);
        target = PathOfText(path);
    } catch (const std::exception& exception) {
        return "could not save " + path + ": " + exception.what();
    }
    return ReplaceFileContent(target, text);
}
