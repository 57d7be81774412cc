// The directories of a scan as a tree of names, in depth-first order, each
// with the totals of the entries counted directly in it: by extension and by
// year.  The usage tables of the whole tree, or of any folder in it, are
// worked out from it (usage_tables.h), and paths are made as text only for
// what is shown or written.
//
// Directory 0 is the root; its name is the path as the scan was given it,
// every other name one path component.  A directory's subtree is the range
// of directories from its own number up to its end, so the totals of any
// folder are one pass over a contiguous range.
//
// What a directory costs: its node (32 bytes), its name, and its totals as
// a few bytes a share: a varint count, then for each extension of its
// entries the extension's number and its bytes, and for each year its
// entry (one byte) and its bytes, every number a varint (a share of a few
// kilobytes in one extension takes about four bytes).  A directory of ten
// files of nine extensions over ten years takes about 32 + name + 80 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr std::uint32_t NoDirectory = UINT32_MAX;

struct DirectoryNode {
    std::int64_t bytes = 0;             // of the entries counted directly in it
    std::uint32_t parent = NoDirectory;  // the root has none
    std::uint32_t end = 0;              // one past the last directory of its subtree, once it is left
    std::uint32_t nameOffset = 0;       // its name is nameLength bytes there in names
    std::uint32_t nameLength = 0;
    std::uint32_t sharesOffset = 0;     // its totals in shares
    bool listed = false;                // it has counted entries: it is in the directory table
};
static_assert(sizeof(DirectoryNode) == 32, "a directory's node is meant to stay this small");

// The bytes of one extension, or one year, among a directory's entries.
struct ExtensionBytes {
    std::uint32_t number;  // the extension's number in DirectoryTree::extensionNames
    std::int64_t bytes;
};
struct YearBytes {
    int entry;  // 1..YearCount of the year table
    std::int64_t bytes;
};

// Lets a name index be searched with a string_view, so a look-up makes no
// string of its own.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct DirectoryTree {
    std::vector<DirectoryNode> nodes;  // in depth-first order
    std::string names;
    std::string shares;                // every directory's totals, as above
    // The extensions met, numbered in the order they were first met.
    std::vector<std::string> extensionNames;
    // Their numbers by name: an open table of slots (a power of two of them,
    // at most half taken), as every directory fed looks up each of its
    // extensions.  An extension is at most 12 bytes, so its bytes and length
    // fit the two words of a slot's key.
    struct ExtensionSlot {
        std::uint64_t head = 0;  // bytes 0..7
        std::uint64_t tail = 0;  // bytes 8..11, and the length in the top byte
        std::uint32_t number = Free;
        static constexpr std::uint32_t Free = UINT32_MAX;  // a free slot's number
    };
    std::vector<ExtensionSlot> extensionSlots;
    std::vector<std::uint32_t> open;   // the directories entered and not yet left, the root first
};

void clearDirectoryTree(DirectoryTree& tree);

// Building the tree in the order of a walk: the root first (named by its
// path), then each subdirectory of the directory open now, each left before
// the next event of its parent.  A tree that cannot grow (a name or the
// shares past 4 GiB, or no memory) throws std::bad_alloc.
std::uint32_t enterDirectory(DirectoryTree& tree, std::string_view name);
void leaveDirectory(DirectoryTree& tree);
// Leaves every directory still open (a walk stopped early).
void leaveAllDirectories(DirectoryTree& tree);
// The number of an extension (at most 12 bytes, as the tables cut it),
// given one when it is new.
std::uint32_t extensionNumber(DirectoryTree& tree, std::string_view name);
// The totals of the entries counted directly in a directory, given once:
// its extensions in the order their entries came, its years in any order;
// listed when it has counted entries.
void setDirectoryTotals(DirectoryTree& tree, std::uint32_t directory, std::span<const ExtensionBytes> extensions,
                        std::span<const YearBytes> years, bool listed);

// Reading a directory's totals back, in the order they were given.
struct DirectoryShares {
    const std::string* bytes = nullptr;
    std::size_t at = 0;
    std::uint64_t left = 0;  // of the extensions, then of the years
    bool inYears = false;
};
DirectoryShares sharesOf(const DirectoryTree& tree, std::uint32_t directory);
inline bool nextExtension(DirectoryShares& shares, ExtensionBytes& share);  // false after the last
inline bool nextYear(DirectoryShares& shares, YearBytes& share);            // after the extensions

std::string_view directoryName(const DirectoryTree& tree, std::uint32_t directory);
// The path as the walk forms it: the root's path, then for each level a "/"
// (unless the path ends in one) and the name.
std::string directoryPath(const DirectoryTree& tree, std::uint32_t directory);
// The bytes counted in a directory and every directory below it.
std::int64_t subtreeBytes(const DirectoryTree& tree, std::uint32_t directory);
// The subdirectories of a directory, in the order they were walked.
std::vector<std::uint32_t> subdirectoriesOf(const DirectoryTree& tree, std::uint32_t directory);
// The subdirectory of this name, or NoDirectory.
std::uint32_t subdirectoryNamed(const DirectoryTree& tree, std::uint32_t directory, std::string_view name);

// Adds a level to a path as above.
void appendToWalkPath(std::string& path, std::string_view name, bool root);

// The readers of the totals are inline: the tables of a folder read every
// directory's totals below it.
namespace directory_tree_detail {

inline std::uint64_t readVarint(const std::string& in, std::size_t& at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
    std::size_t next = at;
    std::uint64_t value = bytes[next++];
    if (value >= 0x80) {
        value &= 0x7F;
        for (int shift = 7;; shift += 7) {
            const unsigned byte = bytes[next++];
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                break;
            }
        }
    }
    at = next;
    return value;
}

}  // namespace directory_tree_detail

inline bool nextExtension(DirectoryShares& shares, ExtensionBytes& share) {
    using directory_tree_detail::readVarint;
    if (shares.inYears) {
        return false;
    }
    if (shares.left == 0) {
        shares.left = readVarint(*shares.bytes, shares.at);
        shares.inYears = true;
        return false;
    }
    --shares.left;
    share.number = static_cast<std::uint32_t>(readVarint(*shares.bytes, shares.at));
    share.bytes = static_cast<std::int64_t>(readVarint(*shares.bytes, shares.at));
    return true;
}

inline bool nextYear(DirectoryShares& shares, YearBytes& share) {
    using directory_tree_detail::readVarint;
    ExtensionBytes passed;
    while (nextExtension(shares, passed)) {
    }
    if (shares.left == 0) {
        return false;
    }
    --shares.left;
    share.entry = static_cast<int>(readVarint(*shares.bytes, shares.at));
    share.bytes = static_cast<std::int64_t>(readVarint(*shares.bytes, shares.at));
    return true;
}
