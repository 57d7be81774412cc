// A long data file read in parts at once: the default format's reader for a
// regular file of millions of lines.  The file is split at line ends into
// one part a thread; each part's line ends are counted first, so that every
// part knows where its points go and the sets take only the room the file
// needs; then each part's lines are read by the whole file's line loop
// (data/data_file_lines.h) into its window of the sets, and the parts are
// joined in order.  The sets, the x values and the failure (its line
// numbered in the whole file) are those the whole file's read gives.
#pragma once

#include <cstdint>
#include <vector>

#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/x_column.h"
#include "platform/text_file.h"

// A file smaller than this is read in one go: its parts would be too short
// to gain from threads.
inline constexpr std::int64_t PartedReadLeast = 4 << 20;
// The least bytes of one part when the parts are one a core.
inline constexpr std::int64_t PartLeast = 1 << 20;

// Whether readDataInParts takes the file: a regular file not begun, with
// `least` bytes or more left, limits that let more than MaxPoints points
// be read, and no column of labels asked for.
bool readsInParts(const TextFile& file, const ReadLimits& limits, const XColumnOptions& x,
                  std::int64_t least = PartedReadLeast);

// Reads the file as readDataText does, in limits.parts parts (0: one a core
// the process may run on, each of at least PartLeast bytes).  `stop` and
// the file's poll are asked by the calling thread only, while the parts are
// read.  False when the file turns out not to suit (its x column holds
// labels, its first line fails, it may hold more than limits.maxPoints
// points): nothing is read then, the file is left where it stood, and the
// whole file's read gives the answer.
bool readDataInParts(TextFile& file, DataSets& sets, const ReadStopRequest& stop, const std::vector<int>& columns,
                     ReadHints* hints, const XColumnOptions& xOptions, const ReadLimits& limits, ReadFailure& failure);
