#include "data/data_file_parts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "data/data_file_lines.h"
#include "data/text_lines.h"
#include "platform/cpu_count.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t CountBlockSize = 256 << 10;
constexpr std::size_t SplitWindowSize = 64 << 10;
// How often the calling thread asks the stop request and the poll while
// the parts are read.
constexpr auto PollPeriod = std::chrono::milliseconds(20);

// The line ends of a run of bytes: a line feed, or a carriage return that
// no line feed follows (a carriage return and a line feed end one line),
// up to the first Ctrl+Z.  Each line of a part ends at one of them or at
// the part's end, so they bound the points the part can hold.
struct LineEnds {
    std::int64_t count = 0;
    bool ctrlZ = false;  // a Ctrl+Z ends the file in these bytes
    bool failed = false;
    bool endsLine = false;  // the last byte ends a line (a line feed or a carriage return)
};

// Counts the line ends of bytes[0..size); `carriageReturnBefore` says the
// byte before them was a carriage return (whose line feed, if bytes starts
// with one, ends no second line).  Stops at a Ctrl+Z.
void countLineEnds(const char* bytes, std::size_t size, bool carriageReturnBefore, LineEnds& ends) {
    std::size_t i = 0;
    std::int64_t feeds = 0;
    std::int64_t returns = 0;
    std::int64_t pairs = carriageReturnBefore && size > 0 && bytes[0] == LineFeed ? 1 : 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8(LineFeed);
    const __m128i ret = _mm_set1_epi8(CarriageReturn);
    const __m128i ctrlZ = _mm_set1_epi8(CtrlZ);
    // Each step also looks at the byte after its sixteen, for the pairs.
    for (; i + 17 <= size; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 1));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(here, ctrlZ)) != 0) {
            break;
        }
        const __m128i isReturn = _mm_cmpeq_epi8(here, ret);
        feeds += __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, feed))));
        returns += __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(isReturn)));
        pairs += __builtin_popcount(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(isReturn, _mm_cmpeq_epi8(next, feed)))));
    }
#endif
    for (; i < size; ++i) {
        const char c = bytes[i];
        if (c == CtrlZ) {
            ends.ctrlZ = true;
            break;
        }
        feeds += c == LineFeed;
        returns += c == CarriageReturn;
        pairs += c == CarriageReturn && i + 1 < size && bytes[i + 1] == LineFeed;
    }
    ends.count += feeds + returns - pairs;
}

// The line ends of the file's bytes from..to.
LineEnds countPart(const TextFile& file, std::int64_t from, std::int64_t to) {
    LineEnds ends;
    const auto buffer = std::make_unique_for_overwrite<char[]>(CountBlockSize);
    bool carriageReturn = false;
    for (std::int64_t at = from; at < to && !ends.ctrlZ;) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(CountBlockSize, to - at));
        const long got = readBytesAt(file, at, buffer.get(), wanted);
        if (got <= 0) {
            ends.failed = true;
            break;
        }
        countLineEnds(buffer.get(), static_cast<std::size_t>(got), carriageReturn, ends);
        const char lastByte = buffer[static_cast<std::size_t>(got) - 1];
        carriageReturn = lastByte == CarriageReturn;
        ends.endsLine = lastByte == CarriageReturn || lastByte == LineFeed;
        at += got;
    }
    return ends;
}

// The place just after the first line end at or after `at` (a line feed,
// or a carriage return without one after it), or `to` when there is none
// before it.  A part starts there: a line the reader would take whole.
std::int64_t lineStartAfter(const TextFile& file, std::int64_t at, std::int64_t to) {
    std::vector<char> window(SplitWindowSize + 1);
    while (at < to) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(window.size(), to - at));
        const long got = readBytesAt(file, at, window.data(), wanted);
        if (got <= 0) {
            return to;
        }
        // The last byte read is only looked at as the one after a carriage
        // return, unless it is the file's last.
        const bool last = at + got >= to;
        const long usable = last ? got : got - 1;
        for (long i = 0; i < usable; ++i) {
            const char c = window[static_cast<std::size_t>(i)];
            if (c == LineFeed || (c == CarriageReturn && (i + 1 >= got || window[static_cast<std::size_t>(i) + 1] != LineFeed))) {
                return at + i + 1;
            }
        }
        at += usable;
        if (usable == 0) {
            return to;
        }
    }
    return to;
}

