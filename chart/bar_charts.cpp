#include "chart/bar_charts.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/view_state.h"
#include "chart/plot_frame.h"
#include "data/data_sets.h"
#include "platform/screen.h"

namespace {

struct HeldBar {
    int left;
    int top;
    int right;
    int bottom;
    std::uint8_t colour;
};

struct BarQueue {
    bool resolving = false;
    std::vector<HeldBar> bars;
    // Scratch of the painting, kept so a redraw allocates nothing new.
    std::vector<int> columnStart;
    std::vector<int> order;
    std::vector<int> nextFree;
};

BarQueue queue;

// Each pixel of the rows of one column once: the bars are taken last drawn
// first, and a bar paints only the rows that no later bar has claimed.
// nextFree[y] leads to the first unclaimed row at or below y.
int firstFree(std::vector<int>& nextFree, int y) {
    int root = y;
    while (nextFree[static_cast<std::size_t>(root)] != root) {
        root = nextFree[static_cast<std::size_t>(root)];
    }
    while (nextFree[static_cast<std::size_t>(y)] != root) {
        int next = nextFree[static_cast<std::size_t>(y)];
        nextFree[static_cast<std::size_t>(y)] = root;
        y = next;
    }
    return root;
}

void paintHeldBars() {
    Screen& s = screen();
    const int width = s.width;
    const int height = s.height;
    std::vector<HeldBar>& bars = queue.bars;
    // Bars by column, in drawing order within each column.
    queue.columnStart.assign(static_cast<std::size_t>(width) + 1, 0);
    for (const HeldBar& b : bars) {
        for (int x = b.left; x <= b.right; ++x) {
            ++queue.columnStart[static_cast<std::size_t>(x) + 1];
        }
    }
    for (int x = 0; x < width; ++x) {
        queue.columnStart[static_cast<std::size_t>(x) + 1] += queue.columnStart[static_cast<std::size_t>(x)];
    }
    queue.order.resize(static_cast<std::size_t>(queue.columnStart[static_cast<std::size_t>(width)]));
    std::vector<int> fill(queue.columnStart.begin(), queue.columnStart.end() - 1);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        for (int x = bars[i].left; x <= bars[i].right; ++x) {
            queue.order[static_cast<std::size_t>(fill[static_cast<std::size_t>(x)]++)] = static_cast<int>(i);
        }
    }
    queue.nextFree.resize(static_cast<std::size_t>(height) + 1);
    for (int x = 0; x < width; ++x) {
        const int first = queue.columnStart[static_cast<std::size_t>(x)];
        const int last = queue.columnStart[static_cast<std::size_t>(x) + 1];
        if (first == last) {
            continue;
        }
        for (int y = 0; y <= height; ++y) {
            queue.nextFree[static_cast<std::size_t>(y)] = y;
        }
        int* nextFree = queue.nextFree.data();
        std::uint8_t* column = s.pixels.data() + x;
        for (int k = last - 1; k >= first; --k) {
            const HeldBar& b = bars[static_cast<std::size_t>(queue.order[static_cast<std::size_t>(k)])];
            int y = firstFree(queue.nextFree, b.top);
            while (y <= b.bottom) {
                // A run of free rows, all linked past its end at once so that
                // later look-ups jump over it in one step.
                int end = y;
                while (end <= b.bottom && nextFree[end] == end) {
                    column[static_cast<std::ptrdiff_t>(end) * width] = b.colour;
                    ++end;
                }
                for (int r = y; r < end; ++r) {
                    nextFree[r] = end;
                }
                y = firstFree(queue.nextFree, end);
            }
        }
    }
    bars.clear();
}

