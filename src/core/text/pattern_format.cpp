#include "core/text/pattern_format.h"

#include <charconv>
#include <cmath>

#include "core/text/number_text.h"

namespace vorlith {

std::string FormatPattern(double value, int requiredDecimals, int optionalDecimals) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    }
    const int decimals = requiredDecimals + optionalDecimals;
    const bool negative = std::signbit(value);
    // The decimal digits of |value| with a few more places than kept, so that the rounding
    // below decides on the exact binary value rather than on a pre-rounded text.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::fixed, decimals + 20);
    std::string digits(buffer, result.ptr);
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);

    // Round half away from zero at the last kept decimal.
    const bool roundUp = fraction[static_cast<std::size_t>(decimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals));
    if (roundUp) {
        std::string all = whole + fraction;
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') {
            all[static_cast<std::size_t>(i--)] = '0';
        }
        if (i < 0) {
            all.insert(all.begin(), '1');
        } else {
            ++all[static_cast<std::size_t>(i)];
        }
        whole = all.substr(0, all.size() - fraction.size());
        fraction = all.substr(whole.size());
    }
    while (static_cast<int>(fraction.size()) > requiredDecimals && fraction.back() == '0') {
        fraction.pop_back();
    }
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    std::string text = (negative && !zero) ? "-" : "";
    text += whole;
    if (decimals > 0) {
        text += '.';
        text += fraction;
    }
    return text;
}

std::string FormatTextUpToTwoDecimals(std::string_view text) {
    if (IsNumberText(text)) {
        if (const double value = LeadingNumber(text); std::isfinite(value)) {
            return FormatUpToTwoDecimals(value);
        }
    }
    return std::string(text);
}

} // namespace vorlith
