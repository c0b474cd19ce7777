// Korvane on a real compositor: natively on Wayland, with Qt's title bar and without one, and as an X11
// client through XWayland; started with a saved geometry and without config.ini, and ended five times in a
// row as a user ends it, through メニュー → 終了 typed on the keyboard. The compositor alone places the
// window, and the numbers written never drift.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../ScratchFolder.h"
#include "WestonDesktop.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

enum class Client { WaylandWithTitleBar, WaylandWithoutTitleBar, XWayland };

struct Variant {
    const char* Name;
    Client Kind;
    const char* Config;  // config.ini before the first start, or nullptr for none
    std::map<std::string, std::string> Written;  // the window's keys of config.ini after every run
};

void PrintTo(const Variant& variant, std::ostream* out) { *out << variant.Name; }

const char* const SavedGeometry = "WindowX=1200\r\nWindowY=900\r\nWindowWidth=6000\r\nWindowHeight=5400\r\n";
const std::map<std::string, std::string> SavedNumbers{
    {"WindowX", "1200"}, {"WindowY", "900"}, {"WindowWidth", "6000"}, {"WindowHeight", "5400"}};
const std::map<std::string, std::string> DefaultNumbers{
    {"WindowX", "0"}, {"WindowY", "0"}, {"WindowWidth", "5000"}, {"WindowHeight", "5000"}};

class KorvaneOnWeston : public testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        if (!std::getenv("KORVANE_COMPOSITOR_TESTS")) GTEST_SKIP() << "run under a compositor by scripts/legs/wayland";
        if (GetParam().Kind == Client::XWayland && !fs::exists("/usr/bin/Xwayland"))
            GTEST_SKIP() << "weston offers no XWayland here";
        Dir = MakeScratchFolder("korvane-weston");
        ASSERT_FALSE(Dir.empty());
        fs::create_directory(Dir / "work");
        Desktop = std::make_unique<WestonDesktop>(Dir.string(), GetParam().Kind == Client::XWayland);
        ASSERT_EQ(Desktop->Error(), "");
    }
    void TearDown() override {
        Desktop.reset();
        if (!Dir.empty()) fs::remove_all(Dir);
    }

    struct Run {
        std::map<std::string, std::string> Written;
        ViewBox Shown;
    };

    // Starts korvane in the work folder, waits for its window, ends it through the menu and reads back
    // what it wrote; nothing when a step failed (the failure is reported).
    std::optional<Run> StartAndEnd() {
        const Client kind = GetParam().Kind;
        ChildOptions options;
        options.Environment = kind == Client::XWayland ? Desktop->XWaylandClient() : Desktop->WaylandClient();
        options.Environment["QT_QPA_PLATFORM"] = kind == Client::XWayland ? "xcb" : "wayland";
        options.Environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (Dir / "no-bus").string();
        if (kind == Client::WaylandWithoutTitleBar) options.Environment["QT_WAYLAND_DISABLE_WINDOWDECORATION"] = "1";
        options.Unset = {kind == Client::XWayland ? "WAYLAND_DISPLAY" : "DISPLAY", "QT_WAYLAND_DISABLE_WINDOWDECORATION",
                         "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "XDG_SESSION_TYPE"};
        options.WorkingDirectory = (Dir / "work").string();
        ChildProcess korvane({KORVANE}, options);

        Run run;
        if (!WaitUntil(
                [&] {
                    const auto shown = Desktop->TopLevel("Korvane");
                    if (shown) run.Shown = *shown;
                    return shown.has_value();
                },
                20s)) {
            ADD_FAILURE() << "the window never came up";
            return std::nullopt;
        }
        // The first keys may come before the compositor has given the new window the keyboard.
        bool menuOpen = false;
        for (int attempt = 0; attempt < 5 && !menuOpen; ++attempt) {
            Desktop->Keys("alt+m");
            menuOpen = WaitUntil([&] { return Desktop->PopupShown(); }, 2s);
        }
        if (!menuOpen) {
            ADD_FAILURE() << "Alt+M opened no menu";
            return std::nullopt;
        }
        Desktop->Keys("x");
        const auto status = korvane.WaitForExit(20s);
        if (status != 0) {
            ADD_FAILURE() << "終了 did not end korvane with status 0";
            return std::nullopt;
        }
        // Gone from the screen before the next start looks for its window.
        WaitUntil([&] { return !Desktop->TopLevel("Korvane"); }, 5s);

        std::ifstream file(Dir / "work/config.ini");
        for (std::string line; std::getline(file, line);) {
            if (line.ends_with('\r')) line.pop_back();
            const size_t equals = line.find('=');
            if (equals != std::string::npos && line.starts_with("Window") && !line.starts_with("WindowColor"))
                run.Written[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return run;
    }

    fs::path Dir;
    std::unique_ptr<WestonDesktop> Desktop;
};

TEST_P(KorvaneOnWeston, FiveRunsInARowWriteTheSameGeometryAndShowTheSameWindow) {
    if (GetParam().Config) std::ofstream(Dir / "work/config.ini") << GetParam().Config;
    std::optional<ViewBox> firstShown;
    for (int number = 1; number <= 5; ++number) {
        const auto run = StartAndEnd();
        ASSERT_TRUE(run) << "run " << number;
        EXPECT_EQ(run->Written, GetParam().Written) << "run " << number;
        if (!firstShown) firstShown = run->Shown;
        // The compositor chooses the place; the size is the program's.
        EXPECT_EQ(run->Shown.Width, firstShown->Width) << "run " << number;
        EXPECT_EQ(run->Shown.Height, firstShown->Height) << "run " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clients, KorvaneOnWeston,
    testing::Values(Variant{"WaylandSaved", Client::WaylandWithTitleBar, SavedGeometry, SavedNumbers},
                    Variant{"WaylandNoFile", Client::WaylandWithTitleBar, nullptr, DefaultNumbers},
                    Variant{"WaylandWithoutTitleBarSaved", Client::WaylandWithoutTitleBar, SavedGeometry, SavedNumbers},
                    Variant{"WaylandWithoutTitleBarNoFile", Client::WaylandWithoutTitleBar, nullptr, DefaultNumbers},
                    Variant{"XWaylandSaved", Client::XWayland, SavedGeometry, SavedNumbers},
                    Variant{"XWaylandNoFile", Client::XWayland, nullptr, DefaultNumbers}),
    [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.Name); });

}  // namespace
