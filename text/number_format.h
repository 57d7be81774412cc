// Numbers as the charts write them.
#pragma once

#include <string>

// v in fixed-point with d decimals (1..10), right-aligned in w characters.
std::string fixedText(double v, int w, int d);
// At least 7 characters, frame.labelDecimals decimals at most.
std::string formatValue(double v);
std::string signAlign(const std::string& text);
std::string formatShort(double v);
std::string groupThousands(const std::string& text);
