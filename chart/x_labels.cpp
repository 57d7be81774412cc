#include "chart/x_labels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "chart/axes.h"
#include "chart/chart_scene.h"
#include "chart/label_text.h"
#include "chart/point_columns.h"
#include "chart/time_ticks.h"
#include "platform/screen.h"

namespace {

// The longest name the axis shows, and the characters a label is cut to
// at the least before the labels are thinned, and at the most.
constexpr std::size_t NameLength = 16;
constexpr std::size_t ShortestCut = 6;
constexpr std::size_t ThinnedCut = 10;
constexpr std::size_t LongestLabel = 24;

// A text of this many characters whose bottom row is `bottom` (left and
// bottom justified, as the help lines and the legend are drawn), and the
// label rows it meets: its columns from `left` are taken.
void blockText(LabelRow& row, int left, int bottom, std::size_t characters) {
    if (characters == 0 || bottom < row.top || bottom - 7 > row.top + 7) {
        return;
    }
    row.blocked.emplace_back(left, left + static_cast<int>(characters) * CharacterWidth - 1);
}

// What the help lines and the legend take, drawn as drawHelpAndLegend draws them.
void blockHelpAndLegend(const ChartScene& scene, LabelRow& row) {
    const int maxX = scene.screen.maxX;
    const int maxY = scene.screen.maxY;
    const int helpX = (maxX / 20) * 8;
    blockText(row, helpX, maxY - 35, 43);
    blockText(row, helpX, maxY - 20, 41);
    blockText(row, helpX, maxY - 5, 46);
    if (scene.view.plotType == PlotType::Curve) {
        blockText(row, helpX, maxY - 48, 20);
    }
    const int setCount = scene.sets.setCount;
    if (setCount > 1) {
        const int legendY = maxY - 96 + (MaxSets - setCount) * 15;
        blockText(row, 0, legendY, 3);
        for (int s = 1; s <= setCount; ++s) {
            const std::string& name = scene.sets.names[static_cast<std::size_t>(s)];
            // At most the legend's seven characters after the one it is indented.
            const std::size_t shown =
                name.empty() ? std::to_string(s).size() : std::min<std::size_t>(7, labelLength(name));
            blockText(row, 0, legendY + 15 * s, 1 + shown);
        }
    }
}

bool clearOf(const LabelRow& row, int left, int right) {
    if (left < row.left || right > row.right) {
        return false;
    }
    for (const auto& [first, last] : row.blocked) {
        if (left <= last + LabelGap && right >= first - LabelGap) {
            return false;
        }
    }
    return true;
}

// The ticks that stand clear of the row's other texts; false when two of
// them would touch (the step is too fine).
bool placeTicks(std::vector<XLabel>& labels, const LabelRow& row) {
    std::vector<XLabel> kept;
    int lastRight = INT_MIN / 2;
    for (XLabel& label : labels) {
        const int width = labelWidth(label.text);
        label.left = label.at - width / 2;
        const int right = label.left + width - 1;
        if (!clearOf(row, label.left, right)) {
            continue;
        }
        if (!kept.empty() && label.left - lastRight - 1 < LabelGap) {
            return false;
        }
        lastRight = right;
        kept.push_back(std::move(label));
    }
    labels = std::move(kept);
    return true;
}

// The point labels, in the order of their columns, that stand clear of the
// row's other texts and of the label kept before; one that sticks out of
// the row at an end moves in by up to half its width.
std::vector<XLabel> placePoints(std::vector<XLabel> labels, const LabelRow& row) {
    std::vector<XLabel> kept;
    int lastRight = INT_MIN / 2;
    for (XLabel& label : labels) {
        const int width = labelWidth(label.text);
        int left = label.at - width / 2;
        if (left < row.left && row.left - left <= width / 2) {
            left = row.left;
        }
        if (left + width - 1 > row.right && left + width - 1 - row.right <= width / 2) {
            left = row.right - width + 1;
        }
        if (width == 0 || !clearOf(row, left, left + width - 1) || left - lastRight - 1 < LabelGap) {
            continue;
        }
        label.left = left;
        lastRight = left + width - 1;
        kept.push_back(std::move(label));
    }
    return kept;
}

// The greatest number of ticks an axis could show: one a character pair.
int mostTicks(const PlotFrame& frame) { return std::max(1, frame.plotWidth / (2 * CharacterWidth)); }

// A long set's points at uneven places, the first of each column from left
// to right: a label of another point in the same column would touch it.
std::vector<int> firstPointOfEachColumn(const PlotFrame& frame, int pointCount) {
    std::vector<int> firsts;
    if (columnsRise(frame)) {
        for (int p = 1; p <= pointCount; p = lastPointInColumn(frame, p, pointToX(frame, p), pointCount) + 1) {
            firsts.push_back(p);
        }
        return firsts;
    }
    int least = INT_MAX;
    int greatest = INT_MIN;
    for (int p = 1; p <= pointCount; ++p) {
        least = std::min(least, pointToX(frame, p));
        greatest = std::max(greatest, pointToX(frame, p));
    }
    std::vector<int> firstAt(static_cast<std::size_t>(greatest - least) + 1, 0);
    for (int p = 1; p <= pointCount; ++p) {
        int& first = firstAt[static_cast<std::size_t>(pointToX(frame, p) - least)];
        first = first == 0 ? p : first;
    }
    for (int first : firstAt) {
        if (first != 0) {
            firsts.push_back(first);
        }
    }
    return firsts;
}

std::string xNumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

int pointColumn(const PlotFrame& frame, PlotType kind, int p) {
    const double left = (p - 1) * frame.xStep + frame.xStep / 2;
    switch (kind) {
    case PlotType::Bar:
        return roundHalfAway(frame.plotLeft + left);
    case PlotType::Stacked:
        return roundHalfAway(frame.plotLeft + left - frame.xStep / 5 / 2);
    default:
        return pointToX(frame, p);
    }
}

std::string axisNumber(double value, int decimals) {
    char text[64];
    if (std::fabs(value) >= 1e15) {
        std::snprintf(text, sizeof text, "%.6g", value);
    } else {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    }
    std::string out = text;
    // A tick a hair below 0 is 0, not "-0".
    if (out.starts_with('-') && out.find_first_not_of("-0.") == std::string::npos) {
        out.erase(0, 1);
    }
    return out;
}

LabelRow xLabelRow(const ChartScene& scene, const std::string& name, int& nameLeft) {
    const PlotFrame& frame = scene.frame;
    LabelRow row;
    row.top = frame.zeroY + 4;
    row.left = 0;
    row.right = scene.screen.maxX;
    if (!scene.view.diskMode) {
        blockHelpAndLegend(scene, row);
    }
    for (const ScaleLabel& label : scaleLabels(frame, scene.view.hasNegative, frame.tickStep)) {
        const std::size_t first = label.text.find_first_not_of(' ');
        if (first != std::string::npos && label.y + 3 >= row.top && label.y - 4 <= row.top + 7) {
            row.blocked.emplace_back(static_cast<int>(first) * CharacterWidth,
                                     static_cast<int>(label.text.size()) * CharacterWidth - 1);
        }
    }
    nameLeft = -1;
    if (!name.empty()) {
        const int width = labelWidth(cutLabel(name, NameLength));
        nameLeft = row.right - width + 1;
        row.blocked.emplace_back(nameLeft, row.right);
    }
    // What takes the row from its left end on moves the row's start instead,
    // so that a label there can move in beside it.
    std::sort(row.blocked.begin(), row.blocked.end());
    std::vector<std::pair<int, int>> blocked;
    for (const auto& [first, last] : row.blocked) {
        if (first <= row.left + LabelGap) {
            row.left = std::max(row.left, last + LabelGap + 1);
        } else {
            blocked.emplace_back(first, last);
        }
    }
    row.blocked = std::move(blocked);
    return row;
}

std::vector<XLabel> numberTicks(const PlotFrame& frame, const LabelRow& row) {
    const double from = frame.xLeft;
    const double to = frame.xLeft + frame.plotWidth / frame.xPixelsPerUnit;
    const double span = to - from;
    if (!(span > 0.0) || !std::isfinite(span)) {
        return {};
    }
    const int most = mostTicks(frame);
    int exponent = static_cast<int>(std::floor(std::log10(span / most)));
    for (int tries = 0; tries < 40; ++tries) {
        for (const int mantissa : {1, 2, 5}) {
            const double step = mantissa * std::pow(10.0, exponent);
            if (!(step >= span / most)) {
                continue;
            }
            const double first = std::ceil(from / step - 1e-9);
            const double count = std::floor(to / step + 1e-9) - first + 1;
            // Counted, not stepped: far from 0 a step of 1 may not change k.
            if (!(count <= most + 1)) {
                continue;
            }
            std::vector<XLabel> labels;
            const int decimals = std::max(0, -exponent);
            for (int n = 0; n < static_cast<int>(count); ++n) {
                const double value = (first + n) * step;
                labels.push_back(XLabel{roundHalfAway(xToPixel(frame, value)), 0, axisNumber(value, decimals)});
            }
            if (placeTicks(labels, row)) {
                return labels;
            }
        }
        ++exponent;
    }
    return {};
}

std::vector<XLabel> pointNumberTicks(const PlotFrame& frame, PlotType kind, int pointCount, const LabelRow& row) {
    if (pointCount < 1) {
        return {};
    }
    // The numbers count from the first point kept (a followed file drops
    // its oldest points).
    const long long first = frame.firstPointNumber;
    const long long last = first + pointCount - 1;
    const int most = mostTicks(frame);
    int exponent = std::max(0, static_cast<int>(std::floor(std::log10(static_cast<double>(pointCount) / most))));
    for (; exponent <= 12; ++exponent) {
        for (const long long mantissa : {1, 2, 5}) {
            long long step = mantissa;
            for (int e = 0; e < exponent; ++e) {
                step *= 10;
            }
            const long long from = (first + step - 1) / step * step;
            if (from <= last && (last - from) / step + 1 > most + 1) {
                continue;
            }
            std::vector<XLabel> labels;
            for (long long n = from; n <= last; n += step) {
                const int point = static_cast<int>(n - first + 1);
                labels.push_back(XLabel{pointColumn(frame, kind, point), 0, std::to_string(n)});
            }
            if (placeTicks(labels, row)) {
                return labels;
            }
        }
    }
    return {};
}

std::vector<XLabel> timeTicksOnAxis(const PlotFrame& frame, const XValues& x, const LabelRow& row) {
    const double from = frame.xLeft;
    const double to = frame.xLeft + frame.plotWidth / frame.xPixelsPerUnit;
    const int most = mostTicks(frame);
    if (!(to > from) || !std::isfinite(to - from)) {
        return {};
    }
    for (const TimeStep& step : timeSteps()) {
        if (!stepSuits(x, step) || nominalSeconds(step) * most < to - from) {
            continue;
        }
        std::vector<XLabel> labels;
        for (const TimeTick& tick : timeTicks(x, from, to, step, most)) {
            labels.push_back(XLabel{roundHalfAway(xToPixel(frame, tick.position)), 0, tick.text});
        }
        if (!labels.empty() && placeTicks(labels, row)) {
            return labels;
        }
    }
    return {};
}

std::vector<XLabel> pointLabels(const PlotFrame& frame, PlotType kind, const PointLabels& texts, int pointCount,
                                bool cuttable, const LabelRow& row) {
    std::size_t longest = 0;
    for (int p = 1; p <= pointCount; ++p) {
        longest = std::max(longest, labelLength(texts[static_cast<std::size_t>(p)]));
    }
    return pointLabels(frame, kind, [&texts](int p) { return std::string(texts[static_cast<std::size_t>(p)]); },
                       longest, pointCount, cuttable, row);
}

std::vector<XLabel> pointLabels(const PlotFrame& frame, PlotType kind, const std::function<std::string(int)>& textOf,
                                std::size_t longest, int pointCount, bool cuttable, const LabelRow& row) {
    if (cuttable) {
        longest = std::min(longest, LongestLabel);
    }
    if (longest == 0) {
        return {};
    }
    std::vector<XLabel> labels;
    if (frame.xPositions != nullptr) {
        // Points at uneven places: taken from left to right as they fit.
        std::vector<int> order;
        if (pointCount > MaxPoints) {
            order = firstPointOfEachColumn(frame, pointCount);
        } else {
            order.resize(static_cast<std::size_t>(pointCount));
            std::iota(order.begin(), order.end(), 1);
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return pointToX(frame, a) < pointToX(frame, b); });
        }
        const std::size_t cut = cuttable ? std::min(longest, ThinnedCut) : longest;
        for (int p : order) {
            labels.push_back(XLabel{pointToX(frame, p), 0, cutLabel(textOf(p), cut)});
        }
        return placePoints(std::move(labels), row);
    }
    // Points at equal steps: every k-th, k as small as lets the labels
    // (cut to no fewer than ShortestCut characters first) stand apart.
    const double spacing = std::max(frame.xStep, 1e-9);
    const auto fits = [&](double room, std::size_t characters) {
        return static_cast<double>(characters) * CharacterWidth + LabelGap + 1 <= room;
    };
    std::size_t cut = longest;
    long every = 1;
    if (!fits(spacing, longest)) {
        if (cuttable && fits(spacing, std::min(longest, ShortestCut))) {
            cut = static_cast<std::size_t>((spacing - LabelGap - 1) / CharacterWidth);
        } else {
            const std::size_t wanted = cuttable ? std::min(longest, ThinnedCut) : longest;
            every = static_cast<long>(
                std::ceil((static_cast<double>(wanted) * CharacterWidth + LabelGap + 1) / spacing));
            every = std::clamp(every, 1L, static_cast<long>(pointCount));
            const auto room = static_cast<std::size_t>((every * spacing - LabelGap - 1) / CharacterWidth);
            cut = cuttable ? std::min(longest, room) : longest;
        }
    }
    for (long p = 1; p <= pointCount; p += every) {
        const int point = static_cast<int>(p);
        labels.push_back(XLabel{pointColumn(frame, kind, point), 0, cutLabel(textOf(point), cut)});
    }
    return placePoints(std::move(labels), row);
}

