#pragma once
// Where the main window comes up, in pixels: the saved outer rectangle brought onto the screen's
// available area, and the smallest window that keeps the menu bar and the console usable.

struct ScreenBox {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

struct ScreenSize {
    int Width = 0, Height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The wanted rectangle comes as doubles, since a saved size of 1E+30 twips has no int in pixels.
// Each size is held first to the minimum, then to the area: a window too large for the screen shrinks to
// the area, one that fits keeps its size, and a size that is no number takes the minimum. Then each edge
// moves just far enough for the whole window to lie on the area, so a window partly off the screen slides
// back and keeps its size. Where the minimum is larger than the area, the minimum wins and the window
// starts at the area's left and top edges, where its title bar and menus can be reached.
ScreenBox FitOntoArea(double left, double top, double width, double height, const ScreenBox& area,
                      const ScreenSize& minimum);

// The margins of the layout are measured from the window's outer edges, so the window must be at least
// the hidden panel's margin high to give the console any height; the client area must also hold the menu
// bar and the status bar. Beyond both, one line of the console stays visible.
int MinimumClientHeight(int menuBarHeight, int statusBarHeight, int hiddenPanelMargin, int consoleLineHeight);
