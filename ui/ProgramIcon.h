#pragma once
#include <QIcon>

// The window icon of every Korvane window, drawn from icons/korvane.svg at the usual icon sizes when first
// asked for.
QIcon ProgramIcon();
