/*
 * Compares an earlier scan with the present one and draws the differences. loadEarlierScan fills
 * run.earlier; once run.usage is filled too, compareFolder works out the tables for the folder in
 * run.disk.compared, and the views draw from those. Opening a folder or going up replaces the
 * compared folder, recomputes the tables and draws again. run.disk.shown records the view on
 * screen, and the key functions check it before they act. The folder view also leaves its list and
 * row numbers in run.disk, where openChangedFolderOfRow finds the folder of a key.
 */
#include "app/compare_views.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "app/command_line.h"
#include "app/disk_views.h"
#include "app/program_end.h"
#include "app/run_scene.h"
#include "app/run_state.h"
#include "app/scan_source.h"
#include "chart/change_view.h"
#include "chart/chart_driver.h"
#include "diskscan/scan_compare.h"
#include "diskscan/scan_load.h"
#include "platform/console.h"
#include "platform/excerpt.h"
#include "platform/screen.h"
#include "platform/text_file.h"
#include "platform/utf8.h"
#include "text/path_text.h"

namespace {

std::string padLeft(std::string_view text, std::size_t width) {
    // Width is counted in characters, not bytes, so that names with multi-byte UTF-8 letters still
    // line up. Text wider than the column is returned whole.
    const std::size_t characters = characterCount(text);
    std::string padded(characters < width ? width - characters : 0, ' ');
    padded += text;
    return padded;
}

// The ten largest changes (the list sorted so) as bars and legend rows.
ChangePanel extensionPanel(const std::vector<Change>& largestFirst) {
    ChangePanel panel;
    panel.title = "Change by extension";
    const std::size_t shown = std::min<std::size_t>(largestFirst.size(), LegendRows);
    std::size_t column = 3;
    for (std::size_t k = 0; k < shown; ++k) {
        // The column fits the longest shown name, from 3 characters up to ExtensionNameRoom. Names
        // of 2 and 5 characters give a column of 5; a longer name than the limit is cut to the
        // same limit below.
        column = std::max(column, std::min(characterCount(largestFirst[k].name), ExtensionNameRoom));
    }
    for (std::size_t k = 0; k < shown; ++k) {
        const Change& change = largestFirst[k];
        panel.changes.push_back(change.delta());
        panel.rows.push_back(LegendRow{static_cast<int>(k + 1),
                                       " " + padLeft(leadingCharacters(change.name, ExtensionNameRoom), column) + " " +
                                           padLeft(changeText(change.delta()), 14),
                                       ""});
    }
    return panel;
}

std::string comparedPath(const RunState& run, const std::string& below) {
    std::string path = run.scanRoot;
    if (!below.empty()) {
        appendToWalkPath(path, below, false);
    }
    return path;
}

ChangePanel directoryPanel(const RunState& run, const std::vector<Change>& largestFirst) {
    ChangePanel panel;
    panel.title = "Change by directory";
    const std::string& folder = run.disk.compared.below;
    const std::size_t shown = std::min<std::size_t>(largestFirst.size(), LegendRows);
    for (std::size_t k = 0; k < shown; ++k) {
        const Change& change = largestFirst[k];
        std::string below = folder;
        if (!change.name.empty()) {
            // Names are relative to the compared folder, and an empty name is that folder itself.
            // In "usr", the name "lib" gives "usr/lib" and an empty one "usr"; at the root, "lib"
            // stays "lib".
            below = below.empty() ? change.name : below + "/" + change.name;
        }
        panel.changes.push_back(change.delta());
        panel.rows.push_back(LegendRow{static_cast<int>(k + 1), " " + shortenPath(upperCase(comparedPath(run, below))),
                                       changeText(change.delta())});
    }
    return panel;
}

void drawChanges(RunState& run, const ChangeView& view, DiskView shown) {
    run.disk.shown = shown;
    drawChangeView(run.canvas, run.program.screen, view);
}

// Set 1 holds these values at points 1..n, without labels.
void fillSet(DataSets& sets, const std::vector<std::int64_t>& values) {
    sets.setCount = 1;
    sets.pointCount = static_cast<int>(values.size());
    sets.x = XValues{};
    // Room for at least MaxPoints is reserved, so going from a view of 5 folders to one of 81
    // years can reuse the storage instead of preparing it again.
    const int capacity = std::max(MaxPoints, sets.pointCount);
    if (!slotHasStorage(sets, 1) || slotCapacity(sets, 1) < capacity) {
        prepareSet(sets, 1, capacity);
    }
    clearSet(sets, 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        setPoint(sets, 1, static_cast<int>(i + 1), static_cast<double>(values[i]));
    }
}

// The year changes in ascending order of the change, or in calendar order
// from the first year that changed to the last (all 81 when none did),
// each labelled with its year.
void fillYearChanges(RunState& run) {
    const ChangeTables& changes = run.disk.changes;
    std::vector<std::int64_t> values;
    if (run.disk.calendarYears) {
        int first = 1;
        int last = YearCount;
        // The unchanged years at both ends are dropped, those in between stay. With changes only
        // at 40 and 42 the points are 40, 41 and 42, the middle one zero. If nothing changed,
        // first runs to YearCount + 1, the second loop does not start, and the full range is
        // restored.
        while (first <= YearCount && changes.years[first].delta() == 0) {
            ++first;
        }
        while (last >= first && changes.years[last].delta() == 0) {
            --last;
        }
        if (first > last) {
            first = 1;
            last = YearCount;
        }
        for (int i = first; i <= last; ++i) {
            values.push_back(changes.years[i].delta());
        }
        // Index 1 stands for FirstYear, so a first of 40 gives FirstYear + 39.
        run.disk.firstCalendarYear = FirstYear - 1 + first;
    } else {
        for (int i = 1; i <= YearCount; ++i) {
            values.push_back(changes.years[i].delta());
        }
        // Sorting the bare values loses which year each belongs to, so this order gets no year
        // labels.
        std::stable_sort(values.begin(), values.end());
    }
    fillSet(run.sets, values);
    if (run.disk.calendarYears) {
        labelYearPoints(run.sets, run.disk.firstCalendarYear);
    }
}

void drawYearChanges(RunState& run) {
    fillYearChanges(run);
    run.disk.shown = DiskView::Years;
    // The flag is only raised here, not cleared: one negative change keeps it set for later
    // drawings even if their values are all positive.
    run.view.hasNegative = run.view.hasNegative || hasNegativeValue(run.sets);
    drawChart(run.view.plotType, chartScene(run));
}

}  // namespace

