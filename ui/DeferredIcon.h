#pragma once
#include <QIcon>
#include <functional>

// An icon made by `make` when something first asks for its pixels or sizes, so that an icon nobody shows
// costs nothing. Copies of the icon share what was made.
QIcon DeferredIcon(std::function<QIcon()> make);
