// Helpers of the scan export tests: a made tree written through the export
// writer, the totals of an export as our reader gives them, an independent
// count of a tree, and running ncdu and gdu.
#pragma once

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diskscan/directory_walk.h"
#include "diskscan/scan_export_links.h"
#include "diskscan/scan_export_reader.h"
#include "diskscan/scan_export_writer.h"
#include "platform/text_file.h"

namespace exporttest {

// The totals of the entries that are no directory, a file of several links
// once, and what the directories say about themselves.
struct ExportTotals {
    std::int64_t apparent = 0;
    std::int64_t disk = 0;
    std::int64_t entries = 0;      // counted entries that are no directory
    std::int64_t directories = 0;  // the root included
    std::int64_t excluded = 0;
    std::int64_t readErrors = 0;
    std::int64_t withMtime = 0;    // entries and directories
    std::int64_t maxDepth = 0;
    std::set<std::string> names;   // every name below the root, as bytes
    std::string root;
    bool operator==(const ExportTotals&) const = default;
};

struct ReadOutcome {
    ExportTotals totals;
    ScanExportInfo info;
    bool ok = false;
    std::string failure;  // "byte N: ..."
};

inline ReadOutcome readTotalsFrom(TextFile& file) {
    ReadOutcome outcome;
    ScanExportReader reader;
    startScanExportReader(reader, file);
    CountedLinks links;
    std::int64_t depth = 0;
    for (;;) {
        const ScanReadResult result = nextScanEvent(reader);
        if (result == ScanReadResult::Failed) {
            outcome.failure = scanExportFailureText(reader.failure);
            return outcome;
        }
        if (result == ScanReadResult::End) {
            break;
        }
        const ScanEntry& entry = reader.entry;
        ExportTotals& totals = outcome.totals;
        switch (reader.event) {
        case ScanEventKind::Root:
            totals.root = std::string(entry.name);
            [[fallthrough]];
        case ScanEventKind::Enter:
            if (reader.event == ScanEventKind::Enter) {
                totals.names.insert(std::string(entry.name));
            }
            ++depth;
            totals.maxDepth = std::max(totals.maxDepth, depth);
            ++totals.directories;
            totals.readErrors += entry.readError ? 1 : 0;
            totals.excluded += entry.excluded != ExcludedReason::None ? 1 : 0;
            totals.withMtime += entry.hasMtime ? 1 : 0;
            break;
        case ScanEventKind::Entry:
            totals.names.insert(std::string(entry.name));
            totals.withMtime += entry.hasMtime ? 1 : 0;
            if (entry.excluded != ExcludedReason::None) {
                ++totals.excluded;
                break;
            }
            ++totals.entries;
            if (countsLink(links, entry)) {
                totals.apparent += entry.apparentSize;
                totals.disk += entry.diskSize;
            }
            break;
        case ScanEventKind::Leave:
            --depth;
            break;
        }
    }
    outcome.info = std::move(reader.info);
    outcome.ok = true;
    return outcome;
}

inline ReadOutcome readTotals(std::string_view bytes) {
    TextFile file;
    openTextMemory(bytes, file);
    return readTotalsFrom(file);
}

inline ReadOutcome readTotalsOfFile(const std::string& path) {
    TextFile file;
    if (!openTextFile(path, file)) {
        ReadOutcome outcome;
        outcome.failure = "cannot open " + path;
        return outcome;
    }
    ReadOutcome outcome = readTotalsFrom(file);
    closeTextFile(file);
    return outcome;
}

// The entry as our walk would describe it to the writer: a directory with
// no size of its own.
inline ScanEntry entryOf(std::string_view name, const struct stat& st) {
    ScanEntry entry;
    entry.name = name;
    entry.device = st.st_dev;
    entry.mtime = st.st_mtim.tv_sec;
    entry.hasMtime = true;
    if (S_ISDIR(st.st_mode)) {
        return entry;
    }
    entry.notRegular = !S_ISREG(st.st_mode);
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
        entry.apparentSize = st.st_size;
        entry.diskSize = static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
        entry.hardLinked = true;
        entry.inode = st.st_ino;
        entry.linkCount = st.st_nlink;
    }
    return entry;
}

