#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "diskscan/usage_tables.h"

namespace {

std::vector<std::pair<std::string, std::int64_t>> extensionRows(const UsageTables& usage) {
    std::vector<std::pair<std::string, std::int64_t>> rows;
    for (int i = 1; i <= extCount(usage); ++i) {
        rows.emplace_back(extensionEntry(usage, i).name, extensionEntry(usage, i).bytes);
    }
    return rows;
}

std::vector<std::pair<std::string, std::int64_t>> directoryRows(const UsageTables& usage) {
    std::vector<std::pair<std::string, std::int64_t>> rows;
    for (int i = 1; i <= dirCount(usage); ++i) {
        rows.emplace_back(directoryEntry(usage, i).path, directoryEntry(usage, i).bytes);
    }
    return rows;
}

TEST(UsageTables, ExtensionsInFirstMetOrderWithLongNamesSharingAfterTheCut) {
    UsageTables usage;
    const std::pair<const char*, std::int64_t> added[] = {
        {"txt", 10}, {"   ", 1}, {"TXT", 2}, {"txt", 5}, {"", 7},
        {"abcdefghijklmnop", 100}, {"abcdefghijklXYZ", 20}, {"abcdefghijkl", 3},
        {"big", 5'000'000'000LL}, {"big", 5'000'000'000LL},
    };
    for (const auto& [name, size] : added) {
        addExtension(usage, name, size);
    }
    std::vector<std::pair<std::string, std::int64_t>> expected = {
        {"txt", 15}, {"   ", 1}, {"TXT", 2}, {"", 7}, {"abcdefghijkl", 123}, {"big", 10'000'000'000LL},
    };
    EXPECT_EQ(extensionRows(usage), expected);
}

TEST(UsageTables, DirectoriesFoundAgainAfterOthers) {
    UsageTables usage;
    addDirectory(usage, "/a", 1);
    addDirectory(usage, "/a", 2);
    EXPECT_EQ(usage.lastDirIndex, 1);
    addDirectory(usage, "/a/b", 4);
    EXPECT_EQ(usage.lastDirIndex, 2);
    addDirectory(usage, "/c", 8);
    addDirectory(usage, "/a", 16);  // found through the index, not the last entry
    EXPECT_EQ(usage.lastDirIndex, 1);
    addDirectory(usage, "/a/b", 0);
    EXPECT_EQ(usage.lastDirIndex, 2);
    std::vector<std::pair<std::string, std::int64_t>> expected = {{"/a", 19}, {"/a/b", 4}, {"/c", 8}};
    EXPECT_EQ(directoryRows(usage), expected);
}

// Callers empty the tables before a walk; a stale index must not lead an
// add to an entry that no longer exists or holds another path.
TEST(UsageTables, EmptiedTablesAreNotMisreadThroughTheIndex) {
    UsageTables usage;
    addDirectory(usage, "/x", 1);
    addDirectory(usage, "/y", 2);
    addExtension(usage, "c", 3);
    usage.directories.clear();
    usage.extensions.clear();
    addDirectory(usage, "/y", 5);
    addExtension(usage, "c", 6);
    std::vector<std::pair<std::string, std::int64_t>> dirs = {{"/y", 5}};
    std::vector<std::pair<std::string, std::int64_t>> exts = {{"c", 6}};
    EXPECT_EQ(directoryRows(usage), dirs);
    EXPECT_EQ(extensionRows(usage), exts);
    EXPECT_EQ(usage.lastDirIndex, 1);
}

}  // namespace
