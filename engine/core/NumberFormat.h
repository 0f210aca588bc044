// Whole numbers for people: digits in groups of three ("1,234,567"), the one place counts on screen
// (coins) get their thousands separators.
#pragma once

#include <cstdint>
#include <string>

namespace kd {

// `value` in decimal with `separator` between groups of three digits, no leading zeros; a negative
// value keeps its minus sign in front ("-1,500").
std::string GroupedDigits(int64_t value, char separator = ',');

}  // namespace kd
