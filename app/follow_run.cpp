#include "app/follow_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "app/data_argument.h"
#include "app/program_end.h"
#include "app/run_scene.h"
#include "app/run_state.h"
#include "chart/chart_driver.h"
#include "platform/console.h"
#include "platform/excerpt.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/png_writer.h"
#include "platform/presenter.h"
#include "platform/screen.h"
#include "platform/signals.h"

namespace {

using Clock = FollowState::Clock;
using std::chrono::milliseconds;

// At most 30 redraws a second, and a PNG a second.
constexpr auto RedrawInterval = milliseconds(33);
constexpr auto PngInterval = milliseconds(1000);
// A stream's first chart: once a moment has passed with nothing more after
// its first lines, and at the latest this long after them.
constexpr auto FirstChartQuiet = milliseconds(30);
constexpr auto FirstChartLatest = milliseconds(100);
// A first read over sooner than this shows no picture of its own.
constexpr auto ReadShownAfter = milliseconds(150);
// The bytes taken in one turn, so that keys and redraws keep coming while
// a flood of lines is read.
constexpr std::size_t TakenAtOnce = 4 * 1024 * 1024;

bool stopOnSignal() { return pendingSignal() != 0; }

std::string fileName(const RunState& run) { return excerpt(run.program.dataFileName, PathExcerptLength); }

// Milliseconds to wait until `due`: at least 1 (0 would not wait at all).
int millisecondsUntil(Clock::time_point due, Clock::time_point now) {
    const auto left = std::chrono::ceil<milliseconds>(due - now).count();
    return static_cast<int>(std::clamp<long long>(left, 1, 24LL * 3600 * 1000));
}

// Takes what has come (at most TakenAtOnce bytes) and reads the lines it
// completes; at a stream's end, its last line too.
TakenBytes takeAndRead(FollowState& follow, ReadFailure& failure) {
    follow.incoming.clear();
    const TakenBytes taken = takeNewBytes(follow.watch, follow.incoming, TakenAtOnce);
    const ReadStopRequest stop = stopOnSignal;
    if (!follow.incoming.empty()) {
        failure = readAppendedBytes(*follow.read, follow.incoming, stop);
    }
    if (taken == TakenBytes::Ended) {
        failure = readLastLine(*follow.read, stop);
    }
    return taken;
}

std::string skippedLineNote(const ReadFailure& failure) {
    const std::string line = "line " + std::to_string(failure.line);
    switch (failure.kind) {
    case ReadFailureKind::BadNumber:
        return line + ": \"" + excerpt(failure.field) + "\" is not a number; the line is skipped";
    case ReadFailureKind::TooManySets:
        return line + " has " + std::to_string(failure.columns) + " columns, more than " + std::to_string(MaxSets) +
               "; the line is skipped";
    default:
        break;
    }
    return line + " is longer than " + std::to_string(MaxCsvLineLength) + " bytes; the line is skipped";
}

void writeSkippedLines(FollowState& follow) {
    for (const ReadFailure& failure : follow.read->keeping.skipped) {
        writeNote(skippedLineNote(failure));
    }
    follow.read->keeping.skipped.clear();
}

void beginRead(RunState& run) {
    FollowState& follow = run.follow;
    follow.read.reset();
    follow.read = std::make_unique<ContinuedRead>();
    startContinuedRead(*follow.read, run.sets, follow.options);
}

// What happens while the first points are awaited: the screen as it is
// (once the read has lasted a moment, or the window is up), a closed
// window or an Esc ends the run, as a signal does.
void waitForTheFirstLines(RunState& run, int timeoutMs, Clock::time_point started) {
    const FollowState& follow = run.follow;
    const int descriptor = watchWaitDescriptor(follow.watch);
    const auto now = Clock::now();
    if (windowWasShown() || now - started >= ReadShownAfter) {
        idleWait(run.canvas.screen, descriptor, timeoutMs);
        servicePresenter(run.canvas.screen);
    } else {
        const int untilShown = millisecondsUntil(started + ReadShownAfter, now);
        waitForInput(descriptor, timeoutMs < 0 ? untilShown : std::min(timeoutMs, untilShown));
    }
    endIfInterrupted();
    if (quitRequested() || escapeTyped()) {
        endAsWindowClosed();
    }
}

void failTheFirstRead(RunState& run, const ReadFailure& failure) {
    for (const std::string& note : readNotes(failure, run.follow.read->hints, run.commandLine)) {
        writeNote(note);
    }
    endOnReadFailure(failure);
}

// The chart of the points as they are now, or while there is none (the
// file was cut short) the reading message.
void redrawFollowed(RunState& run) {
    FollowState& follow = run.follow;
    if (run.sets.pointCount == 0) {
        clearViewport(run.canvas);
        setColour(run.canvas, 15);
        setTextJustify(run.canvas, HorizontalJustify::Left, VerticalJustify::Top);
        drawText(run.canvas, 10, 10, "Reading data file . . .");
    } else {
        run.view.hasNegative = run.view.hasNegative || hasNegativeValue(run.sets);
        drawChart(run.view.plotType, chartScene(run));
    }
    follow.lastRedraw = Clock::now();
    follow.pngDue = run.commandLine.png;
}

// A file cut short is read again from its start, a replaced one is opened
// again by its name and read from its start; the points read so far go.
void readAgain(RunState& run, FileChange change) {
    FollowState& follow = run.follow;
    if (change == FileChange::Replaced) {
        TextFile fresh;
        if (!openTextFile(run.program.dataFileName, fresh)) {
            endIfInterrupted();
            return;
        }
        stopFileWatch(follow.watch);
        closeTextFile(follow.file);
        follow.file = std::move(fresh);
        fresh = TextFile{};
        startFileWatch(follow.watch, run.program.dataFileName, follow.file.descriptor);
        writeNote(fileName(run) + " was replaced; reading the new file from its start");
    } else {
        follow.watch.offset = 0;
        writeNote(fileName(run) + " was truncated; reading it again from its start");
    }
    resetDataSets(run.sets);
    beginRead(run);
    follow.read->keeping.skipBadLines = true;
}

// Reads what came since the last look, and redraws when the points changed.
void takeNews(RunState& run) {
    FollowState& follow = run.follow;
    follow.newsWaiting = false;
    const DataSets& sets = run.sets;
    const int lastBefore = sets.firstPointNumber + sets.pointCount;
    const int countBefore = sets.pointCount;
    const FileChange change = lookAtFile(follow.watch);
    if (change != FileChange::None) {
        readAgain(run, change);
    }
    ReadFailure failure;
    const TakenBytes taken = takeAndRead(follow, failure);
    if (taken == TakenBytes::Some && follow.incoming.size() >= TakenAtOnce) {
        follow.newsWaiting = true;
    } else if (taken == TakenBytes::Ended) {
        follow.inputEnded = true;
    } else if (taken == TakenBytes::Failed) {
        writeNote("cannot read " + fileName(run) + " any more (" + std::strerror(errno) + "); the chart stays as it is");
        follow.inputEnded = true;
    }
    if (failure.kind == ReadFailureKind::OutOfMemory) {
        throw std::bad_alloc();
    }
    endIfInterrupted();
    writeSkippedLines(follow);
    if (change != FileChange::None || sets.firstPointNumber + sets.pointCount != lastBefore ||
        sets.pointCount != countBefore) {
        redrawFollowed(run);
    }
}

void writeFollowedPng(RunState& run) {
    FollowState& follow = run.follow;
    std::string error;
    if (!writeScreenPng(run.canvas.screen, run.commandLine.pngPath, error)) {
        failWithMessage("Cannot write PNG file " + run.commandLine.pngPath + ": " + error);
    }
    follow.lastPng = Clock::now();
    follow.pngDue = false;
}

bool drawnOffscreen(const RunState& run) {
    return run.commandLine.png || presenterKind() == PresenterKind::Offscreen;
}

}  // namespace