std::string sinceText(std::int64_t timestamp) {
    const auto seconds = static_cast<std::time_t>(timestamp);
    std::tm local{};
    // A time whose year does not fit the calendar structure cannot be converted; the title then
    // shows the plain number of seconds.
    if (localtime_r(&seconds, &local) == nullptr) {
        return std::to_string(timestamp);
    }
    // A four-digit year needs 17 bytes with the closing null, and a ten-digit one 23.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

void loadEarlierScan(RunState& run) {
    const CommandLine& commandLine = run.commandLine;
    const std::string& path = commandLine.comparePath;
    TextFile file;
    if (!openTextFile(path, file)) {
        failWithNote("cannot read " + excerpt(path, PathExcerptLength) + ": " + std::strerror(file.openError));
    }
    LoadControl control;
    // OLD is loaded in the kind of size --disk-usage asks for; setting allocated space against
    // file lengths would show changes where no file changed.
    control.sizeKind = commandLine.diskUsage ? SizeKind::Allocated : SizeKind::Apparent;
    const LoadResult loaded = loadScan(file, run.earlier, control);
    closeTextFile(file);
    // Checked before the result, so that a signal during the load ends the run as an interruption
    // and not with a complaint about the file.
    endIfInterrupted();
    if (loaded.failed) {
        failWithNote(excerpt(path, PathExcerptLength) + ": " + scanExportFailureText(loaded.failure));
    }
    run.disk.comparing = true;
    run.disk.since = loaded.info.hasTimestamp ? sinceText(loaded.info.timestamp) : "";
    // The note needs a scan with files of which none has a date; one that is dated in part gives
    // no note.
    if (loaded.undated > 0 && loaded.dated == 0) {
        writeNote(excerpt(path, PathExcerptLength) +
                  " holds no dates: the change by year counts every byte of now as new");
    }
}

void compareFolder(RunState& run) {
    run.disk.changes = changeTables(run.earlier.tree, run.usage.tree, run.disk.compared);
}

bool showChangeViewThenYears(RunState& run) {
    // Copies are sorted, which leaves run.disk.changes in its own order. The panels take their
    // first rows as they come, so the sorting has to be done before they are built.
    std::vector<Change> extensions = run.disk.changes.extensions;
    std::vector<Change> directories = run.disk.changes.directories;
    sortChanges(extensions);
    sortChanges(directories);
    ChangeView view;
    view.title = chartTitle(run);
    view.hint = "Press any key for the change by file time";
    view.panels = {extensionPanel(extensions), directoryPanel(run, directories)};
    drawChanges(run, view, DiskView::First);
    if (!waitPastFirstView(run)) {
        return false;
    }
    // Bars are set for this first drawing only; flipChangeYearOrder draws again with whatever plot
    // type is current then.
    run.view.plotType = PlotType::Bar;
    drawYearChanges(run);
    return true;
}

void showChangeFolderView(RunState& run) {
    std::vector<FolderChange>& changes = run.disk.folderChanges;
    changes = folderChanges(run.earlier.tree, run.usage.tree, run.disk.compared);
    // This ascending order is the order of the chart's points. It must be final before pointers
    // and indexes into the list are taken below.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const FolderChange& a, const FolderChange& b) { return a.delta() < b.delta(); });
    std::vector<std::int64_t> values;
    for (const FolderChange& change : changes) {
        values.push_back(change.delta());
    }
    fillSet(run.sets, values);
    run.view.hasNegative = run.view.hasNegative || hasNegativeValue(run.sets);
    // A chart key redraws these changes as bars.
    run.view.plotType = PlotType::Bar;
    // The ten largest changes, growth or shrinking alike, numbered by the
    // key that opens them.
    std::vector<const FolderChange*> largest;
    for (const FolderChange& change : changes) {
        largest.push_back(&change);
    }
    auto size = [](const FolderChange* c) { return c->delta() < 0 ? -c->delta() : c->delta(); };
    // Pointers are sorted, so the list keeps its order. Changes of -900, 20 and 500 become rows
    // -900, 500, 20, and folderRowsCompared holds 0, 2, 1. Equal sizes keep the ascending order, a
    // loss before a gain.
    std::stable_sort(largest.begin(), largest.end(),
                     [&size](const FolderChange* a, const FolderChange* b) { return size(a) > size(b); });
    ChangePanel panel;
    panel.title = "Change by folder";
    run.disk.folderRowsCompared.clear();
    for (std::size_t k = 0; k < largest.size() && k < static_cast<std::size_t>(LegendRows); ++k) {
        const FolderChange& change = *largest[k];
        // The tenth row has the key 0, as 10 % 10 is 0. The entry for the folder's own files takes
        // up a row but shows no key, and its -1 below keeps it from being opened.
        const std::string key = change.files ? " " : std::to_string((k + 1) % 10);
        const std::string name = change.files ? std::string("(files in this folder)") : upperCase(change.name);
        panel.changes.push_back(change.delta());
        panel.rows.push_back(LegendRow{static_cast<int>(k + 1), " " + key + " " + name, changeText(change.delta())});
        run.disk.folderRowsCompared.push_back(change.files ? -1 : static_cast<int>(largest[k] - changes.data()));
    }
    ChangeView view;
    view.title = chartTitle(run);
    view.hint = "Press 1..9, 0 to open a folder, U to go up";
    view.panels = {panel};
    drawChanges(run, view, DiskView::Folders);
}

namespace {

void openCompared(RunState& run, const ComparedFolder& folder) {
    // Set first, because compareFolder reads the folder from here.
    run.disk.compared = folder;
    // The tables of now are those of the folder, where it is there now.
    if (folder.after != NoDirectory) {
        fillFolderTables(run.usage, folder.after);
    } else {
        fillFolderTables(run.usage, NoDirectory);
    }
    compareFolder(run);
}

}  // namespace

void openChangedFolderOfRow(RunState& run, int row) {
    const std::vector<int>& rows = run.disk.folderRowsCompared;
    // Row numbers have a meaning only while the folder view is shown. The range is tested before
    // the row is used as an index, and a negative entry is the row of files.
    if (run.disk.shown != DiskView::Folders || row < 1 || static_cast<std::size_t>(row) > rows.size() ||
        rows[static_cast<std::size_t>(row - 1)] < 0) {
        return;
    }
    const ComparedFolder folder = run.disk.folderChanges[static_cast<std::size_t>(rows[static_cast<std::size_t>(row - 1)])].folder;
    openCompared(run, folder);
    showChangeViewThenYears(run);
}

void showChangedParentFolder(RunState& run) {
    const std::string& below = run.disk.compared.below;
    if (below.empty()) {
        return;
    }
    const std::size_t slash = below.rfind('/');
    // below refers into run.disk.compared, which openCompared overwrites, so the parent is cut
    // into a string of its own. "usr/lib" gives "usr", and "usr" gives the empty path of the root,
    // where going up stops.
    const std::string parent = slash == std::string::npos ? std::string() : below.substr(0, slash);
    // The two trees number their directories separately, so the parent is looked up by its path in
    // each.
    openCompared(run, ComparedFolder{directoryAt(run.earlier.tree, parent), directoryAt(run.usage.tree, parent), parent});
    showChangeFolderView(run);
}

void flipChangeYearOrder(RunState& run) {
    if (run.disk.shown != DiskView::Years) {
        return;
    }
    // The choice stays in run.disk, so the year views of folders opened later follow it too.
    run.disk.calendarYears = !run.disk.calendarYears;
    drawYearChanges(run);
}
