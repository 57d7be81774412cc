// The leading decimal digits of a number, as the number texts round them.
#pragma once

#include <array>

inline constexpr int TakenDigits = 12;

// The 12 significant digits of a finite a >= 0, correctly rounded from the
// binary value, and the decimal exponent of the first one (a = d1.d2d3... *
// 10^exponent).  Zero gives twelve 0 digits and exponent 0.
struct DecimalDigits {
    std::array<int, TakenDigits + 1> digit{};  // one spare place for a carry
    int exponent = 0;
};

DecimalDigits takeDigits(double a);
