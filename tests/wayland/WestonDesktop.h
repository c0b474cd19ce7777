#pragma once
// A Wayland desktop of a test's own: an X server without a screen, and weston on it through its x11
// backend, so that keys typed on that X display (with xdotool) reach the focused Wayland client. Weston
// has a private runtime folder and socket, and with XWayland an X display of its own for X11 clients.
// Everything it starts ends with it.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ChildProcess.h"

// Asks until the answer is yes or the time is up; what is asked of weston comes true a little later.
template <typename Ready>
bool WaitUntil(Ready ready, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct ViewBox {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const ViewBox&, const ViewBox&) = default;
};

class WestonDesktop {
public:
    WestonDesktop(const std::string& folder, bool withXWayland);  // on failure, Error() says what did not start
    ~WestonDesktop();

    const std::string& Error() const { return Failure; }
    // What a client needs to reach the compositor (WAYLAND_DISPLAY, XDG_RUNTIME_DIR) or, for an X11
    // client, XWayland (DISPLAY, XDG_RUNTIME_DIR).
    std::map<std::string, std::string> WaylandClient() const;
    std::map<std::string, std::string> XWaylandClient() const;

    // What weston shows, as its debug stream "scene-graph" tells it.
    std::string SceneGraph() const;
    // The place and size, on weston's output, of the top-level window with this title, frame included.
    std::optional<ViewBox> TopLevel(const std::string& title) const;
    // Whether a menu is open: a pop-up of a Wayland client or an override-redirect window of an X11 one.
    bool PopupShown() const;
    // Types on weston's seat, as xdotool names keys ("alt+m").
    void Keys(const std::string& keys) const;
    // Clicks the left button at this point of weston's output.
    void Click(int x, int y) const;

private:
    bool StartDisplay();
    bool StartWeston(bool withXWayland);
    bool Fail(const std::string& failure);

    std::string Folder, RuntimeFolder, OuterDisplay, XWaylandDisplay, Failure;
    std::unique_ptr<ChildProcess> Xvfb, Weston;
};
