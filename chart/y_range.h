// The y range a chart spans when the command line asks for one (--y-range).
#pragma once

#include <optional>

struct YRangeRequest {
    bool given = false;
    // "auto": the data's least to greatest value, rounded out to the grid step.
    bool automatic = false;
    // A side left out follows the usual scale: 0 or the least value at the
    // bottom, the rounded top or the greatest value at the top.
    std::optional<double> low;
    std::optional<double> high;
};
