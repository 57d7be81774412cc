// A directory tree of random shape for the walk tests, the same for the
// same seed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/walk_tree.h"

namespace walktest {

// The extensions the tree's files are given, odd ones among them.
inline const char* const extensions[] = {"c", "h", "txt", "", "tar.gz", "verylongextension1",
                                         "verylongextension2", "TXT", "o", "md"};

// A tree of random shape: nesting up to eight deep, directories of up to
// sixty entries, names without or with odd extensions, dot files, equal
// sizes (so that the sorts meet equal totals), hard links between
// directories, symbolic links, read-only and empty directories.
inline void makeRandomTree(const TempTree& tree, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::string> directories = {""};
    std::vector<std::string> files;
    auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int d = 0; d < 120; ++d) {
        const std::string& parent = directories[pick(directories.size())];
        if (std::count(parent.begin(), parent.end(), '/') >= 8) {
            continue;
        }
        std::string name = (parent.empty() ? "" : parent + "/") + "d" + std::to_string(d);
        tree.dir(name, 2000 + static_cast<int>(pick(30)));
        directories.push_back(name);
    }
    for (int f = 0; f < 1500; ++f) {
        const std::string& dir = directories[pick(directories.size())];
        std::string name = (dir.empty() ? "" : dir + "/") + (pick(10) == 0 ? "." : "") + "f" + std::to_string(f);
        const char* extension = extensions[pick(std::size(extensions))];
        if (*extension != '\0' || pick(2) == 0) {
            name += std::string(".") + extension;
        }
        const std::int64_t size = pick(3) == 0 ? 100 : static_cast<std::int64_t>(pick(5000));
        tree.file(name, size, 1965 + static_cast<int>(pick(90)));
        files.push_back(name);
    }
    for (int l = 0; l < 60; ++l) {
        const std::string& dir = directories[pick(directories.size())];
        tree.hardLink(files[pick(files.size())], (dir.empty() ? "" : dir + "/") + "hard" + std::to_string(l) + ".lnk");
    }
    for (int l = 0; l < 20; ++l) {
        const std::string& dir = directories[pick(directories.size())];
        tree.link("../somewhere" + std::to_string(l), (dir.empty() ? "" : dir + "/") + "sym" + std::to_string(l));
    }
    for (int r = 0; r < 5; ++r) {
        tree.mode(directories[1 + pick(directories.size() - 1)], 0555);
    }
}

}  // namespace walktest
