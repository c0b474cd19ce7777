#pragma once
// The array of C strings that posix_spawn takes for a child's arguments or environment.

#include <string>
#include <vector>

// Points into `strings`, which must outlive it; ends with the null pointer.
inline std::vector<char*> ArgumentVector(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}
