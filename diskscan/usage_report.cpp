#include "diskscan/usage_report.h"

#include <cstdint>

namespace {

void addLine(std::string& report, std::string_view kind, std::string_view name, std::int64_t value) {
    report.append(kind);
    report.push_back('\t');
    report.append(name);
    report.push_back('\t');
    report.append(std::to_string(value));
    report.push_back('\n');
}

}  // namespace

std::string reportField(std::string_view text) {
    std::string field;
    field.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\t':
            field += "\\t";
            break;
        case '\n':
            field += "\\n";
            break;
        case '\\':
            field += "\\\\";
            break;
        default:
            field.push_back(c);
        }
    }
    return field;
}

std::string usageReport(const UsageTables& tables, const WalkResult& walked) {
    std::string report;
    for (int i = extCount(tables); i >= 1; --i) {
        const ExtensionEntry& entry = extensionEntry(tables, i);
        addLine(report, "extension", reportField(entry.name), entry.bytes);
    }
    for (int i = dirCount(tables); i >= 1; --i) {
        const DirectoryEntry& entry = directoryEntry(tables, i);
        addLine(report, "directory", reportField(entry.path), entry.bytes);
    }
    for (int i = YearCount; i >= 1; --i) {
        const YearEntry& entry = yearEntry(tables, i);
        if (entry.bytes != 0) {
            addLine(report, "year", std::to_string(entry.year), entry.bytes);
        }
    }
    addLine(report, "total", "files", walked.files);
    addLine(report, "total", "bytes", walked.bytes);
    addLine(report, "total", "unreadable", walked.unreadable.count);
    return report;
}
