// The data sets as text, for comparing what a read or a run left with what
// it should have: points separated by "|", each point's sets 1 to setCount
// separated by blanks, "_" for an absent value.
#pragma once

#include <charconv>
#include <string>

#include "data/data_sets.h"

// The shortest text that reads back as the value.
inline std::string shortestText(double value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

inline std::string setsText(const DataSets& sets) {
    std::string text;
    for (int p = 1; p <= sets.pointCount; ++p) {
        if (p > 1) {
            text += "|";
        }
        for (int s = 1; s <= sets.setCount; ++s) {
            if (s > 1) {
                text += " ";
            }
            text += pointPresent(sets, s, p) ? shortestText(pointValue(sets, s, p)) : "_";
        }
    }
    return text;
}