FollowState::FollowState(FollowState&& other) noexcept { *this = std::move(other); }

FollowState& FollowState::operator=(FollowState&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    stopFileWatch(watch);
    closeTextFile(file);
    on = other.on;
    file = std::move(other.file);
    watch = std::move(other.watch);
    options = std::move(other.options);
    read = std::move(other.read);
    incoming = std::move(other.incoming);
    inputEnded = other.inputEnded;
    newsWaiting = other.newsWaiting;
    lastRedraw = other.lastRedraw;
    lastPng = other.lastPng;
    pngDue = other.pngDue;
    other.file = TextFile{};
    other.watch = FileWatch{};
    other.on = false;
    return *this;
}

FollowState::~FollowState() {
    stopFileWatch(watch);
    closeTextFile(file);
}

ContinuedReadOptions continuedReadOptions(const RunState& run) {
    const CommandLine& line = run.commandLine;
    ContinuedReadOptions options;
    options.csv = line.csv;
    options.csvOptions = CsvOptions{line.separator, line.columns,
                                    line.decimalComma ? DecimalMark::Comma : DecimalMark::Point, line.xColumns,
                                    line.maxPoints};
    options.columns = line.columns;
    options.x = line.xColumns;
    // Beyond the points a file may have, the oldest are dropped.
    options.kept = LinesKept{line.skipLines, line.lastPoints != 0 ? line.lastPoints : line.maxPoints};
    options.maxPoints = line.maxPoints;
    return options;
}

