/*
 * Boils long runs of points down to what a chart needs: a summary, a range, marked screen rows or
 * the end of a pixel column. Where SSE2 is present the run loops take several values at once, and
 * the plain loop after each goes on from the index they left; elsewhere it does all the work. The
 * two tests of the frame belong before the shortcuts: columnsRise before lastPointInColumn,
 * rowsFallAsValuesRise before a run's rows are taken from its extremes alone.
 */
#include "chart/point_columns.h"

#include <algorithm>
#include <cmath>

#include "data/data_sets.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A run without a present point comes back with count 0 and the infinities still in least and
// greatest, so count must be looked at before them.
RunSummary summariseRun(const double* values, int from, int to) {
    RunSummary run;
    int i = from;
#if defined(__SSE2__)
    if (to - from >= 7) {
        // minpd and maxpd give their second operand when the first is a
        // NaN: an absent point leaves the least and the greatest as they
        // are.  It adds 0 to the sum and is not counted.
        __m128i counts = _mm_setzero_si128();
        __m128d least = _mm_set1_pd(run.least);
        __m128d greatest = _mm_set1_pd(run.greatest);
        __m128d sum = _mm_setzero_pd();
        // Second accumulators let the two halves of a step go on without waiting for each other.
        // The sum is gathered in four lanes, so its last bits can differ from adding left to
        // right.
        __m128d least2 = least;
        __m128d greatest2 = greatest;
        __m128d sum2 = sum;
        for (; i + 3 <= to; i += 4) {
            const __m128d a = _mm_loadu_pd(values + i);
            const __m128d b = _mm_loadu_pd(values + i + 2);
            const __m128d presentA = _mm_cmpeq_pd(a, a);
            const __m128d presentB = _mm_cmpeq_pd(b, b);
            least = _mm_min_pd(a, least);
            greatest = _mm_max_pd(a, greatest);
            least2 = _mm_min_pd(b, least2);
            greatest2 = _mm_max_pd(b, greatest2);
            sum = _mm_add_pd(sum, _mm_and_pd(a, presentA));
            sum2 = _mm_add_pd(sum2, _mm_and_pd(b, presentB));
            // A present lane's mask is all ones, -1: subtracting it counts one.
            counts = _mm_sub_epi64(counts, _mm_castpd_si128(presentA));
            counts = _mm_sub_epi64(counts, _mm_castpd_si128(presentB));
        }
        least = _mm_min_pd(least, least2);
        greatest = _mm_max_pd(greatest, greatest2);
        sum = _mm_add_pd(sum, sum2);
        double lanes[2];
        _mm_storeu_pd(lanes, least);
        run.least = std::min(lanes[0], lanes[1]);
        _mm_storeu_pd(lanes, greatest);
        run.greatest = std::max(lanes[0], lanes[1]);
        _mm_storeu_pd(lanes, sum);
        run.sum = lanes[0] + lanes[1];
        long long laneCounts[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(laneCounts), counts);
        run.count = static_cast<int>(laneCounts[0] + laneCounts[1]);
    }
#endif
    for (; i <= to; ++i) {
        const double v = values[i];
        if (v == v) {
            ++run.count;
            run.least = std::min(run.least, v);
            run.greatest = std::max(run.greatest, v);
            run.sum += v;
        }
    }
    return run;
}

void positionRange(const double* positions, int from, int to, double& least, double& greatest, bool& rising) {
    least = std::numeric_limits<double>::infinity();
    greatest = -least;
    rising = true;
    int i = from;
#if defined(__SSE2__)
    if (to - from >= 4) {
        __m128d low = _mm_set1_pd(least);
        __m128d high = _mm_set1_pd(greatest);
        __m128d falls = _mm_setzero_pd();
        // `next` reads up to positions[i + 2], which must not pass `to`. For 1..6 the steps start
        // at 1 and 3 and compare up to 4 with 5; the loop below takes 5 and 6.
        for (; i + 2 <= to; i += 2) {
            const __m128d here = _mm_loadu_pd(positions + i);
            const __m128d next = _mm_loadu_pd(positions + i + 1);
            low = _mm_min_pd(here, low);
            high = _mm_max_pd(here, high);
            falls = _mm_or_pd(falls, _mm_cmplt_pd(next, here));
        }
        double lanes[2];
        _mm_storeu_pd(lanes, low);
        least = std::min(lanes[0], lanes[1]);
        _mm_storeu_pd(lanes, high);
        greatest = std::max(lanes[0], lanes[1]);
        rising = _mm_movemask_pd(falls) == 0;
    }
#endif
    for (; i <= to; ++i) {
        least = std::min(least, positions[i]);
        greatest = std::max(greatest, positions[i]);
        // The last position has no successor in the run. Equal neighbours count as rising.
        rising = rising && (i == to || positions[i + 1] >= positions[i]);
    }
}

