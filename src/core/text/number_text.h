#pragma once

#include <string>
#include <string_view>

namespace vorlith {

// A single in the general number format: at most 7 significant digits, "." as the decimal point,
// trailing zeros dropped, a 0 before the point of magnitudes below 1 and no blanks: -1.833333,
// 0.8333333, -2. Exponent form is used when the exponent of the value rounded to 7 digits is
// below -4 or 7 and above, the rule of the Basic general format: 0.0001 but 1E-05, 9999999 but
// 1E+07, 1.5E+10 (a mantissa, "E", a sign and at least two exponent digits). Negative zero gives
// "0"; infinities and NaN give "Infinity", "-Infinity" and "NaN", which read back as 0.
std::string FormatSingle(float value);

// The number at the start of a text: blanks (spaces and tabs) skipped, then the longest
// beginning that reads as an optional sign, digits, an optional "." and more digits (at least
// one digit in all), and an optional exponent (E or e, an optional sign, digits). 0 when the
// text begins with no number: "abc" and "-" give 0, "  1.5xyz" 1.5, "1e" 1, ".5" 0.5.
// A magnitude too large for a double gives an infinity of its sign, one too small 0.
double LeadingNumber(std::string_view text);

// Whether the text, blanks around it aside, is one number as LeadingNumber reads it and nothing
// more: " -0.5 ", "1.", ".5" and "1E3" are, "1 2", "2.5abc", "1e" and "" are not.
bool IsNumberText(std::string_view text);

// A number typed into a box, read as the dialogs read it: blanks, tabs and line feeds are
// ignored wherever they stand, then the leading number is taken as LeadingNumber takes it. "1 2"
// reads 12, "- 5" -5, "2.5abc" 2.5, and a text with no number 0. The result is never NaN: names
// such as "nan" or "inf" are no numbers and read 0; only a magnitude beyond a double gives an
// infinity.
double TypedNumber(std::string_view text);

// The single nearest to the value, a value beyond the range of a single (an infinity included)
// giving the largest finite single of its sign, so that no conversion overflows.
float ClampToSingle(double value);

} // namespace vorlith