void startFollowing(RunState& run, TextFile& file) {
    FollowState& follow = run.follow;
    follow.on = true;
    follow.file = std::move(file);
    file = TextFile{};
    follow.options = continuedReadOptions(run);
    beginRead(run);
    startFileWatch(follow.watch, run.program.dataFileName, follow.file.descriptor);
    drawText(run.canvas, 10, 10, "Reading data file . . .");
    const Clock::time_point started = Clock::now();
    Clock::time_point firstLines{};
    Clock::time_point lastBytes{};
    const bool stream = follow.watch.kind == WatchKind::Stream;
    for (;;) {
        ReadFailure failure;
        const TakenBytes taken = takeAndRead(follow, failure);
        endIfInterrupted();
        if (taken == TakenBytes::Failed) {
            failure = ReadFailure{};
            failure.kind = ReadFailureKind::ReadError;
        }
        const bool ended = taken == TakenBytes::Ended;
        if ((failure.kind != ReadFailureKind::None && failure.kind != ReadFailureKind::NoPoints) ||
            (ended && failure.kind == ReadFailureKind::NoPoints)) {
            failTheFirstRead(run, failure);
        }
        if (ended) {
            follow.inputEnded = true;
            break;
        }
        const auto now = Clock::now();
        const bool moreWaiting = taken == TakenBytes::Some && follow.incoming.size() >= TakenAtOnce;
        if (taken == TakenBytes::Some) {
            lastBytes = now;
        }
        int timeoutMs = watchWaitTimeoutMs(follow.watch);
        if (run.sets.pointCount > 0 && stream) {
            // A stream that never pauses gets its first chart all the same.
            if (firstLines == Clock::time_point{}) {
                firstLines = now;
            }
            const auto due = std::min(lastBytes + FirstChartQuiet, firstLines + FirstChartLatest);
            if (now >= due) {
                break;
            }
            timeoutMs = millisecondsUntil(due, now);
        }
        if (moreWaiting) {
            // A long file: the window shows the message once it lasts.
            if (windowWasShown() || now - started >= ReadShownAfter) {
                servicePresenter(run.canvas.screen);
            }
            if (quitRequested()) {
                endAsWindowClosed();
            }
            continue;
        }
        if (run.sets.pointCount > 0 && !stream) {
            break;
        }
        waitForTheFirstLines(run, timeoutMs, started);
        takeWatchEvents(follow.watch);
    }
    for (const std::string& note : readNotes(ReadFailure{}, follow.read->hints, run.commandLine)) {
        writeNote(note);
    }
    follow.read->keeping.skipBadLines = true;
    follow.lastRedraw = Clock::now();
    follow.pngDue = run.commandLine.png;
}

bool followUntilKey(RunState& run) {
    FollowState& follow = run.follow;
    const Screen& shown = run.canvas.screen;
    const bool offscreen = drawnOffscreen(run);
    const bool png = run.commandLine.png;
    for (;;) {
        if (pollKeyboard(shown)) {
            return true;
        }
        endIfInterrupted();
        auto now = Clock::now();
        if (follow.newsWaiting && now - follow.lastRedraw >= RedrawInterval) {
            takeNews(run);
            now = Clock::now();
        }
        if (png && follow.pngDue && now - follow.lastPng >= PngInterval) {
            writeFollowedPng(run);
        }
        if (offscreen && follow.inputEnded && !follow.newsWaiting) {
            return false;
        }
        // While news waits for its redraw, the file is not watched: its
        // descriptor would wake the wait again and again.
        const bool watching = !follow.inputEnded && !follow.newsWaiting;
        const int descriptor = watching ? watchWaitDescriptor(follow.watch) : -1;
        Clock::time_point due = Clock::time_point::max();
        if (follow.newsWaiting) {
            due = follow.lastRedraw + RedrawInterval;
        }
        if (png && follow.pngDue) {
            due = std::min(due, follow.lastPng + PngInterval);
        }
        if (watching && follow.watch.kind == WatchKind::Polled) {
            due = std::min(due, now + milliseconds(PollIntervalMs));
        }
        idleWait(shown, descriptor, due == Clock::time_point::max() ? -1 : millisecondsUntil(due, now));
        endIfInterrupted();
        if (watching && takeWatchEvents(follow.watch)) {
            follow.newsWaiting = true;
        }
    }
}