std::vector<XLabel> xLabels(const ChartScene& scene, const LabelRow& row) {
    const PlotFrame& frame = scene.frame;
    const XValues* x = frame.xValues;
    const int pointCount = scene.sets.pointCount;
    const PlotType kind = scene.view.plotType;
    if (x == nullptr && scene.view.thinToFit) {
        return pointNumberTicks(frame, kind, pointCount, row);
    }
    if (x == nullptr || pointCount < 1) {
        return {};
    }
    if (hasLabels(*x)) {
        return pointLabels(frame, kind, x->labels, pointCount, true, row);
    }
    if (frame.xPositions != nullptr) {
        return x->kind == XKind::Times ? timeTicksOnAxis(frame, *x, row) : numberTicks(frame, row);
    }
    // Bars keep their groups: the x values stand under them, made for the
    // points shown only, their length judged from a few of them.
    const auto form = static_cast<TimeLabelForm>(frame.timeLabelForm);
    const auto textOf = [&](int p) {
        return x->kind == XKind::Times ? timePointLabel(*x, p, form)
                                       : xNumberText(x->positions[static_cast<std::size_t>(p)]);
    };
    constexpr int Sampled = 64;
    std::size_t longest = 0;
    for (int i = 0; i <= Sampled; ++i) {
        const int p = 1 + static_cast<int>(static_cast<long>(pointCount - 1) * i / Sampled);
        longest = std::max(longest, labelLength(textOf(p)));
    }
    return pointLabels(frame, kind, textOf, longest, pointCount, false, row);
}

