// The number syntax of a data file field.
#pragma once

#include <string_view>

// The largest magnitude a value may have, and the smallest that is not taken
// as 0: the largest and smallest normal values of the six-byte real that the
// data file format was made for.
inline constexpr double MaxFieldMagnitude = 1.7014118346046923e38;
inline constexpr double MinFieldMagnitude = 2.938735877055719e-39;
inline constexpr int MaxFieldExponent = 63;

// Converts a whole field: an optional sign, digits with an optional point (or
// a point with optional digits), an optional exponent of -63..63 after "E" or
// "e".  False when the field does not match or its magnitude is above
// MaxFieldMagnitude; a magnitude below MinFieldMagnitude gives 0.
bool parseNumberField(std::string_view field, double& value);
