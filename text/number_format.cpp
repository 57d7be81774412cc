// Placeholder: number formatting is being written.
#include "text/number_format.h"

std::string fixedText(double, int, int) { return {}; }
std::string formatValue(double) { return {}; }
std::string signAlign(const std::string& text) { return text; }
std::string formatShort(double) { return {}; }
std::string groupThousands(const std::string& text) { return text; }
