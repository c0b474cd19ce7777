// Korvane on a real compositor: natively on Wayland, with Qt's title bar and without one, and as an X11
// client through XWayland; started with a saved geometry and without config.ini, and ended five times in a
// row as a user ends it, through メニュー → 終了 typed on the keyboard or a click on the close box. The
// compositor alone places the window, and the numbers written never drift.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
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

// How the user ends the program: メニュー → 終了 typed on the keyboard, or a click on the close box.
enum class Ending { Menu, CloseBox };

struct Offset {
    int FromRight = 0, FromTop = 0;
};

// The close box's middle, from the top right corner of what weston shows of the window: Qt's own title
// bar on Wayland, weston's frame (with its shadow) around an X11 window; none without a title bar.
std::optional<Offset> CloseBox(Client kind) {
    switch (kind) {
    case Client::WaylandWithTitleBar: return Offset{18, 14};
    case Client::XWayland: return Offset{52, 46};
    case Client::WaylandWithoutTitleBar: return std::nullopt;
    }
    return std::nullopt;
}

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
        if (HasFailure()) std::cerr << "weston's log:\n" << std::ifstream(Dir / "weston.log").rdbuf() << "\n";
        if (!Dir.empty()) fs::remove_all(Dir);
    }

    bool WrittenSince(fs::file_time_type start) const {
        const fs::path file = Dir / "work/config.ini";
        return fs::exists(file) && fs::last_write_time(file) >= start;
    }

    struct Run {
        std::map<std::string, std::string> Written;
        ViewBox Shown;
    };

    // Starts korvane in the work folder, waits for its window, lets `user` act on it, ends it as `ending`
    // says and reads back what it wrote; nothing when a step failed (the failure is reported).
    std::optional<Run> StartAndEnd(Ending ending, const std::function<void()>& user = [] {}) {
        const Client kind = GetParam().Kind;
        ChildOptions options;
        options.Environment = kind == Client::XWayland ? Desktop->XWaylandClient() : Desktop->WaylandClient();
        options.Environment["QT_QPA_PLATFORM"] = kind == Client::XWayland ? "xcb" : "wayland";
        options.Environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (Dir / "no-bus").string();
        if (kind == Client::WaylandWithoutTitleBar) options.Environment["QT_WAYLAND_DISABLE_WINDOWDECORATION"] = "1";
        options.Unset = {kind == Client::XWayland ? "WAYLAND_DISPLAY" : "DISPLAY",
                         "QT_WAYLAND_DISABLE_WINDOWDECORATION",
                         "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "XDG_SESSION_TYPE"};
        options.WorkingDirectory = (Dir / "work").string();
        const auto before = fs::file_time_type::clock::now();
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
        user();
        const auto status = ending == Ending::Menu ? EndThroughTheMenu(korvane) : EndThroughTheCloseBox(korvane);
        if (status != 0) return std::nullopt;
        if (!WrittenSince(before)) {
            ADD_FAILURE() << "korvane ended without writing config.ini";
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

    // The first keys may come before the compositor has given the new window the keyboard, and on a busy
    // machine the menu may show only after the next try has closed it again: each try starts from no open
    // menu, and 終了 is chosen only from a menu that is shown.
    std::optional<int> EndThroughTheMenu(ChildProcess& korvane) {
        std::optional<int> status;
        int menusShown = 0;
        for (int attempt = 0; attempt < 5 && !status; ++attempt) {
            Desktop->Keys("Escape");
            Desktop->Keys("alt+m");
            if (!WaitUntil([&] { return Desktop->PopupShown(); }, 3s)) continue;
            ++menusShown;
            Desktop->Keys("x");
            status = korvane.WaitForExit(5s);
        }
        if (status != 0)
            ADD_FAILURE() << "メニュー → 終了 did not end korvane with status 0; the menu showed " << menusShown
                          << " times in 5 tries";
        return status;
    }

    std::optional<int> EndThroughTheCloseBox(ChildProcess& korvane) {
        const std::optional<Offset> box = CloseBox(GetParam().Kind);
        std::optional<int> status;
        for (int attempt = 0; attempt < 3 && box && !status; ++attempt) {
            const auto shown = Desktop->TopLevel("Korvane");
            if (!shown) break;
            Desktop->Click(shown->Left + shown->Width - box->FromRight, shown->Top + box->FromTop);
            status = korvane.WaitForExit(5s);
        }
        if (status != 0) ADD_FAILURE() << "a click on the close box did not end korvane with status 0";
        return status;
    }

    fs::path Dir;
    std::unique_ptr<WestonDesktop> Desktop;
};

// Every other run ends through the close box, where the window has one.
TEST_P(KorvaneOnWeston, FiveRunsInARowWriteTheSameGeometryAndShowTheSameWindow) {
    if (GetParam().Config) std::ofstream(Dir / "work/config.ini") << GetParam().Config;
    std::optional<ViewBox> firstShown;
    for (int number = 1; number <= 5; ++number) {
        const bool byCloseBox = number % 2 == 0 && CloseBox(GetParam().Kind);
        const auto run = StartAndEnd(byCloseBox ? Ending::CloseBox : Ending::Menu);
        ASSERT_TRUE(run) << "run " << number;
        EXPECT_EQ(run->Written, GetParam().Written) << "run " << number;
        if (!firstShown) firstShown = run->Shown;
        // The compositor chooses the place; the size is the program's.
        EXPECT_EQ(run->Shown.Width, firstShown->Width) << "run " << number;
        EXPECT_EQ(run->Shown.Height, firstShown->Height) << "run " << number;
    }
}

// Maximised through the compositor's own key (Super+Shift+M), the window is saved at the size it had
// then, the one size the user made, and comes back at it. Natively only: weston's X11 window manager
// answers the key for an X11 window by dropping its frame, not by maximising it.
class KorvaneMaximisedOnWeston : public KorvaneOnWeston {};

TEST_P(KorvaneMaximisedOnWeston, ASizeTheUserMadeIsWrittenAndThenKept) {
    if (GetParam().Config) std::ofstream(Dir / "work/config.ini") << GetParam().Config;
    std::optional<ViewBox> maximised;
    const auto made = StartAndEnd(Ending::Menu, [&] {
        Desktop->Keys("super+shift+m");
        WaitUntil(
            [&] {
                maximised = Desktop->TopLevel("Korvane");
                return maximised && maximised->Width == 1024;
            },
            5s);
    });
    ASSERT_TRUE(made);
    ASSERT_TRUE(maximised);
    ASSERT_EQ(maximised->Width, 1024) << "not maximised";
    EXPECT_GT(std::stof(made->Written.at("WindowWidth")), std::stof(GetParam().Written.at("WindowWidth")));
    EXPECT_GT(std::stof(made->Written.at("WindowHeight")), std::stof(GetParam().Written.at("WindowHeight")));
    EXPECT_EQ(made->Written.at("WindowX"), GetParam().Written.at("WindowX"));
    EXPECT_EQ(made->Written.at("WindowY"), GetParam().Written.at("WindowY"));
    for (int number = 2; number <= 5; ++number) {
        const auto run = StartAndEnd(Ending::Menu);
        ASSERT_TRUE(run) << "run " << number;
        EXPECT_EQ(run->Written, made->Written) << "run " << number;
        EXPECT_EQ(run->Shown.Width, maximised->Width) << "run " << number;
        EXPECT_EQ(run->Shown.Height, maximised->Height) << "run " << number;
    }
}

const Variant Wayland[] = {
    {"WaylandSaved", Client::WaylandWithTitleBar, SavedGeometry, SavedNumbers},
    {"WaylandNoFile", Client::WaylandWithTitleBar, nullptr, DefaultNumbers},
    {"WaylandWithoutTitleBarSaved", Client::WaylandWithoutTitleBar, SavedGeometry, SavedNumbers},
    {"WaylandWithoutTitleBarNoFile", Client::WaylandWithoutTitleBar, nullptr, DefaultNumbers},
};
const Variant XWayland[] = {
    {"XWaylandSaved", Client::XWayland, SavedGeometry, SavedNumbers},
    {"XWaylandNoFile", Client::XWayland, nullptr, DefaultNumbers},
};
const auto VariantName = [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.Name); };

INSTANTIATE_TEST_SUITE_P(Wayland, KorvaneOnWeston, testing::ValuesIn(Wayland), VariantName);
INSTANTIATE_TEST_SUITE_P(XWayland, KorvaneOnWeston, testing::ValuesIn(XWayland), VariantName);
INSTANTIATE_TEST_SUITE_P(Wayland, KorvaneMaximisedOnWeston, testing::ValuesIn(Wayland), VariantName);

}  // namespace
