// Placeholder: the usage tables are being written.
#include "diskscan/usage_tables.h"

UsageTables usage;

void resetUsageTables() { usage = UsageTables{}; }
void fillYearTable() {
    for (int i = 1; i <= YearCount; ++i) {
        usage.years[i] = YearEntry{FirstYear - 1 + i, 0};
    }
}
int extCount() { return static_cast<int>(usage.extensions.size()); }
int dirCount() { return static_cast<int>(usage.directories.size()); }
ExtensionEntry& extensionEntry(int i) { return usage.extensions[static_cast<std::size_t>(i - 1)]; }
DirectoryEntry& directoryEntry(int i) { return *usage.directories[static_cast<std::size_t>(i - 1)]; }
YearEntry& yearEntry(int i) { return usage.years[i]; }
void addExtension(const std::string&, std::int64_t) {}
void addDirectory(const std::string&, std::int64_t) {}
