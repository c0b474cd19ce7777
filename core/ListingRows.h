#pragma once
// The rows of a variable listing ("name = value@" per variable), kept as the listing's own text, and what
// changed when a new listing takes its place: so that the list redraws the rows that differ and nothing
// else, and a long listing is not cut into a hundred thousand strings at every Enter.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ListingRows {
public:
    // Rows are compared by index. Every row that differs among those both listings have lies in
    // [First, Last), and where the listings end with "@", as the engine's do, the rows at both ends of
    // that range differ; the rows from the smaller count up to the larger were added or removed.
    struct Change {
        size_t First = 0;
        size_t Last = 0;
        size_t OldCount = 0;
        size_t NewCount = 0;
        bool operator==(const Change&) const = default;
    };

    // The listing split at every "@", as many rows as there are "@" plus one; the empty text has no rows.
    Change Replace(std::string listing);

    size_t Count() const { return Starts.size(); }
    std::string_view Row(size_t row) const;

private:
    std::string Listing;
    std::vector<size_t> Starts;  // where each row begins in Listing; each row ends before the next one's "@"
};
