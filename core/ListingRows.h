#pragma once
// The rows of the engine's variable listing, one per variable ("name = value", as getHensuu lists it) and
// an empty last one, and what changed since the rows were last taken: so that the list redraws the rows
// that differ and nothing else, and a long listing is neither made nor cut again at every Enter.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Calc.h"

class ListingRows {
public:
    // Rows are compared by index. Every row that differs among those both takes have lies in [First, Last),
    // and the rows at both ends of that range differ; the rows from the smaller count up to the larger
    // were added or removed.
    struct Change {
        size_t First = 0;
        size_t Last = 0;
        size_t OldCount = 0;
        size_t NewCount = 0;
        bool operator==(const Change&) const = default;
    };

    // The rows of the engine's variables now: as many as getHensuu's listing has pieces between and after
    // its "@"s; none without variables.
    Change Refresh(const Calc& engine);

    size_t Count() const { return Rows.size(); }
    std::string_view Row(size_t row) const { return Rows[row]; }

private:
    std::vector<std::string> Rows;
    Calc::VariableMoment Taken;  // the values the rows show
    std::string Separator;       // the decimal separator they show them with
};