struct Part {
    std::int64_t from = 0;
    std::int64_t to = 0;
    int room = 0;   // the most points it can hold: its line ends, and one more for the file's last
    int start = 0;  // the rooms of the parts before it
    DataSets sets;  // windows on the whole file's slots
    XValues x;
    ReadHints hints;
    ReadFailure failure;
};

// Runs work(k) for every part, each in a thread of its own, while the
// calling thread asks `poll` every PollPeriod until all are done.  One
// part is read in the calling thread.
void runParts(std::size_t count, const std::function<void(std::size_t)>& work, const std::function<void()>& poll) {
    if (count == 1) {
        work(0);
        return;
    }
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t left = count;
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        threads.emplace_back([&, k] {
            work(k);
            const std::lock_guard<std::mutex> lock(mutex);
            --left;
            finished.notify_one();
        });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (left > 0) {
            if (!finished.wait_for(lock, PollPeriod, [&] { return left == 0; })) {
                lock.unlock();
                poll();
                lock.lock();
            }
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// Where the parts start: at the line start after each share of the bytes.
std::vector<Part> splitIntoParts(const TextFile& file, std::int64_t from, std::int64_t to, int count) {
    std::vector<Part> parts;
    std::int64_t start = from;
    for (int k = 1; k <= count && start < to; ++k) {
        const std::int64_t share = from + (to - from) * k / count;
        const std::int64_t end = k == count ? to : lineStartAfter(file, std::max(share, start), to);
        if (end <= start) {
            continue;
        }
        Part part;
        part.from = start;
        part.to = end;
        parts.push_back(std::move(part));
        start = end;
    }
    return parts;
}

int partCountFor(const ReadLimits& limits, std::int64_t bytes) {
    if (limits.parts > 0) {
        return static_cast<int>(std::min<std::int64_t>(limits.parts, bytes));
    }
    return static_cast<int>(std::clamp<std::int64_t>(bytes / PartLeast, 1, availableCores()));
}

// Reads the file's first line with a reader that decides from it what the
// x column holds; false when it shows labels, or fails (the whole file's
// read then says how).
bool decideXColumn(const TextFile& file, std::int64_t from, std::int64_t to, const std::vector<int>& columns,
                   const XColumnOptions& xOptions, XColumnReader& decider) {
    TextFile first;
    openTextFileRange(file, from, to, first);
    DataSets scratch;
    LinesTarget target;
    target.maxPoints = 1;
    target.capacity = 1;
    const ReadFailure failure = readDataLines(first, scratch, {}, columns, nullptr, &decider, xOptions, target, true);
    const bool read = failure.kind == ReadFailureKind::None || failure.kind == ReadFailureKind::TooManyPoints;
    return read && !decider.holdsLabels();
}

// Makes the whole file's sets whole from its parts, read up to part `last`
// (the first that failed, or the last): every slot absent where a part had
// no value for it, the parts closed up where one held fewer points than
// its room, nothing after the last point.
void joinParts(DataSets& sets, std::vector<Part>& parts, std::size_t last, int capacity, bool withX) {
    for (int s = 1; s <= MaxSets; ++s) {
        if (!slotHasStorage(sets, s)) {
            continue;
        }
        // A part after a failure may have given the slot its storage: the
        // whole file's read would never have read that far.
        bool opened = false;
        for (std::size_t k = 0; k <= last; ++k) {
            opened = opened || slotHasStorage(parts[k].sets, s);
        }
        if (!opened) {
            sets.slots[static_cast<std::size_t>(s)] = SetStorage{};
            continue;
        }
        double* values = setValues(sets, s);
        for (std::size_t k = 0; k <= last; ++k) {
            if (!slotHasStorage(parts[k].sets, s)) {
                std::fill_n(values + parts[k].start + 1, parts[k].room, AbsentValue);
            }
        }
    }
    int points = 0;
    for (std::size_t k = 0; k <= last; ++k) {
        const Part& part = parts[k];
        const int count = part.sets.pointCount;
        if (part.start != points && count > 0) {
            for (int s = 1; s <= MaxSets; ++s) {
                if (slotHasStorage(sets, s)) {
                    double* values = setValues(sets, s);
                    std::memmove(values + points + 1, values + part.start + 1, sizeof(double) * count);
                }
            }
            if (withX) {
                double* positions = sets.x.positions.data();
                std::memmove(positions + points + 1, positions + part.start + 1, sizeof(double) * count);
            }
        }
        points += count;
    }
    for (int s = 1; s <= MaxSets; ++s) {
        if (slotHasStorage(sets, s)) {
            double* values = setValues(sets, s);
            std::fill(values + points + 1, values + capacity + 1, AbsentValue);
        }
    }
    sets.pointCount = points;
    if (withX) {
        sets.x.positions.resize(static_cast<std::size_t>(points) + 1);
    }
}

}  // namespace

bool readsInParts(const TextFile& file, const ReadLimits& limits, const XColumnOptions& x, std::int64_t least) {
    std::int64_t from = 0;
    std::int64_t to = 0;
    return limits.maxPoints > MaxPoints && limits.parts >= 0 && x.labelColumn == 0 &&
           unreadRegularBytes(file, from, to) && to - from >= std::max<std::int64_t>(least, 1);
}

bool readDataInParts(TextFile& file, DataSets& sets, const ReadStopRequest& stop, const std::vector<int>& columns,
                     ReadHints* hints, const XColumnOptions& xOptions, const ReadLimits& limits, ReadFailure& failure) {
    std::int64_t from = 0;
    std::int64_t to = 0;
    if (!unreadRegularBytes(file, from, to) || to <= from) {
        return false;
    }
    std::vector<Part> parts = splitIntoParts(file, from, to, partCountFor(limits, to - from));
    // The line ends of every part, counted at once.
    std::vector<LineEnds> ends(parts.size());
    runParts(parts.size(), [&](std::size_t k) { ends[k] = countPart(file, parts[k].from, parts[k].to); }, [] {});
    std::int64_t room = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (ends[k].failed) {
            return false;  // the whole file's read meets the error where it lies
        }
        // The file's last line needs no line end, nor one that a Ctrl+Z ends.
        const bool openLine = ends[k].ctrlZ || (k + 1 == parts.size() && !ends[k].endsLine);
        parts[k].room = static_cast<int>(std::min<std::int64_t>(ends[k].count + (openLine ? 1 : 0), MaxPointsLimit + 1));
        parts[k].start = static_cast<int>(std::min<std::int64_t>(room, MaxPointsLimit + 1));
        room += parts[k].room;
        if (ends[k].ctrlZ) {
            parts.resize(k + 1);  // nothing after it is read
            break;
        }
    }
    // A file that may hold more points than are taken is read to the limit
    // by the whole file's read.
    if (room > limits.maxPoints) {
        return false;
    }
    const bool withX = readsXColumns(xOptions);
    XValues decidedX;
    XColumnReader decider(xOptions, decidedX, DecimalMark::Point);
    if (withX && !decideXColumn(file, from, to, columns, xOptions, decider)) {
        return false;
    }

    sets.setCount = 0;
    sets.pointCount = 0;
    sets.names = {};
    sets.x = XValues{};
    const int capacity = static_cast<int>(room);
    try {
        if (withX) {
            sets.x.positions.resize(static_cast<std::size_t>(capacity) + 1);
            sets.x.positions[0] = 0.0;
        }
    } catch (const std::bad_alloc&) {
        failure = ReadFailure{};
        failure.kind = ReadFailureKind::OutOfMemory;
        return true;
    }
    SharedSlots shared{sets, capacity, {}};
    std::atomic<bool> stopped{false};
    std::atomic<bool> polled{false};
    bool requested = false;  // the stop request said so
    std::atomic<bool> signalled{false};
    const bool oneThread = parts.size() == 1;
    const ReadStopRequest partStop = [&] { return stopped.load(std::memory_order_relaxed); };
    const auto readPart = [&](std::size_t k) {
        Part& part = parts[k];
        TextFile range;
        // One part is read in the calling thread, with the file's own poll.
        openTextFileRange(file, part.from, part.to, range,
                          oneThread ? file.poll : ReadPoll([&] { return stopped.load(std::memory_order_relaxed); }));
        std::optional<XColumnReader> reader;
        try {
            if (withX) {
                reader.emplace(decider, part.x, sets.x.positions.data() + part.start);
            }
            LinesTarget target;
            target.maxPoints = part.room;
            target.capacity = part.room;
            target.shared = &shared;
            target.partStart = part.start;
            part.failure = readDataLines(range, part.sets, oneThread ? stop : partStop, columns, &part.hints,
                                         reader ? &*reader : nullptr, xOptions, target, k == 0);
        } catch (const std::bad_alloc&) {
            part.failure = ReadFailure{};
            part.failure.kind = ReadFailureKind::OutOfMemory;
        }
        if (oneThread) {
            file.interrupted = range.interrupted;
        } else if (range.interrupted == ReadInterruption::Signal) {
            signalled = true;
        }
    };
    const auto poll = [&] {
        if (stop && stop()) {
            stopped = true;
            requested = true;
        }
        if (file.poll && file.poll()) {
            stopped = true;
            polled = true;
        }
    };
    if (!oneThread) {
        poll();  // as the whole file's read asks before its first line
    }
    runParts(parts.size(), readPart, poll);
    if (signalled) {
        file.interrupted = ReadInterruption::Signal;
    }

    // The first part that failed ends the file's read there.
    failure = ReadFailure{};
    std::size_t last = parts.size() - 1;
    int before = 0;
    int greatest = 0;
    ReadHints seen;
    seen.commasBetweenDigits = true;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        Part& part = parts[k];
        greatest = std::max(greatest, part.sets.setCount);
        // A part's own hint leaves out whether the whole read fails.
        seen.commasBetweenDigits = seen.commasBetweenDigits && part.hints.commasBetweenDigits;
        seen.tabsInLines = seen.tabsInLines || part.hints.tabsInLines;
        seen.greatestColumnCount = std::max(seen.greatestColumnCount, part.hints.greatestColumnCount);
        if (withX && part.x.timeKind == TimeKind::DateTimes) {
            decidedX.timeKind = TimeKind::DateTimes;
        }
        const ReadFailureKind kind = part.failure.kind;
        if (kind == ReadFailureKind::TooManyPoints) {
            // More points than its line ends: never so, but the whole
            // file's read is sure.
            resetDataSets(sets);
            return false;
        }
        if (kind != ReadFailureKind::None && kind != ReadFailureKind::NoPoints) {
            failure = part.failure;
            if (failure.line > 0) {
                failure.line += before;
            }
            seen.decimalCommas = part.hints.decimalCommas;
            seen.badX = part.hints.badX;
            seen.badColumn = part.hints.badColumn;
            last = k;
            break;
        }
        before += part.sets.pointCount;
    }
    // A read stopped from the calling thread ends as the whole file's read
    // would: the poll's as an interrupted read, the request's as Stopped.
    if (polled) {
        file.interrupted = ReadInterruption::Polled;
        file.failed = true;
        failure = ReadFailure{};
        failure.kind = ReadFailureKind::ReadError;
    } else if (requested) {
        failure = ReadFailure{};
        failure.kind = ReadFailureKind::Stopped;
    }
    joinParts(sets, parts, last, capacity, withX);
    sets.setCount = std::min(greatest, MaxSets);
    if (failure.kind == ReadFailureKind::None && (sets.pointCount == 0 || sets.setCount == 0)) {
        failure.kind = ReadFailureKind::NoPoints;
    }
    try {
        if (failure.kind == ReadFailureKind::None) {
            // A set between two chosen columns may have met no value at all.
            for (int s = 1; s <= sets.setCount; ++s) {
                if (!slotHasStorage(sets, s)) {
                    prepareSet(sets, s, capacity);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        failure = ReadFailure{};
        failure.kind = ReadFailureKind::OutOfMemory;
    }
    if (withX) {
        sets.x.kind = decidedX.kind;
        sets.x.timeKind = decidedX.timeKind;
        sets.x.zone = decidedX.zone;
        sets.x.origin = decidedX.origin;
    }
    seen.commasBetweenDigits = seen.commasBetweenDigits && failure.kind == ReadFailureKind::None;
    if (hints != nullptr) {
        *hints = seen;
    }
    return true;
}
