// Numbers as the charts write them.
//
// A real's text form keeps at most 11 significant digits.  The rounding is
// done here on decimal digits, not by printf for the wanted decimals: printf
// rounds the binary value (2.675 is stored as 2.67499999...), whereas the
// charts round the 12-digit decimal form, so 2.675 at 2 decimals is 2.68.

#include "text/number_format.h"

#include "text/decimal_digits.h"

#include <array>
#include <cmath>

namespace {

constexpr int MaxKeptDigits = 11;

std::string nonFiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Inf" : "Inf";
}

void padFront(std::string& t, std::size_t width) {
    if (t.size() < width) t.insert(0, width - t.size(), ' ');
}

void removeTrailingZeros(std::string& t) {
    if (t.find('.') == std::string::npos) return;
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
}

}  // namespace

std::string fixedText(double v, int w, int d) {
    if (d < 0) d = 0;
    std::size_t width = static_cast<std::size_t>(w > 0 ? w : 0);
    if (!std::isfinite(v)) {
        std::string t = nonFiniteText(v);
        padFront(t, width);
        return t;
    }
    DecimalDigits x = takeDigits(std::fabs(v));

    // Digits from the exponent's place down to the d-th decimal are wanted;
    // the first digit past the kept ones decides the rounding.  When the
    // wanted places all lie below the leading digit, that dropped digit is a
    // leading zero (or the leading digit itself when it is just one place
    // below), so nothing or one unit of the last decimal survives.
    int wanted = x.exponent + d + 1;
    int kept = wanted < MaxKeptDigits ? wanted : MaxKeptDigits;
    int firstDropped = kept >= 0 ? x.digit[kept] : 0;
    std::array<int, TakenDigits + 1> digit{};
    int exponent = x.exponent;
    for (int i = 0; i < kept; ++i) digit[i] = x.digit[i];
    if (firstDropped >= 5) {
        if (kept <= 0) {
            // Rounds up to one unit of the last decimal place.
            digit[0] = 1;
            kept = 1;
            exponent = -d;
        } else {
            int i = kept - 1;
            while (i >= 0 && digit[i] == 9) digit[i--] = 0;
            if (i >= 0) {
                ++digit[i];
            } else {
                // 99..9 became 100..0: one more integer place.
                for (int j = kept; j > 0; --j) digit[j] = digit[j - 1];
                digit[0] = 1;
                ++exponent;
            }
        }
    } else if (kept <= 0) {
        kept = 0;
    }

    // The digit at decimal place p (10^p); 0 beyond the kept digits.
    auto digitAt = [&](int p) {
        int index = exponent - p;
        return (index >= 0 && index <= kept) ? digit[index] : 0;
    };

    std::string t;
    if (v < 0) t += '-';
    if (exponent >= 0) {
        for (int p = exponent; p >= 0; --p) t += static_cast<char>('0' + digitAt(p));
    } else {
        t += '0';
    }
    t += '.';
    for (int p = -1; p >= -d; --p) t += static_cast<char>('0' + digitAt(p));
    padFront(t, width);
    return t;
}

std::string formatValue(double v, int decimals) {
    std::string t = fixedText(v, 7, decimals);
    removeTrailingZeros(t);
    padFront(t, 7);
    return t;
}

std::string signAlign(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    std::string t = first == std::string::npos ? std::string() : text.substr(first);
    if (t.empty() || t[0] != '-') t.insert(0, 1, ' ');
    return t;
}

std::string formatShort(double v) {
    std::string t = fixedText(v, 1, 10);
    removeTrailingZeros(t);
    return t;
}

std::string groupThousands(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    std::string t = text.substr(first, last - first + 1);

    std::size_t point = t.find('.');
    if (point == std::string::npos) {
        // Each test reads the length as it is after the commas so far.
        if (t.size() > 3) t.insert(t.size() - 3, 1, ',');
        if (t.size() > 7) t.insert(t.size() - 7, 1, ',');
        if (t.size() > 11) t.insert(t.size() - 11, 1, ',');
    } else {
        // The point's position (counted from 1) is not moved on by the
        // commas: each comma goes in front of the three characters before
        // the previous one.
        std::size_t p = point + 1;
        if (p > 4) t.insert(p - 4, 1, ',');
        if (p > 7) t.insert(p - 7, 1, ',');
        if (p > 10) t.insert(p - 10, 1, ',');
    }
    return t;
}
