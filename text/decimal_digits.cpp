#include "text/decimal_digits.h"

#include <charconv>

DecimalDigits takeDigits(double a) {
    // Rounded exactly as printf's "%.11e" rounds, for a fraction of its
    // cost: d.ddddddddddde+XX, at most 1 + 1 + 11 + 2 + 3 characters.
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific,
                                                   TakenDigits - 1);
    DecimalDigits result;
    int count = 0;
    const char* c = text;
    for (; c != end.ptr && *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9' && count < TakenDigits) result.digit[count++] = *c - '0';
    }
    if (c != end.ptr) {
        // e, a sign, then two or three digits.
        const bool negative = c[1] == '-';
        int exponent = 0;
        for (c += 2; c != end.ptr; ++c) exponent = exponent * 10 + (*c - '0');
        result.exponent = negative ? -exponent : exponent;
    }
    return result;
}
