#pragma once
// Numbers read from a command line: the whole text is the number (no sign of "+", no space, no
// trailing letters), it is finite and inside its range, and it never wraps around to a smaller
// one ("4294967306" is not 10). Every numeric flag of every shell is read through these.
#include <cstdint>
#include <string_view>

namespace platform {

// A whole number in lowest..highest.
bool parseWholeNumber(std::string_view text, int64_t lowest, int64_t highest, int64_t& out);

// A decimal number ("0.5", "7", "1e3") in lowest..highest; with `aboveLowest` the lowest value
// itself is refused ("more than 0"). Not-a-number and infinities are refused.
bool parseDecimalNumber(std::string_view text, double lowest, double highest, bool aboveLowest, double& out);

// One or more decimal digits and nothing else (a coin count in the big numbers' own form).
bool isDigits(std::string_view text);

}  // namespace platform
