// The usage tables as rows, for comparing what a walk or a run left with
// what it should have.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diskscan/usage_tables.h"

using UsageRows = std::vector<std::pair<std::string, std::int64_t>>;

// A directory entry for tables made by hand: a directory of its own in the
// tables' tree (its path its name), its bytes in files without extension.
inline void addListedDirectory(UsageTables& usage, std::string_view path, std::int64_t bytes) {
    DirectoryTree& tree = usage.tree;
    const std::uint32_t number = enterDirectory(tree, path);
    const ExtensionBytes share{extensionNumber(tree, "   "), bytes};
    setDirectoryTotals(tree, number, {&share, 1}, {}, true);
    leaveDirectory(tree);
    usage.directories.push_back(number);
}

inline UsageRows extensionRows(const UsageTables& usage) {
    UsageRows rows;
    for (int i = 1; i <= extCount(usage); ++i) {
        rows.emplace_back(extensionEntry(usage, i).name, extensionEntry(usage, i).bytes);
    }
    return rows;
}

// Directory paths shown below the tree's root as "~".
inline UsageRows directoryRows(const UsageTables& usage, const std::string& root) {
    UsageRows rows;
    for (int i = 1; i <= dirCount(usage); ++i) {
        std::string path = directoryPath(usage, i);
        if (path.compare(0, root.size(), root) == 0) {
            std::string shown(1, '~');
            shown.append(path, root.size(), std::string::npos);
            path = std::move(shown);
        }
        rows.emplace_back(path, directoryBytes(usage, i));
    }
    return rows;
}

// The years that hold bytes, with their totals.
inline std::map<int, std::int64_t> yearTotals(const UsageTables& usage) {
    std::map<int, std::int64_t> totals;
    for (int i = 1; i <= YearCount; ++i) {
        if (yearEntry(usage, i).bytes != 0) {
            totals[yearEntry(usage, i).year] = yearEntry(usage, i).bytes;
        }
    }
    return totals;
}