void drawXLabels(const ChartScene& scene) {
    Canvas& canvas = scene.canvas;
    const PlotFrame& frame = scene.frame;
    const XValues* x = frame.xValues;
    if (x == nullptr && !scene.view.thinToFit) {
        return;
    }
    const std::string name = x == nullptr ? std::string() : cutLabel(hasLabels(*x) ? x->labelName : x->name, NameLength);
    int nameLeft = -1;
    const LabelRow row = xLabelRow(scene, name, nameLeft);
    setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Top);
    setColour(canvas, 15);
    for (const XLabel& label : xLabels(scene, row)) {
        putPixel(canvas, label.at, frame.zeroY + 1, 15);
        drawText(canvas, label.left, row.top, label.text);
    }
    if (nameLeft >= 0) {
        // In the legend's colour, so it is not taken for a tick's label.
        setColour(canvas, 7);
        drawText(canvas, nameLeft, row.top, name);
        setColour(canvas, 15);
    }
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
}

void drawPointNumbers(const ChartScene& scene) {
    Canvas& canvas = scene.canvas;
    const PlotFrame& frame = scene.frame;
    int nameLeft = -1;
    const LabelRow row = xLabelRow(scene, std::string(), nameLeft);
    setTextJustify(canvas, HorizontalJustify::Left, VerticalJustify::Top);
    setColour(canvas, 15);
    for (const XLabel& label : pointNumberTicks(frame, scene.view.plotType, scene.sets.pointCount, row)) {
        putPixel(canvas, label.at, frame.zeroY + 1, 15);
        drawText(canvas, label.left, row.top, label.text);
    }
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
}
