/*
 * Compares two directory trees by merging rows under names, since a directory or extension number
 * has meaning only within its own tree. Gathering runs once per tree over a folder's range of
 * nodes and adds byte counts to the before or after side of ChangeTables; folderChanges does the
 * like one level deep, with a row per subfolder. Both take the later tree first, and that order
 * carries into the rows and the ties of sortChanges. A caller can start from comparedRoot and go
 * deeper with the ComparedFolder held in a returned row.
 */
#include "diskscan/scan_compare.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Also the test for a folder that one scan lacks: NoDirectory is passed through here, so it must
// never be a valid index.
bool has(const DirectoryTree& tree, std::uint32_t directory) { return directory < tree.nodes.size(); }

// The path of a directory below the folder it lies in, "" for the folder.
std::string pathBelow(const DirectoryTree& tree, std::uint32_t folder, std::uint32_t directory) {
    // Climbing by parent meets the names last first, so they are collected and then appended in
    // reverse: for a/b/c below a, way holds c, b and the path becomes "b/c".
    std::vector<std::uint32_t> way;
    for (std::uint32_t at = directory; at != folder && at != NoDirectory; at = tree.nodes[at].parent) {
        way.push_back(at);
    }
    std::string path;
    for (auto it = way.rbegin(); it != way.rend(); ++it) {
        if (!path.empty()) {
            path.push_back('/');
        }
        path.append(directoryName(tree, *it));
    }
    return path;
}

// Adds one scan's totals of a subtree to the change tables, as before or
// after.
struct Gathering {
    ChangeTables& tables;
    // Both maps give a name's position in the vectors of tables. A position stays right when
    // push_back moves the rows, where a pointer would not.
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> extensions;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> directories;

    // Finds the row of this name or appends one of zeros. The reference holds only until the next
    // row is appended, so it must be used at once.
    Change& extension(std::string_view name) {
        auto it = extensions.find(name);
        if (it == extensions.end()) {
            it = extensions.emplace(std::string(name), tables.extensions.size()).first;
            tables.extensions.push_back(Change{std::string(name), 0, 0});
        }
        return tables.extensions[it->second];
    }

    Change& directory(const std::string& path) {
        auto it = directories.find(path);
        if (it == directories.end()) {
            it = directories.emplace(path, tables.directories.size()).first;
            tables.directories.push_back(Change{path, 0, 0});
        }
        return tables.directories[it->second];
    }

    // A folder this scan lacks adds nothing, which leaves its side of the rows at 0.
    void add(const DirectoryTree& tree, std::uint32_t folder, bool after) {
        if (!has(tree, folder)) {
            return;
        }
        auto side = [after](Change& change) -> std::int64_t& { return after ? change.after : change.before; };
        const std::uint32_t end = tree.nodes[folder].end;
        // The subtree is the unbroken run of nodes from folder up to end, so no recursion is
        // needed. node.bytes is the directory's own part, not a subtree sum, so nothing is counted
        // twice.
        for (std::uint32_t at = folder; at < end; ++at) {
            const DirectoryNode& node = tree.nodes[at];
            // An unlisted directory gets no row, yet its bytes still enter the total below.
            if (node.listed) {
                side(directory(pathBelow(tree, folder, at))) += node.bytes;
            }
            (after ? tables.afterBytes : tables.beforeBytes) += node.bytes;
            DirectoryShares shares = sharesOf(tree, at);
            ExtensionBytes share;
            while (nextExtension(shares, share)) {
                side(extension(tree.extensionNames[share.number])) += share.bytes;
            }
            YearBytes year;
            while (nextYear(shares, year)) {
                side(tables.years[year.entry]) += year.bytes;
            }
        }
    }
};

}  // namespace

