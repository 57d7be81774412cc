#include "chart/x_readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/label_text.h"
#include "chart/time_ticks.h"
#include "chart/x_labels.h"

namespace {

int pointCountOf(const XValues& x) {
    return static_cast<int>(hasLabels(x) ? x.labels.size() : x.positions.size()) - 1;
}

// The first point whose column is at least x, of points whose columns
// never fall: pointCount + 1 when there is none.
int firstPointFrom(const PlotFrame& frame, int x, int pointCount) {
    int low = 1;
    int high = pointCount + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (pointToX(frame, middle) >= x) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// The first point nearest to column cursorX, of points whose columns never
// fall: two searches in place of a look at every point.
int nearestRisingPoint(const PlotFrame& frame, int cursorX, int pointCount) {
    const int after = firstPointFrom(frame, cursorX, pointCount);
    if (after == 1) {
        return 1;
    }
    const int before = pointToX(frame, after - 1);
    if (after > pointCount || cursorX - before <= pointToX(frame, after) - cursorX) {
        // The first point of the column before: it comes first in order.
        return firstPointFrom(frame, before, pointCount);
    }
    return after;
}

// The point a column stands for: the group it lies in on bars, else the
// point nearest to it.
int pointAt(const PlotFrame& frame, int cursorX, int pointCount) {
    int p = 1;
    if (frame.barGroups && frame.xStep > 0.0) {
        p = static_cast<int>(std::floor((cursorX - frame.plotLeft) / frame.xStep)) + 1;
    } else if (frame.xPositions != nullptr && frame.xRises) {
        p = nearestRisingPoint(frame, cursorX, pointCount);
    } else if (frame.xPositions != nullptr) {
        int nearest = INT32_MAX;
        for (int q = 1; q <= pointCount; ++q) {
            const int distance = std::abs(pointToX(frame, q) - cursorX);
            if (distance < nearest) {
                nearest = distance;
                p = q;
            }
        }
    } else if (frame.xStep > 0.0) {
        p = roundHalfAway((cursorX - frame.plotLeft) / frame.xStep) + 1;
    }
    return std::clamp(p, 1, std::max(pointCount, 1));
}

// A number with the decimals one pixel tells apart, without trailing zeros.
std::string numberReadout(double value, double unitsPerPixel) {
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(unitsPerPixel))), 0, 9);
    std::string out = axisNumber(value, decimals);
    if (out.find('.') != std::string::npos && out.find('e') == std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

// The x of a point under its bars, as far as the data's times go (the form
// their labels take).
std::string pointReadout(const PlotFrame& frame, const XValues& x, int p) {
    const double position = x.positions[static_cast<std::size_t>(p)];
    if (x.kind == XKind::Numbers) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g", position);
        return text;
    }
    switch (static_cast<TimeLabelForm>(frame.timeLabelForm)) {
    case TimeLabelForm::Year:
    case TimeLabelForm::Month:
    case TimeLabelForm::Day:
        return timeReadout(x, position, 86400.0);
    case TimeLabelForm::Minute:
    case TimeLabelForm::DayAndMinute:
        return timeReadout(x, position, 60.0);
    case TimeLabelForm::Second:
    case TimeLabelForm::DayAndSecond:
        break;
    }
    return timeReadout(x, position, 1.0);
}

}  // namespace

std::string xReadoutText(const PlotFrame& frame, int cursorX) {
    const XValues& x = *frame.xValues;
    const int pointCount = pointCountOf(x);
    std::string value;
    if (hasLabels(x)) {
        value = std::string(x.labels[static_cast<std::size_t>(pointAt(frame, cursorX, pointCount))]);
    } else if (frame.xPositions != nullptr) {
        const double unitsPerPixel = 1.0 / frame.xPixelsPerUnit;
        const double at = frame.xLeft + (cursorX - frame.plotLeft) * unitsPerPixel;
        value = x.kind == XKind::Times ? timeReadout(x, at, unitsPerPixel) : numberReadout(at, unitsPerPixel);
    } else {
        value = pointReadout(frame, x, pointAt(frame, cursorX, pointCount));
    }
    // As the value readouts: a blank before all but a minus sign, when
    // there is room for it.
    std::string text = "x:";
    if (!value.starts_with('-') && labelLength(value) + 3 <= MaxXReadoutLength) {
        text += ' ';
    }
    return text + cutLabel(value, MaxXReadoutLength - labelLength(text));
}
