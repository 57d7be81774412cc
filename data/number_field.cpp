#include "data/number_field.h"

#include <charconv>
#include <cstdint>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i;
}

// Power of ten of the leading digit, so that the value lies in
// [10^k, 10^(k+1)); false when every digit is 0.
bool leadingPower(std::string_view whole, std::string_view fraction, int exponent, int& k) {
    for (std::size_t j = 0; j < whole.size(); ++j) {
        if (whole[j] != '0') {
            k = static_cast<int>(whole.size() - j - 1) + exponent;
            return true;
        }
    }
    for (std::size_t j = 0; j < fraction.size(); ++j) {
        if (fraction[j] != '0') {
            k = -static_cast<int>(j + 1) + exponent;
            return true;
        }
    }
    return false;
}

}  // namespace

bool parseNumberField(std::string_view field, double& value) {
    if (parseShortDecimal(field, value) == field.size() && !field.empty()) {
        return true;
    }
    return parseNumberFieldGeneral(field, value);
}

bool parseNumberFieldGeneral(std::string_view field, double& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    std::size_t wholeStart = i;
    i = skipDigits(field, i);
    std::string_view whole = field.substr(wholeStart, i - wholeStart);
    bool point = false;
    std::string_view fraction;
    if (i < field.size() && field[i] == '.') {
        point = true;
        std::size_t fractionStart = ++i;
        i = skipDigits(field, i);
        fraction = field.substr(fractionStart, i - fractionStart);
    }
    if (whole.empty() && !point) {
        return false;
    }
    int exponent = 0;
    if (i < field.size() && (field[i] == 'E' || field[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
            exponentNegative = field[i] == '-';
            ++i;
        }
        std::size_t digitsStart = i;
        i = skipDigits(field, i);
        if (i == digitsStart) {
            return false;
        }
        for (std::size_t j = digitsStart; j < i; ++j) {
            exponent = exponent * 10 + (field[j] - '0');
            if (exponent > MaxFieldExponent) {
                return false;
            }
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    if (i != field.size()) {
        return false;
    }

    // Settle the far ends by the leading digit's power alone, so the
    // conversion below never leaves the range of a double.
    int k = 0;
    if (!leadingPower(whole, fraction, exponent, k) || k <= -40) {
        value = 0.0;
        return true;
    }
    if (k >= 39) {
        return false;
    }
    // The sign is taken off already; the rest is a form the conversion reads
    // as it stands ("7.", ".5" and "1.5E3" included).
    double magnitude = 0.0;
    const char* first = field.data() + wholeStart;
    const char* last = field.data() + field.size();
    auto [end, ec] = std::from_chars(first, last, magnitude);
    if (ec != std::errc{} || end != last || magnitude > MaxFieldMagnitude) {
        return false;
    }
    if (magnitude < MinFieldMagnitude) {
        value = 0.0;
        return true;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}
