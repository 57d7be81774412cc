/*
 * Builds the usage report and the comparison report as escaped text lines, gathered in a string
 * block and handed to the caller's sink once it reaches 64 KiB, with the remainder at the end. The
 * usage report takes its tables as already sorted ascending and reads them backwards, while the
 * comparison sorts copies of its own. The variant that returns a string runs the block-wise one
 * with a sink that appends.
 */
#include "diskscan/usage_report.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace {

// The field as reportField gives it, put straight on the end of the report.
void appendField(std::string& report, std::string_view text) {
    // Most of the work is saved for names without a special character, which are appended whole.
    // Otherwise the part before the first one is copied and only the rest goes character by
    // character.
    std::size_t special = text.find_first_of("\t\n\\");
    if (special == std::string_view::npos) {
        report.append(text);
        return;
    }
    report.append(text.substr(0, special));
    for (char c : text.substr(special)) {
        switch (c) {
        case '\t':
            report += "\\t";
            break;
        case '\n':
            report += "\\n";
            break;
        case '\\':
            report += "\\\\";
            break;
        default:
            report.push_back(c);
        }
    }
}

void addLine(std::string& report, std::string_view kind, std::string_view name, std::int64_t value) {
    report.append(kind);
    report.push_back('\t');
    appendField(report, name);
    report.push_back('\t');
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 always suffice
    // and the error result needs no check.
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    report.append(digits, end);
    report.push_back('\n');
}

void addChangeLine(std::string& report, std::string_view kind, std::string_view name, const Change& change) {
    report.append("change\t");
    report.append(kind);
    report.push_back('\t');
    appendField(report, name);
    char digits[24];
    for (std::int64_t value : {change.before, change.after}) {
        report.push_back('\t');
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        report.append(digits, end);
    }
    report.push_back('\n');
}

}  // namespace

bool changeReport(const ChangeTables& changes, std::string_view root, const ReportSink& sink) {
    constexpr std::size_t BlockSize = 64 * 1024;
    std::string block;
    bool ok = true;
    // Once the sink has refused a block, ok stays false and the sink is not called again.
    auto flush = [&block, &sink, &ok](bool last) {
        if (ok && (block.size() >= BlockSize || last) && !block.empty()) {
            ok = sink(block);
            block.clear();
        }
    };
    // Sorted as a copy, since the caller's tables are const.
    std::vector<Change> extensions = changes.extensions;
    sortChanges(extensions);
    for (const Change& change : extensions) {
        addChangeLine(block, "extension", change.name, change);
        flush(false);
    }
    std::vector<Change> directories = changes.directories;
    sortChanges(directories);
    std::string path;
    for (const Change& change : directories) {
        // Each path starts afresh from the root; an empty name is the root itself and gets nothing
        // appended.
        path.assign(root);
        if (!change.name.empty()) {
            appendToWalkPath(path, change.name, false);
        }
        addChangeLine(block, "directory", path, change);
        flush(false);
    }
    for (const Change& change : sortedYearChanges(changes)) {
        addChangeLine(block, "year", change.name, change);
    }
    addChangeLine(block, "total", "bytes", Change{"", changes.beforeBytes, changes.afterBytes});
    flush(true);
    return ok;
}

std::string reportField(std::string_view text) {
    std::string field;
    appendField(field, text);
    return field;
}

bool usageReport(const UsageTables& tables, const WalkResult& walked, const ReportSink& sink,
                 const ReportExtras& extras) {
    // Written a block at a time: a report of millions of directories is
    // never held whole.
    constexpr std::size_t BlockSize = 64 * 1024;
    std::string block;
    // A block is handed on only after the line that takes it past BlockSize, so the extra 4096
    // bytes let that line fit, if no longer, without a reallocation.
    block.reserve(BlockSize + 4096);
    // True also when nothing was due yet; false only when the sink refused the block. An empty
    // block is not passed on.
    auto flushed = [&block, &sink](bool last) {
        if (block.size() < BlockSize && !last) {
            return true;
        }
        bool ok = block.empty() || sink(block);
        block.clear();
        return ok;
    };
    for (int i = extCount(tables); i >= 1; --i) {
        const ExtensionEntry& entry = extensionEntry(tables, i);
        addLine(block, "extension", entry.name, entry.bytes);
        if (!flushed(false)) {
            return false;
        }
    }
    for (int i = dirCount(tables); i >= 1; --i) {
        addLine(block, "directory", directoryPath(tables, i), directoryBytes(tables, i));
        if (!flushed(false)) {
            return false;
        }
    }
    // From here on nothing is flushed until the end, so the last block can be longer than
    // BlockSize and a sink must not count on that limit.
    for (int i = YearCount; i >= 1; --i) {
        const YearEntry& entry = yearEntry(tables, i);
        if (entry.bytes != 0) {
            addLine(block, "year", std::to_string(entry.year), entry.bytes);
        }
    }
    for (const LargeFile& file : walked.largestFiles) {
        addLine(block, "file", file.path, file.bytes);
    }
    addLine(block, "total", "files", walked.files);
    addLine(block, "total", "bytes", walked.bytes);
    addLine(block, "total", "unreadable", walked.unreadable.count);
    // With patterns given that matched nothing, the line still appears, with 0.
    if (extras.countExcluded || walked.excluded > 0) {
        addLine(block, "total", "excluded", walked.excluded);
    }
    if (walked.stopped || walked.unreadable.count > 0) {
        addLine(block, "total", "partial", 1);
    }
    return flushed(true);
}

std::string usageReport(const UsageTables& tables, const WalkResult& walked, const ReportExtras& extras) {
    std::string report;
    // The result can be ignored because this sink always returns true.
    usageReport(
        tables, walked,
        [&report](std::string_view part) {
            report.append(part);
            return true;
        },
        extras);
    return report;
}
