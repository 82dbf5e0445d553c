#pragma once

#include <string>

namespace vorlith {

// A number through a fixed-point pattern such as "0.0##" (at least one and at most three
// decimals) or "0.##" (at most two): an integer part of at least one digit, then the optional
// decimals with trailing zeros dropped down to the required ones. Rounds halves away from zero
// and always writes "." as the decimal point.
std::string FormatPattern(double value, int requiredDecimals, int optionalDecimals);

// "0.0##": at least one and at most three decimals, as versions are written ("1.0").
inline std::string FormatOneToThreeDecimals(double value) {
    return FormatPattern(value, 1, 2);
}
// "0.##": at most two decimals, as the Frame Properties boxes show coordinates.
inline std::string FormatUpToTwoDecimals(double value) {
    return FormatPattern(value, 0, 2);
}

} // namespace vorlith
