#include "diskscan/usage_tables.h"

#include <functional>
#include <new>
#include <string_view>

#include "app/program.h"

UsageTables usage;

namespace {

constexpr std::size_t MaxExtensionLength = 12;

std::size_t pathHash(std::string_view path) { return std::hash<std::string_view>{}(path); }

// The entry number the index gives for this path, or 0.  Index entries that
// no longer match the table are passed over, so a table emptied behind the
// index's back is never misread.
int indexedDirectory(std::string_view path) {
    auto [first, last] = usage.directoryIndex.equal_range(pathHash(path));
    for (auto it = first; it != last; ++it) {
        int n = it->second;
        if (n >= 1 && n <= dirCount() && directoryEntry(n).path == path) {
            return n;
        }
    }
    return 0;
}

int indexedExtension(const std::string& name) {
    auto it = usage.extensionIndex.find(name);
    if (it == usage.extensionIndex.end()) {
        return 0;
    }
    int n = it->second;
    return n >= 1 && n <= extCount() && extensionEntry(n).name == name ? n : 0;
}

}  // namespace

void resetUsageTables() { usage = UsageTables{}; }

void clearWalkTables() {
    usage.extensions.clear();
    usage.directories.clear();
    usage.directoryRecords.clear();
    usage.extensionIndex.clear();
    usage.directoryIndex.clear();
    usage.lastDirIndex = 0;
    usage.scanAborted = false;
    usage.unreadable = UnreadableDirectories{};
}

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

void rebuildUsageIndexes() {
    usage.extensionIndex.clear();
    usage.directoryIndex.clear();
    for (int i = 1; i <= extCount(); ++i) {
        usage.extensionIndex.emplace(extensionEntry(i).name, i);
    }
    for (int i = 1; i <= dirCount(); ++i) {
        usage.directoryIndex.emplace(pathHash(directoryEntry(i).path), i);
    }
}

void addExtension(const std::string& extension, std::int64_t size) {
    std::string name = extension.substr(0, MaxExtensionLength);
    if (int n = indexedExtension(name); n != 0) {
        extensionEntry(n).bytes += size;
        return;
    }
    try {
        usage.extensions.push_back(ExtensionEntry{name, size});
        usage.extensionIndex[std::move(name)] = extCount();
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}

void addDirectory(const std::string& path, std::int64_t size) {
    // Every file after the first of a directory lands here.
    if (usage.lastDirIndex >= 1 && usage.lastDirIndex <= dirCount() &&
        directoryEntry(usage.lastDirIndex).path == path) {
        directoryEntry(usage.lastDirIndex).bytes += size;
        return;
    }
    if (int n = indexedDirectory(path); n != 0) {
        directoryEntry(n).bytes += size;
        usage.lastDirIndex = n;
        return;
    }
    try {
        auto record = std::make_unique<DirectoryEntry>(DirectoryEntry{path, size});
        DirectoryEntry* entry = record.get();
        usage.directoryRecords.push_back(std::move(record));
        usage.directories.push_back(entry);
        usage.directoryIndex.emplace(pathHash(path), dirCount());
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
    usage.lastDirIndex = dirCount();
}
