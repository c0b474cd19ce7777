#pragma once
// What the window system lets the program know about its main window.

#include <QGuiApplication>
#include <QString>

// A Wayland compositor places each window itself and tells a client nothing of where it is: Qt reports
// the window at 0,0 and its frame at the negative offset of the title bar it draws. There the client size
// is the one size the program both sets and reads back, and no position read from the window is real.
inline bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
