/*
 * Feeds a growing file to a line reader in pieces that end at line ends. Bytes after the last line
 * end wait in the read and are joined with the start of the next piece. The reader keeps its state
 * between pieces, and its finish step runs after each call, so the sets and hints are brought up
 * to date each time. A read has to be started before bytes are given to it.
 */
#include "data/continued_read.h"

#include <algorithm>

#include "data/data_file_reader.h"
#include "data/text_lines.h"
#include "platform/text_file.h"

namespace {

// The one byte past the limit lets the CSV reader still see that the line is too long.
constexpr std::size_t KeptLineLength = MaxCsvLineLength + 1;
constexpr std::string_view LineEnds = "\r\n\x1A";

ReadFailure readPart(ContinuedRead& read, std::string_view bytes, const ReadStopRequest& stop) {
    TextFile file;
    openTextMemory(bytes, file);
    return read.reader.readLines(file, stop);
}

// The bytes of a line whose end has not come, as far as a line is kept.
void keepWaiting(ContinuedRead& read, std::string_view bytes) {
    const std::size_t room = KeptLineLength - std::min(read.pending.size(), KeptLineLength);
    read.pending.append(bytes.substr(0, std::min(bytes.size(), room)));
}

}  // namespace

void startContinuedRead(ContinuedRead& read, DataSets& sets, const ContinuedReadOptions& options) {
    // Set before the reader is made, which takes its limits from it and goes on referring to it.
    read.keeping = LineKeeping{options.kept, false, {}};
    read.reader = options.csv ? csvLineReader(sets, options.csvOptions, read.keeping)
                              : defaultLineReader(sets, options.columns, options.x, read.keeping, options.maxPoints);
    read.pending.clear();
    read.ended = false;
    read.hints = ReadHints{};
}

ReadFailure readAppendedBytes(ContinuedRead& read, std::string_view bytes, const ReadStopRequest& stop) {
    ReadFailure failure;
    if (read.ended) {
        return read.reader.finish(failure, &read.hints);
    }
    if (const std::size_t ctrlZ = bytes.find(static_cast<char>(CtrlZ)); ctrlZ != std::string_view::npos) {
        // The Ctrl+Z stays in the bytes, as it ends the line before it.
        bytes = bytes.substr(0, ctrlZ + 1);
        read.ended = true;
    }
    const std::size_t lastEnd = bytes.find_last_of(LineEnds);
    if (lastEnd == std::string_view::npos) {
        keepWaiting(read, bytes);
        return read.reader.finish(failure, &read.hints);
    }
    std::string_view complete = bytes.substr(0, lastEnd + 1);
    if (!read.pending.empty()) {
        // The waiting line is read on its own with the rest of it; the
        // lines after it straight from the bytes.
        const std::size_t firstEnd = complete.find_first_of(LineEnds);
        // With "1,2" waiting, the bytes "3\n4,5\n6" give the joined line "1,23\n", then "4,5\n" is
        // read in place and "6" waits.
        keepWaiting(read, complete.substr(0, firstEnd));
        read.joined.assign(read.pending).push_back(complete[firstEnd]);
        read.pending.clear();
        failure = readPart(read, read.joined, stop);
        complete.remove_prefix(firstEnd + 1);
    }
    if (failure.kind == ReadFailureKind::None && !complete.empty()) {
        failure = readPart(read, complete, stop);
    }
    keepWaiting(read, bytes.substr(lastEnd + 1));
    return read.reader.finish(failure, &read.hints);
}

ReadFailure readLastLine(ContinuedRead& read, const ReadStopRequest& stop) {
    ReadFailure failure;
    if (!read.pending.empty() && !read.ended) {
        // The swap hands over the waiting bytes without a copy; the clear then drops the old
        // scratch text.
        read.joined.swap(read.pending);
        read.pending.clear();
        failure = readPart(read, read.joined, stop);
    }
    return read.reader.finish(failure, &read.hints);
}
