/*
 * Holds the operations on the usage tables, whose entries are numbered from 1. Totals get in
 * either one size at a time through addExtension or all at once through fillFolderTables, which
 * rebuilds the tables for one folder from the directory tree. Extensions are found by name through
 * an index of entry numbers that sorting does not update.
 */
#include "diskscan/usage_tables.h"

#include <string_view>

namespace {

constexpr std::size_t MaxExtensionLength = 12;

// Gives 0 for not found. The number in the index is checked against the entry's name, because a
// sort may have moved another extension there.
int indexedExtension(UsageTables& tables, std::string_view name) {
    auto it = tables.extensionIndex.find(name);
    if (it == tables.extensionIndex.end()) {
        return 0;
    }
    int n = it->second;
    return n >= 1 && n <= extCount(tables) && extensionEntry(tables, n).name == name ? n : 0;
}

}  // namespace

// The years keep their totals; fillYearTable resets those.
void clearWalkTables(UsageTables& tables) {
    tables.extensions.clear();
    tables.directories.clear();
    tables.extensionIndex.clear();
    clearDirectoryTree(tables.tree);
    tables.folder = 0;
    tables.scanAborted = false;
}

// Also puts the years back in calendar order after a sort: entry 1 is FirstYear, entry 2 the year
// after.
void fillYearTable(UsageTables& tables) {
    for (int i = 1; i <= YearCount; ++i) {
        tables.years[i] = YearEntry{FirstYear - 1 + i, 0};
    }
}

int extCount(const UsageTables& tables) { return static_cast<int>(tables.extensions.size()); }
int dirCount(const UsageTables& tables) { return static_cast<int>(tables.directories.size()); }
ExtensionEntry& extensionEntry(UsageTables& tables, int i) {
    // There is no range check: i must be 1 to extCount, and 0 would wrap to a huge index.
    return tables.extensions[static_cast<std::size_t>(i - 1)];
}
YearEntry& yearEntry(UsageTables& tables, int i) { return tables.years[i]; }
const ExtensionEntry& extensionEntry(const UsageTables& tables, int i) {
    return tables.extensions[static_cast<std::size_t>(i - 1)];
}
const YearEntry& yearEntry(const UsageTables& tables, int i) { return tables.years[i]; }

std::uint32_t directoryNumber(const UsageTables& tables, int i) {
    return tables.directories[static_cast<std::size_t>(i - 1)];
}
std::int64_t directoryBytes(const UsageTables& tables, int i) {
    return tables.tree.nodes[directoryNumber(tables, i)].bytes;
}
std::string directoryPath(const UsageTables& tables, int i) {
    return directoryPath(tables.tree, directoryNumber(tables, i));
}

void addExtension(UsageTables& tables, std::string_view extension, std::int64_t size) {
    std::string_view name = extension.substr(0, MaxExtensionLength);
    if (int n = indexedExtension(tables, name); n != 0) {
        extensionEntry(tables, n).bytes += size;
        return;
    }
    tables.extensions.push_back(ExtensionEntry{std::string(name), size});
    // Assigned rather than emplaced, so that an outdated number under this name is replaced.
    tables.extensionIndex[std::string(name)] = extCount(tables);
}

void fillFolderTables(UsageTables& tables, std::uint32_t folder) {
    const DirectoryTree& tree = tables.tree;
    tables.extensions.clear();
    tables.directories.clear();
    tables.extensionIndex.clear();
    fillYearTable(tables);
    tables.folder = folder;
    // An unknown folder leaves the tables empty and the years at zero.
    if (folder >= tree.nodes.size()) {
        return;
    }
    // The entry of each extension number in the folder's table, 0 for none.
    std::vector<int> entries(tree.extensionNames.size(), 0);
    // A folder's subtree is one run of nodes: folder 4 with end 9 covers nodes 4 to 8.
    const std::uint32_t end = tree.nodes[folder].end;
    for (std::uint32_t at = folder; at < end; ++at) {
        // A node that is not listed gets no directory entry, yet its shares below still count.
        if (tree.nodes[at].listed) {
            tables.directories.push_back(at);
        }
        DirectoryShares shares = sharesOf(tree, at);
        ExtensionBytes extension;
        while (nextExtension(shares, extension)) {
            // Refers into entries, which does not grow here, so the push_back below leaves it
            // valid.
            int& entry = entries[extension.number];
            if (entry == 0) {
                tables.extensions.push_back(ExtensionEntry{tree.extensionNames[extension.number], 0});
                entry = extCount(tables);
            }
            extensionEntry(tables, entry).bytes += extension.bytes;
        }
        YearBytes year;
        while (nextYear(shares, year)) {
            // Indexing by entry relies on the calendar order fillYearTable restored above.
            tables.years[year.entry].bytes += year.bytes;
        }
    }
    for (int i = 1; i <= extCount(tables); ++i) {
        tables.extensionIndex.emplace(extensionEntry(tables, i).name, i);
    }
}
