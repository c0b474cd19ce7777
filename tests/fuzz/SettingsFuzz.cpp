// Arbitrary file contents through the settings reader and writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "FuzzCheck.h"
#include "Settings.h"

// Parses the input, writes the result out with a fixed window geometry and parses that text again,
// so that reader and writer are checked against each other. A copy then goes through
// RepairForStartup, which must leave usable numbers whatever the input held.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const Settings read = ParseSettings(file);
    for (const SettingField& f : SettingFields) {
        const SettingValue& value = read.*f.field;
        FUZZ_CHECK(std::holds_alternative<std::monostate>(value) || std::holds_alternative<std::string>(value));
    }

    const WindowGeometry window{1200, 900, 4995, 4995.5f};
    const std::string saved = SettingsFileText(read, window);
    size_t at = 0;
    for (const SettingField& f : SettingFields) {  // exactly the twelve keys, in order
        FUZZ_CHECK(saved.compare(at, f.key.size(), f.key) == 0 && saved[at + f.key.size()] == '=');
        // The search starts at the key, so a value that brought its own line break would shift
        // what follows and fail one of these checks.
        at = saved.find("\r\n", at);
        FUZZ_CHECK(at != std::string::npos);
        at += 2;
    }
    FUZZ_CHECK(at == saved.size());

    const Settings again = ParseSettings(saved);
    // The keys after these eight are left out because their values come from window, not from
    // read.
    for (size_t i = 0; i < 8; ++i) {  // the record's own fields read back as they were written
        FUZZ_CHECK(TextForm(again.*SettingFields[i].field) == TextForm(read.*SettingFields[i].field));
    }
    FUZZ_CHECK(TextForm(again.WindowX) == "1200" && TextForm(again.WindowHeight) == "4995.5");

    Settings repaired = read;
    RepairForStartup(repaired);
    FUZZ_CHECK(AsNumber(repaired.FontSize1).has_value() && AsNumber(repaired.WindowWidth).value_or(0) > 0);
    FUZZ_CHECK(AsNumber(repaired.ListHeight).value_or(0) >= 1000);
    return 0;
}
