#include "WestonDesktop.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr const char* Socket = "korvane-test";

// Runs a command with these variables added and gives its standard output.
std::string Output(const std::map<std::string, std::string>& variables, const std::string& command) {
    std::string line = "env";
    for (const auto& [name, value] : variables) line += " '" + name + "=" + value + "'";
    std::string text;
    if (FILE* pipe = ::popen((line + " " + command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
        ::pclose(pipe);
    }
    return text;
}

std::string FileText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

}  // namespace

WestonDesktop::WestonDesktop(const std::string& folder, bool withXWayland) : Folder(folder) {
    KeepOrphans();  // weston's shell, keyboard and XWayland are reaped here
    if (StartDisplay()) StartWeston(withXWayland);
}

bool WestonDesktop::Fail(const std::string& failure) {
    Failure = failure;
    return false;
}

WestonDesktop::~WestonDesktop() {
    Weston.reset();
    Xvfb.reset();
}

// -displayfd picks a free display and says which once the server is ready.
bool WestonDesktop::StartDisplay() {
    const auto number =
        StartReporting(Xvfb, {"/usr/bin/Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24"}, {}, 20s);
    if (!number) return Fail("Xvfb did not start");
    OuterDisplay = ":" + *number;
    return true;
}

bool WestonDesktop::StartWeston(bool withXWayland) {
    RuntimeFolder = Folder + "/runtime";
    if (::mkdir(RuntimeFolder.c_str(), 0700) != 0) return Fail("no runtime folder");
    const std::string log = Folder + "/weston.log";
    std::vector<std::string> command{"/usr/bin/weston", "--backend=x11-backend.so", "--use-pixman",
                                     std::string("--socket=") + Socket, "--width=1024", "--height=768",
                                     "--idle-time=0", "--debug", "--log=" + log};
    if (withXWayland) command.push_back("--xwayland");
    ChildOptions options;
    options.Environment = {{"DISPLAY", OuterDisplay}, {"XDG_RUNTIME_DIR", RuntimeFolder}, {"XDG_CONFIG_HOME", Folder}};
    options.Unset = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
    Weston = std::make_unique<ChildProcess>(command, options);
    if (!Weston->Started()) return Fail("weston did not start");
    // Ready once the shell shows its panel, and XWayland, when asked for, has a display.
    if (!WaitUntil([&] { return SceneGraph().find("panel for output") != std::string::npos; }, 20s))
        return Fail("weston showed no desktop:\n" + FileText(log));
    if (withXWayland) {
        const std::regex listening("xserver listening on display (:[0-9]+)");
        const bool listens = WaitUntil(
            [&] {
                std::smatch found;
                const std::string text = FileText(log);
                if (!std::regex_search(text, found, listening)) return false;
                XWaylandDisplay = found[1];
                return true;
            },
            20s);
        if (!listens) return Fail("weston offered no XWayland:\n" + FileText(log));
    }
    return true;
}

std::map<std::string, std::string> WestonDesktop::WaylandClient() const {
    return {{"WAYLAND_DISPLAY", Socket}, {"XDG_RUNTIME_DIR", RuntimeFolder}};
}

std::map<std::string, std::string> WestonDesktop::XWaylandClient() const {
    return {{"DISPLAY", XWaylandDisplay}, {"XDG_RUNTIME_DIR", RuntimeFolder}};
}

std::string WestonDesktop::SceneGraph() const {
    return Output(WaylandClient(), "timeout 5 /usr/bin/weston-debug scene-graph");
}

std::optional<ViewBox> WestonDesktop::TopLevel(const std::string& title) const {
    const std::regex view("top-level window '" + title + "'[^\\n]*\\n\\s*position: \\((-?[0-9]+), (-?[0-9]+)\\) -> "
                          "\\((-?[0-9]+), (-?[0-9]+)\\)");
    const std::string graph = SceneGraph();
    std::smatch found;
    if (!std::regex_search(graph, found, view)) return std::nullopt;
    const int left = std::stoi(found[1]), top = std::stoi(found[2]);
    return ViewBox{left, top, std::stoi(found[3]) - left, std::stoi(found[4]) - top};
}

bool WestonDesktop::PopupShown() const {
    const std::string graph = SceneGraph();
    return graph.find("role xdg_popup") != std::string::npos ||
           std::regex_search(graph, std::regex("role \\(null\\)[^\\n]*\\[no description available\\]"));
}

void WestonDesktop::Keys(const std::string& keys) const {
    Output({{"DISPLAY", OuterDisplay}}, "/usr/bin/xdotool key " + keys);
}

// Weston's x11 backend moves its pointer by the X pointer's steps, from wherever its own pointer was,
// and stops it at the output's edges, as the X server stops its own at the screen's: after a move to the
// far corner and back to 0,0 both rest at 0,0, and from there they go together.
void WestonDesktop::Click(int x, int y) const {
    const std::map<std::string, std::string> display{{"DISPLAY", OuterDisplay}};
    Output(display, "/usr/bin/xdotool mousemove 4000 4000 mousemove 0 0");
    Output(display, "/usr/bin/xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}
