// Numbers as the charts write them.
#pragma once

#include <string>

// v in fixed-point with d decimals (1..10), right-aligned in w characters.
std::string fixedText(double v, int w, int d);
// At least 7 characters, `decimals` decimals at most (the charts pass the
// frame's labelDecimals), trailing zeros and a trailing point dropped.
std::string formatValue(double v, int decimals);
std::string signAlign(const std::string& text);
std::string formatShort(double v);
std::string groupThousands(const std::string& text);
