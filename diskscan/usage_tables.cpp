#include "diskscan/usage_tables.h"

#include <functional>
#include <string_view>

namespace {

constexpr std::size_t MaxExtensionLength = 12;

std::size_t pathHash(std::string_view path) { return std::hash<std::string_view>{}(path); }

// The entry number the index gives for this path, or 0.  Index entries that
// no longer match the table are passed over, so a table emptied behind the
// index's back is never misread.
int indexedDirectory(UsageTables& tables, std::string_view path, std::size_t hash) {
    auto [first, last] = tables.directoryIndex.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        int n = it->second;
        if (n >= 1 && n <= dirCount(tables) && directoryEntry(tables, n).path == path) {
            return n;
        }
    }
    return 0;
}

int indexedExtension(UsageTables& tables, std::string_view name) {
    auto it = tables.extensionIndex.find(name);
    if (it == tables.extensionIndex.end()) {
        return 0;
    }
    int n = it->second;
    return n >= 1 && n <= extCount(tables) && extensionEntry(tables, n).name == name ? n : 0;
}

}  // namespace

void clearWalkTables(UsageTables& tables) {
    tables.extensions.clear();
    tables.directories.clear();
    tables.directoryRecords.clear();
    tables.extensionIndex.clear();
    tables.directoryIndex.clear();
    tables.directoriesIndexed = 0;
    tables.lastDirIndex = 0;
    tables.scanAborted = false;
}

void fillYearTable(UsageTables& tables) {
    for (int i = 1; i <= YearCount; ++i) {
        tables.years[i] = YearEntry{FirstYear - 1 + i, 0};
    }
}

int extCount(const UsageTables& tables) { return static_cast<int>(tables.extensions.size()); }
int dirCount(const UsageTables& tables) { return static_cast<int>(tables.directories.size()); }
ExtensionEntry& extensionEntry(UsageTables& tables, int i) {
    return tables.extensions[static_cast<std::size_t>(i - 1)];
}
DirectoryEntry& directoryEntry(UsageTables& tables, int i) {
    return *tables.directories[static_cast<std::size_t>(i - 1)];
}
YearEntry& yearEntry(UsageTables& tables, int i) { return tables.years[i]; }
const ExtensionEntry& extensionEntry(const UsageTables& tables, int i) {
    return tables.extensions[static_cast<std::size_t>(i - 1)];
}
const DirectoryEntry& directoryEntry(const UsageTables& tables, int i) {
    return *tables.directories[static_cast<std::size_t>(i - 1)];
}
const YearEntry& yearEntry(const UsageTables& tables, int i) { return tables.years[i]; }

namespace {

// The entries added without the index join it.
void indexNewDirectories(UsageTables& tables) {
    for (int i = tables.directoriesIndexed + 1; i <= dirCount(tables); ++i) {
        tables.directoryIndex.emplace(pathHash(directoryEntry(tables, i).path), i);
    }
    tables.directoriesIndexed = dirCount(tables);
}

}  // namespace

void rebuildUsageIndexes(UsageTables& tables) {
    tables.extensionIndex.clear();
    tables.directoryIndex.clear();
    for (int i = 1; i <= extCount(tables); ++i) {
        tables.extensionIndex.emplace(extensionEntry(tables, i).name, i);
    }
    tables.directoriesIndexed = 0;
    indexNewDirectories(tables);
}

void addExtension(UsageTables& tables, std::string_view extension, std::int64_t size) {
    std::string_view name = extension.substr(0, MaxExtensionLength);
    if (int n = indexedExtension(tables, name); n != 0) {
        extensionEntry(tables, n).bytes += size;
        return;
    }
    tables.extensions.push_back(ExtensionEntry{std::string(name), size});
    tables.extensionIndex[std::string(name)] = extCount(tables);
}

void addDirectory(UsageTables& tables, const std::string& path, std::int64_t size) {
    // Every file after the first of a directory lands here.
    if (tables.lastDirIndex >= 1 && tables.lastDirIndex <= dirCount(tables) &&
        directoryEntry(tables, tables.lastDirIndex).path == path) {
        directoryEntry(tables, tables.lastDirIndex).bytes += size;
        return;
    }
    indexNewDirectories(tables);
    const std::size_t hash = pathHash(path);
    if (int n = indexedDirectory(tables, path, hash); n != 0) {
        directoryEntry(tables, n).bytes += size;
        tables.lastDirIndex = n;
        return;
    }
    // A failed allocation ends the run, so a half-added entry is never read.
    auto record = std::make_unique<DirectoryEntry>(DirectoryEntry{path, size});
    DirectoryEntry* entry = record.get();
    tables.directoryRecords.push_back(std::move(record));
    tables.directories.push_back(entry);
    tables.directoryIndex.emplace(hash, dirCount(tables));
    tables.directoriesIndexed = dirCount(tables);
    tables.lastDirIndex = dirCount(tables);
}

void addNewDirectory(UsageTables& tables, const std::string& path, std::int64_t size) {
    auto record = std::make_unique<DirectoryEntry>(DirectoryEntry{path, size});
    DirectoryEntry* entry = record.get();
    tables.directoryRecords.push_back(std::move(record));
    tables.directories.push_back(entry);
    tables.lastDirIndex = dirCount(tables);
}
