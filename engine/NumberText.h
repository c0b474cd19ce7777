#pragma once
#include <string>

// A double as the program shows it: at most 15 significant digits, plain decimal for exponents
// -4 to 14 and "E" form outside, the locale's decimal separator; negative zero shows as 0.
std::string NumberText(double value);