// Holds the bar back when it is a plain filled rectangle in the fill colour
// (a flat bar, or a 3-D bar of depth 0 whose thin solid outline is the fill
// colour too); anything else is drawn at once, after the bars before it.
void drawOrHoldBar(int left, int top, int right, int bottom, int depth, bool flat) {
    const GraphicsState& g = graphicsState();
    const bool plain =
        flat || (depth <= 0 && g.thickness == 1 && g.lineStyle == LineStyle::Solid && g.colour == g.fillColour);
    if (queue.resolving && plain) {
        const Screen& s = screen();
        HeldBar b{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom),
                  static_cast<std::uint8_t>(g.fillColour)};
        b.left = std::max(b.left, 0);
        b.top = std::max(b.top, 0);
        b.right = std::min(b.right, s.width - 1);
        b.bottom = std::min(b.bottom, s.height - 1);
        if (b.left <= b.right && b.top <= b.bottom) {
            queue.bars.push_back(b);
        }
        return;
    }
    if (!queue.bars.empty()) {
        paintHeldBars();
    }
    if (flat) {
        fillBar(left, top, right, bottom);
    } else {
        drawBar3d(left, top, right, bottom, depth, Bar3dTop::Yes);
    }
}

}  // namespace

void beginBars(BarPainting painting) {
    const Viewport& v = graphicsState().viewport;
    const Screen& s = screen();
    // Held bars are clipped to the screen, so only while the viewport is it.
    const bool wholeScreen = v.left == 0 && v.top == 0 && v.right == s.width - 1 && v.bottom == s.height - 1;
    queue.bars.clear();
    queue.resolving = painting == BarPainting::Resolved && wholeScreen;
}

void finishBars() {
    if (!queue.bars.empty()) {
        paintHeldBars();
    }
    queue.resolving = false;
}

void drawLineSet(int set) {
    bool started = false;
    int previousX = 0;
    int previousY = 0;
    for (int p = 1; p <= dataSets.pointCount; ++p) {
        if (!pointPresent(set, p)) {
            continue;
        }
        const int x = pointToX(p);
        const int y = valueToY(pointValue(set, p));
        if (started) {
            // Drawn from the new point back to the previous one.
            moveTo(x, y);
            lineTo(previousX, previousY);
        }
        started = true;
        previousX = x;
        previousY = y;
    }
}

void drawBarSet(int set) {
    const int setCount = dataSets.setCount;
    const double xStep = frame.xStep;
    const double barWidth = xStep / setCount;
    for (int p = 1; p <= dataSets.pointCount; ++p) {
        if (!pointPresent(set, p)) {
            continue;
        }
        const double v = pointValue(set, p);
        if (v == 0.0) {
            continue;
        }
        const int x = roundHalfAway(frame.plotLeft + (p - 1) * xStep + (set - 1) * barWidth);
        const int y = valueToY(v);
        if (setCount == 1) {
            // The front faces of neighbouring points touch; the depth of one
            // lies over the next.
            drawOrHoldBar(x, y, roundHalfAway(x + xStep), frame.zeroY, roundHalfAway(xStep / 5), false);
        } else {
            drawOrHoldBar(x, y, roundHalfAway(x + barWidth), frame.zeroY, 0, true);
        }
    }
}

void drawStackedSet(int set) {
    if (view.hasNegative) {
        return;
    }
    const double xStep = frame.xStep;
    const int depth = roundHalfAway(xStep / 5);
    for (int p = 1; p <= dataSets.pointCount; ++p) {
        if (!pointPresent(set, p)) {
            continue;
        }
        const double v = pointValue(set, p);
        if (v == 0.0) {
            continue;
        }
        const int x = pointToX(p);
        double below = 0.0;
        if (set == 1) {
            frame.stackTotals[static_cast<std::size_t>(p)] = 0.0;
        } else {
            below = frame.stackTotals[static_cast<std::size_t>(p)];
        }
        const double top = below + v;
        // The front face is four fifths of a step wide, so a column's depth
        // ends where the next column begins.
        drawOrHoldBar(x, valueToY(top), roundHalfAway(x + xStep - xStep / 5), valueToY(below), depth, false);
        frame.stackTotals[static_cast<std::size_t>(p)] = top;
    }
}