void markRunRows(const PlotFrame& frame, bool hasNegative, const double* values, int from, int to,
                 std::uint8_t* rows, int height) {
    // valueToRow as one formula, row = a - ((v - b) / d) * h: with b = 0
    // for the scale from 0, where v - 0 is v itself.
    const bool fromZero = !hasNegative && !frame.ownYRange;
    // Otherwise the value is measured from yMin at plotBottom: with plotBottom 400, yMin -10,
    // ySpan 20 and plotHeight 200, the value 0 gives 400 - (10 / 20) * 200 = 300.
    const double a = fromZero ? frame.zeroY : frame.plotBottom;
    const double b = fromZero ? 0.0 : frame.yMin;
    const double d = fromZero ? frame.yTopValue : frame.ySpan;
    const double h = frame.plotHeight;
    const auto mark = [&](int y) {
        // As unsigned, a negative row becomes a huge number, so one comparison turns away both
        // ends.
        if (static_cast<unsigned>(y) < static_cast<unsigned>(height)) {
            rows[y] = 1;
        }
    };
    int i = from;
#if defined(__SSE2__)
    // The rounding of roundHalfAway, two at a time; a NaN (an absent point)
    // or a row far off the screen becomes a row that no screen has.
    const __m128d va = _mm_set1_pd(a);
    const __m128d vb = _mm_set1_pd(b);
    const __m128d vd = _mm_set1_pd(d);
    const __m128d vh = _mm_set1_pd(h);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d minusHalf = _mm_set1_pd(-0.5);
    const __m128d one = _mm_set1_pd(1.0);
    for (; i + 1 <= to; i += 2) {
        const __m128d v = _mm_loadu_pd(values + i);
        const __m128d row = _mm_sub_pd(va, _mm_mul_pd(_mm_div_pd(_mm_sub_pd(v, vb), vd), vh));
        // A NaN or a row outside the int range converts to the least int. The correction below
        // shifts that by one at most, so the result is still negative and `mark` drops it.
        const __m128d whole = _mm_cvtepi32_pd(_mm_cvttpd_epi32(row));
        const __m128d fraction = _mm_sub_pd(row, whole);
        // Adding a half and cutting off would turn 0.49999999999999994 into 1, since the sum
        // itself rounds up. Comparing the fraction avoids that: 2.5 gives 3, -2.5 gives -3.
        const __m128d rounded = _mm_sub_pd(_mm_add_pd(whole, _mm_and_pd(_mm_cmpge_pd(fraction, half), one)),
                                           _mm_and_pd(_mm_cmple_pd(fraction, minusHalf), one));
        const __m128i y = _mm_cvttpd_epi32(rounded);
        mark(_mm_cvtsi128_si32(y));
        mark(_mm_cvtsi128_si32(_mm_srli_si128(y, 4)));
    }
#endif
    for (; i <= to; ++i) {
        if (isPresentValue(values[i])) {
            mark(valueToY(frame, hasNegative, values[i]));
        }
    }
}

// Chooses the scale as markRunRows does, so the two must change together. The comparisons with 0
// also turn away a NaN divisor.
bool rowsFallAsValuesRise(const PlotFrame& frame, bool hasNegative) {
    if (frame.plotHeight <= 0) {
        return false;
    }
    if (!hasNegative && !frame.ownYRange) {
        return frame.yTopValue > 0.0 && std::isfinite(frame.yTopValue);
    }
    return frame.ySpan > 0.0 && std::isfinite(frame.ySpan) && std::isfinite(frame.yMin);
}

bool columnsRise(const PlotFrame& frame) {
    return frame.xPositions != nullptr ? frame.xRises : frame.xStep >= 0.0 && std::isfinite(frame.xStep);
}

int lastPointInColumn(const PlotFrame& frame, int p, int x, int pointCount) {
    if (frame.xPositions != nullptr) {
        // The points of the column follow p: strides of 1, 2, 4... find a
        // point past it, then halving finds the last one in it.
        int inside = p;
        // `inside` is known to be in the column, `beyond` to be past it. If the column holds
        // 10..16 and p is 10, the strides reach 11 and 13 and find 17 outside; halving tries 15
        // and 16 and returns 16.
        int stride = 1;
        int beyond = pointCount + 1;
        while (inside + stride <= pointCount) {
            if (pointToX(frame, inside + stride) != x) {
                beyond = inside + stride;
                break;
            }
            inside += stride;
            stride *= 2;
        }
        if (beyond > pointCount) {
            // Past the last stride: what is left lies between it and the end.
            beyond = pointCount + 1;
        }
        while (beyond - inside > 1) {
            const int middle = inside + (beyond - inside) / 2;
            if (pointToX(frame, middle) == x) {
                inside = middle;
            } else {
                beyond = middle;
            }
        }
        return inside;
    }
    if (frame.xStep == 0.0) {
        return pointCount;
    }
    const double guess = (x + 0.5 - frame.plotLeft) / frame.xStep + 1.0;
    // Bounded while still a double, because converting one outside the int range is undefined.
    int q = guess >= pointCount ? pointCount : guess <= p ? p : static_cast<int>(guess);
    // Rounding can put the guess off either way, so pointToX decides. The way back ends at p,
    // which the caller promises is in the column.
    while (q < pointCount && pointToX(frame, q + 1) == x) {
        ++q;
    }
    while (q > p && pointToX(frame, q) != x) {
        --q;
    }
    return q;
}