ChangeTables changeTables(const DirectoryTree& earlier, const DirectoryTree& later, const ComparedFolder& folder) {
    ChangeTables tables;
    // Entry 1 is FirstYear and entry YearCount is FirstYear + YearCount - 1; entry 0 stays
    // unnamed.
    for (int i = 1; i <= YearCount; ++i) {
        tables.years[i].name = std::to_string(FirstYear - 1 + i);
    }
    Gathering gathering{tables, {}, {}};
    // The later scan goes first so that its rows lead; the earlier one then appends only names not
    // met yet.
    gathering.add(later, folder.after, true);
    gathering.add(earlier, folder.before, false);
    return tables;
}

void sortChanges(std::vector<Change>& changes) {
    // Deltas of +5, -9, 0 and -5 come out as -9, +5, -5: the zero goes, and the equal sizes keep
    // their order.
    std::erase_if(changes, [](const Change& c) { return c.delta() == 0; });
    auto size = [](const Change& c) {
        const std::int64_t d = c.delta();
        // (No total reaches the most negative value, so this never overflows.)
        return d < 0 ? -d : d;
    };
    std::stable_sort(changes.begin(), changes.end(),
                     [&size](const Change& a, const Change& b) { return size(a) > size(b); });
}

std::vector<Change> sortedYearChanges(const ChangeTables& tables) {
    // Sorts a copy without entry 0, so the tables keep their calendar order.
    std::vector<Change> years(tables.years + 1, tables.years + 1 + YearCount);
    sortChanges(years);
    return years;
}

std::vector<FolderChange> folderChanges(const DirectoryTree& earlier, const DirectoryTree& later,
                                        const ComparedFolder& folder) {
    std::vector<FolderChange> changes;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName;
    auto gather = [&](const DirectoryTree& tree, std::uint32_t directory, bool after) {
        if (!has(tree, directory)) {
            return;
        }
        for (std::uint32_t child : subdirectoriesOf(tree, directory)) {
            const std::string_view name = directoryName(tree, child);
            auto it = byName.find(name);
            if (it == byName.end()) {
                it = byName.emplace(std::string(name), changes.size()).first;
                FolderChange change;
                change.name = std::string(name);
                // Both directories start as NoDirectory and each scan fills in its own, so a
                // subfolder found in one scan keeps NoDirectory and 0 bytes for the other.
                change.folder = ComparedFolder{NoDirectory, NoDirectory,
                                               folder.below.empty() ? std::string(name) : folder.below + "/" + std::string(name)};
                changes.push_back(std::move(change));
            }
            FolderChange& change = changes[it->second];
            (after ? change.folder.after : change.folder.before) = child;
            (after ? change.after : change.before) = subtreeBytes(tree, child);
        }
    };
    gather(later, folder.after, true);
    gather(earlier, folder.before, false);
    // The row of the folder's own files is appended even when both sides are 0, so the result is
    // never empty and this row is last.
    FolderChange files;
    files.folder = folder;
    files.files = true;
    files.after = has(later, folder.after) ? later.nodes[folder.after].bytes : 0;
    files.before = has(earlier, folder.before) ? earlier.nodes[folder.before].bytes : 0;
    changes.push_back(std::move(files));
    return changes;
}

ComparedFolder comparedRoot(const DirectoryTree& earlier, const DirectoryTree& later) {
    return ComparedFolder{earlier.nodes.empty() ? NoDirectory : 0, later.nodes.empty() ? NoDirectory : 0, ""};
}

std::uint32_t directoryAt(const DirectoryTree& tree, std::string_view below) {
    if (tree.nodes.empty()) {
        return NoDirectory;
    }
    std::uint32_t at = 0;
    // Each round looks up one name: "a/b" finds a, then b in it. A name not found gives
    // NoDirectory and ends the walk.
    while (!below.empty() && at != NoDirectory) {
        const std::size_t slash = below.find('/');
        at = subdirectoryNamed(tree, at, below.substr(0, slash));
        below = slash == std::string_view::npos ? std::string_view() : below.substr(slash + 1);
    }
    return at;
}