inline std::vector<std::string> sortedNames(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* stream = opendir(dir.c_str())) {
        while (dirent* item = readdir(stream)) {
            std::string name = item->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(stream);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Feeds a tree to the writer as the walk will: in each directory its
// entries first, then each subdirectory whole.
inline void feedDirectory(ScanExportWriter& writer, const std::string& path) {
    std::vector<std::pair<std::string, struct stat>> subdirectories;
    for (const std::string& name : sortedNames(path)) {
        struct stat st {};
        if (lstat((path + "/" + name).c_str(), &st) != 0) {
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            subdirectories.emplace_back(name, st);
        } else {
            writeExportEntry(writer, entryOf(name, st));
        }
    }
    for (const auto& [name, st] : subdirectories) {
        writeExportEnter(writer, entryOf(name, st));
        feedDirectory(writer, path + "/" + name);
        writeExportLeave(writer);
    }
}

inline std::string exportOfTree(const std::string& root, std::int64_t timestamp = 1700000000) {
    std::string bytes;
    ScanExportWriter writer;
    startScanExport(writer, ScanExportHeader{"vp", "1.0.0", timestamp}, [&bytes](std::string_view block) {
        bytes.append(block);
        return true;
    });
    struct stat st {};
    lstat(root.c_str(), &st);
    writeExportRoot(writer, entryOf(root, st));
    feedDirectory(writer, root);
    finishScanExport(writer);
    return bytes;
}

// The saved scan the walk writes as it walks the tree (read ahead by
// threads), and what the walk counted.
inline std::string walkExport(const std::string& root, SizeKind sizeKind, WalkResult& walked,
                              std::int64_t timestamp = 1700000000) {
    std::string bytes;
    ScanExportWriter writer;
    startScanExport(writer, ScanExportHeader{"vp", "1.0.0", timestamp}, [&bytes](std::string_view block) {
        bytes.append(block);
        return true;
    });
    UsageTables tables;
    fillYearTable(tables);
    WalkControl control;
    control.threads = 4;
    control.sizeKind = sizeKind;
    control.exportTo = &writer;
    walked = walkDirectory(root, tables, control);
    finishScanExport(writer);
    return bytes;
}

// An independent count of a tree: lstat of every entry that is no
// directory, a file of several links once.
inline ExportTotals countTree(const std::string& root) {
    static ExportTotals* counting = nullptr;
    static std::set<std::pair<dev_t, ino_t>>* seen = nullptr;
    ExportTotals totals;
    std::set<std::pair<dev_t, ino_t>> links;
    counting = &totals;
    seen = &links;
    nftw(
        root.c_str(),
        [](const char*, const struct stat* st, int kind, FTW* level) {
            if (kind == FTW_D || kind == FTW_DNR) {
                ++counting->directories;
                counting->maxDepth = std::max<std::int64_t>(counting->maxDepth, level->level + 1);
                return 0;
            }
            ++counting->entries;
            if (S_ISREG(st->st_mode) && st->st_nlink > 1 && !seen->insert({st->st_dev, st->st_ino}).second) {
                return 0;
            }
            if (S_ISREG(st->st_mode) || S_ISLNK(st->st_mode)) {
                counting->apparent += st->st_size;
                counting->disk += static_cast<std::int64_t>(st->st_blocks) * 512;
            }
            return 0;
        },
        16, FTW_PHYS);
    return totals;
}

// Runs a shell command; its standard output, and its exit status in status.
inline std::string commandOutput(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, got);
    }
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

inline bool haveProgram(const std::string& name) {
    int status = 0;
    commandOutput("command -v " + name + " >/dev/null 2>&1", status);
    return status == 0;
}

// A path in single quotes for the shell.
inline std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

inline void writeFile(const std::string& path, std::string_view bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace exporttest
