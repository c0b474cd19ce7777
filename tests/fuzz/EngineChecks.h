#pragma once
// The promises that every engine target checks.

#include <string_view>

#include "Calc.h"

bool IsValidUtf8(std::string_view text);

// One of the messages the engine reports, or none.
bool IsEngineMessage(std::string_view message);

// Whether the listing has every variable once, each value shown as the program shows numbers.
bool IsWellFormedListing(std::string_view listing);

// One statement on an engine without the cache; its compiled run must give what its queue gives run
// step by step, value bit for bit, message and variables alike.
double RunChecked(Calc& engine, std::string_view statement);

// Engines that must agree on every line: one with the cache and one without, each statement of which
// is checked as RunChecked does; one without the cache that takes every statement of more than a
// character or two through the stages in windows of a few characters (the cached one does so after
// every second restart); and one with the cache that runs each statement of the line alone, the plain
// way, which must find and store the same statements as the one given whole lines.
class CheckedSession {
public:
    CheckedSession() { Restart(); }
    void Restart();
    void SetVariable(std::string_view name, double value);
    // A line is cut at ":" as the engine cuts it. When every variable is finite, so is the line's value.
    void RunLine(std::string_view line);
    // Both engines hold the same variables, and the listing shows each once as a number text.
    void CheckVariables() const;

private:
    Calc cached, uncached, windowed, piecewise;
    int Restarts = 0;
};
