// The default format's file read in parts at once against the same bytes
// read whole: the unit tests and the fuzzer hold the two to the same sets,
// x values, hints and failure.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_file_parts.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/x_column.h"
#include "platform/text_file.h"

namespace parted_read {

// A regular file of the bytes, in memory, opened for reading from its start.
inline bool openBytesAsFile(std::string_view bytes, TextFile& file) {
    // Cleared first, so a failed open leaves a fresh TextFile and not the descriptor of an earlier
    // one.
    file = TextFile{};
    const int descriptor = memfd_create("vp-parted-read", MFD_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // A write may take fewer bytes than it was offered, so each round goes on from what has been
    // written so far. Empty input skips the loop and gives an empty file.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(descriptor);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    ::lseek(descriptor, 0, SEEK_SET);
    file.descriptor = descriptor;
    // From here the descriptor belongs to the file, and the caller ends with closeTextFile, as
    // readInParts does.
    file.ownsDescriptor = true;
    return true;
}

// What one read left behind, in the same shape for both ways of reading, so that difference() can
// compare them member by member. A whole read leaves parted at true.
struct Read {
    ReadFailure failure;
    DataSets sets;
    ReadHints hints;
    bool parted = true;  // false: the parts reader did not take the file
};

// Sets the same maxPoints as readInParts does, since a different limit would make the two reads
// fail at different points. The number of parts is left at its default.
inline Read readWhole(std::string_view bytes, const std::vector<int>& columns, const XColumnOptions& x,
                      int maxPoints) {
    Read read;
    TextFile file;
    openTextMemory(bytes, file);
    ReadLimits limits;
    limits.maxPoints = maxPoints;
    read.failure = readDataText(file, read.sets, {}, columns, &read.hints, x, limits);
    return read;
}

inline Read readInParts(std::string_view bytes, const std::vector<int>& columns, const XColumnOptions& x,
                        int maxPoints, int parts) {
    Read read;
    TextFile file;
    if (!openBytesAsFile(bytes, file)) {
        read.parted = false;
        return read;
    }
    ReadLimits limits;
    limits.maxPoints = maxPoints;
    limits.parts = parts;
    // The result says only whether the file was taken; how the read went comes back through
    // read.failure. A file with a bad number can therefore be taken and still fail, and that
    // failure is compared as well.
    read.parted = readDataInParts(file, read.sets, {}, columns, &read.hints, x, limits, read.failure);
    closeTextFile(file);
    return read;
}

// Stricter than ==, which holds -0.0 and 0.0 equal, and usable for NaN, which == never finds equal
// to itself.
inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Empty when the two reads agree, else what differs first.
inline std::string difference(const Read& whole, const Read& parted) {
    const ReadFailure& a = whole.failure;
    const ReadFailure& b = parted.failure;
    // The failure comes first because later checks lean on it: once the kinds are known to be
    // equal, looking at one of them is enough. The columns and the limit are compared too, though
    // the message does not print them.
    if (a.kind != b.kind || a.line != b.line || a.field != b.field || a.columns != b.columns || a.limit != b.limit) {
        return "the failure differs: kind " + std::to_string(static_cast<int>(a.kind)) + " line " +
               std::to_string(a.line) + " \"" + a.field + "\" against kind " +
               std::to_string(static_cast<int>(b.kind)) + " line " + std::to_string(b.line) + " \"" + b.field + "\"";
    }
    const DataSets& s = whole.sets;
    const DataSets& t = parted.sets;
    if (s.setCount != t.setCount || s.pointCount != t.pointCount) {
        return "the counts differ: " + std::to_string(s.setCount) + " sets of " + std::to_string(s.pointCount) +
               " points against " + std::to_string(t.setCount) + " of " + std::to_string(t.pointCount);
    }
    for (int set = 1; set <= s.setCount; ++set) {
        if (slotHasStorage(s, set) != slotHasStorage(t, set)) {
            return "set " + std::to_string(set) + " has storage in one read only";
        }
        // Neither read has a block here, as the check above has shown, so there are no points to
        // look at.
        if (!slotHasStorage(s, set)) {
            continue;
        }
        for (int p = 1; p <= s.pointCount; ++p) {
            // Differing bits count only if at least one read holds the point as present. What
            // stands in a place that is absent in both is of no interest.
            if (!sameBits(pointValue(s, set, p), pointValue(t, set, p)) &&
                (pointPresent(s, set, p) || pointPresent(t, set, p))) {
                return "set " + std::to_string(set) + " point " + std::to_string(p) + " differs";
            }
        }
    }
    const XValues& x = s.x;
    const XValues& y = t.x;
    // The time kind and the origin are compared only when there are x positions.
    if (x.kind != y.kind || (hasXPositions(x) && (x.timeKind != y.timeKind || x.origin != y.origin))) {
        return "the x values' kind differs";
    }
    // After a failure the positions are not compared. The failures already agree, so testing the
    // whole read's kind speaks for both.
    if (hasXPositions(x) && a.kind == ReadFailureKind::None) {
        if (x.positions.size() != y.positions.size()) {
            return "not as many x values";
        }
        for (int p = 1; p <= s.pointCount; ++p) {
            // Positions are indexed by point number, from 1, so element 0 is never compared.
            if (!sameBits(x.positions[static_cast<std::size_t>(p)], y.positions[static_cast<std::size_t>(p)])) {
                return "the x of point " + std::to_string(p) + " differs";
            }
        }
    }
    const ReadHints& h = whole.hints;
    const ReadHints& k = parted.hints;
    if (h.commasBetweenDigits != k.commasBetweenDigits || h.decimalCommas != k.decimalCommas ||
        h.tabsInLines != k.tabsInLines || h.greatestColumnCount != k.greatestColumnCount || h.badX != k.badX ||
        h.badColumn != k.badColumn) {
        return "the hints differ";
    }
    return "";
}

// The bytes read whole and in `parts` parts; empty when they agree, or when
// the parts reader does not take the file (it then reads nothing).
inline std::string partedReadDifference(std::string_view bytes, const std::vector<int>& columns,
                                        const XColumnOptions& x, int parts, int maxPoints = 1000000) {
    const Read parted = readInParts(bytes, columns, x, maxPoints, parts);
    // A refusal must leave both counts at zero, so that a caller could still read the file whole
    // into the same sets. The whole read is not made in this case.
    if (!parted.parted) {
        return parted.sets.pointCount == 0 && parted.sets.setCount == 0 ? "" : "a read not taken left points";
    }
    return difference(readWhole(bytes, columns, x, maxPoints), parted);
}

}  // namespace parted_read
