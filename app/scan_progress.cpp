/*
 * Turns a walk's running counts and current path into two centred lines at mid-screen, and limits
 * how often that happens. Callers ask due() first and draw only when it returns true.
 */
#include "app/scan_progress.h"

#include "chart/disk_legend.h"
#include "platform/screen.h"
#include "text/path_text.h"

namespace {

constexpr int LineSpacing = 15;

}  // namespace

std::string progressCounts(const WalkProgress& progress) {
    return byteText(progress.files) + (progress.files == 1 ? " file in " : " files in ") +
           byteText(progress.directories) + (progress.directories == 1 ? " directory, " : " directories, ") +
           byteText(progress.bytes) + " bytes";
}

void drawScanProgress(Canvas& canvas, const WalkProgress& progress, const ScreenSize& screen) {
    const SavedDrawingState kept(canvas);
    const int maxX = screen.maxX;
    const int top = screen.maxY / 2;
    setFillColour(canvas, 0);
    // The bar spans the full width, so a shorter path leaves no remains of a longer one: with maxY
    // 479, top is 239 and rows 237 to 264 are cleared.
    fillBar(canvas, 0, top - 2, maxX, top + LineSpacing + 10);
    setColour(canvas, 7);
    setTextJustify(canvas, HorizontalJustify::Centre, VerticalJustify::Top);
    drawText(canvas, maxX / 2, top, progressCounts(progress));
    drawText(canvas, maxX / 2, top + LineSpacing, shortenPath(upperCase(std::string(progress.currentPath))));
}

bool ProgressPace::due() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next) {
        return false;
    }
    // Counted from now, not from the old deadline, so a late call earns one drawing and no burst.
    next = now + Interval;
    return true;
}
