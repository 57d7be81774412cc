// The x values and labels a read left, as plain vectors a test compares.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/x_values.h"

// The points' labels, index 0 first.
inline std::vector<std::string> labelTexts(const PointLabels& labels) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        texts.emplace_back(labels[i]);
    }
    return texts;
}

// The points' x positions, index 0 first.
inline std::vector<double> positionsOf(const XPositions& positions) {
    return std::vector<double>(positions.begin(), positions.end());
}
