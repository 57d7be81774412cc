/*
 * Builds and reads a directory tree kept in flat storage: nodes in the order they are entered,
 * names in one string, and totals as variable-length numbers in another. A walk calls
 * enterDirectory and leaveDirectory in nested pairs, with the stack of open directories giving
 * each new node its parent. Because a directory's descendants directly follow it, a node's number
 * and its end bound its whole subtree, which subtreeBytes and subdirectoriesOf rely on.
 * extensionNumber gives the numbers that stand for extension names in the totals
 * setDirectoryTotals writes and sharesOf opens for reading.
 */
#include "diskscan/directory_tree.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t MaxExtensionLength = 12;

// Also called for its check alone, with the result dropped, where the end of some text must still
// fit in 32 bits.
std::uint32_t offsetWithin(std::size_t size) {
    if (size > UINT32_MAX) {
        throw std::bad_alloc();
    }
    return static_cast<std::uint32_t>(size);
}

// A directory's totals are encoded here first and appended in one go: a
// byte at a time, the string would check its room for every byte.
struct VarintBuffer {
    static constexpr std::size_t Room = 256;
    char bytes[Room];
    std::size_t used = 0;

    // Seven bits a byte, lowest first, the high bit set on each byte but the last: 300 becomes
    // 0xAC 0x02. A 64-bit value takes at most ten bytes, and the caller sees to the room.
    void add(std::uint64_t value) {
        while (value >= 0x80) {
            bytes[used++] = static_cast<char>((value & 0x7F) | 0x80);
            value >>= 7;
        }
        bytes[used++] = static_cast<char>(value);
    }
    // Appended to out when fewer than a number's ten bytes are left.
    void makeRoom(std::string& out) {
        if (used > Room - 10) {
            flush(out);
        }
    }
    void flush(std::string& out) {
        out.append(bytes, used);
        used = 0;
    }
};

}  // namespace

void clearDirectoryTree(DirectoryTree& tree) {
    tree = DirectoryTree{};
}

std::uint32_t enterDirectory(DirectoryTree& tree, std::string_view name) {
    DirectoryNode node;
    node.parent = tree.open.empty() ? NoDirectory : tree.open.back();
    node.nameOffset = offsetWithin(tree.names.size());
    node.nameLength = offsetWithin(name.size());
    // The name's end must fit too. These checks come before the first change, so a tree that is
    // too large throws unaltered.
    offsetWithin(tree.names.size() + name.size());
    node.sharesOffset = offsetWithin(tree.shares.size());
    const std::uint32_t number = offsetWithin(tree.nodes.size());
    // This value marks a missing parent, so it can't number a directory.
    if (number == NoDirectory) {
        throw std::bad_alloc();
    }
    tree.names.append(name);
    tree.nodes.push_back(node);
    // Until totals are given, the directory reads as one without entries.
    tree.shares.append(2, '\0');
    tree.open.push_back(number);
    return number;
}

void leaveDirectory(DirectoryTree& tree) {
    if (tree.open.empty()) {
        return;
    }
    // One past the last descendant: if 0 holds 1 and 1 holds 2, leaving 1 before anything else is
    // entered gives it the end 3.
    tree.nodes[tree.open.back()].end = static_cast<std::uint32_t>(tree.nodes.size());
    tree.open.pop_back();
}

void leaveAllDirectories(DirectoryTree& tree) {
    while (!tree.open.empty()) {
        leaveDirectory(tree);
    }
}

namespace {

using ExtensionSlot = DirectoryTree::ExtensionSlot;

ExtensionSlot slotKey(std::string_view name) {
    ExtensionSlot key;
    for (std::size_t i = 0; i < name.size() && i < 8; ++i) {
        key.head |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    }
    // The name must be cut already: bytes 9 to 12 fill the low half of tail, clear of the length
    // in its top byte. Equal keys therefore mean equal names, and findSlot needs no comparison of
    // text.
    for (std::size_t i = 8; i < name.size(); ++i) {
        key.tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * (i - 8));
    }
    key.tail |= static_cast<std::uint64_t>(name.size()) << 56;
    return key;
}

std::size_t slotHash(const ExtensionSlot& key) {
    std::uint64_t h = (key.head ^ (key.tail * 0x9E3779B97F4A7C15ULL)) * 0xC2B2AE3D27D4EB4FULL;
    // The shift brings high bits down, since findSlot's mask keeps only the low ones.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// The slot of the key, or the free slot where it belongs.
ExtensionSlot& findSlot(std::vector<ExtensionSlot>& slots, const ExtensionSlot& key) {
    // The mask needs a power of two, which growSlots keeps by starting at 64 and doubling. The
    // search ends only at a match or a free slot, so the table must never be full.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = slotHash(key) & mask;; at = (at + 1) & mask) {
        ExtensionSlot& slot = slots[at];
        if (slot.number == ExtensionSlot::Free || (slot.head == key.head && slot.tail == key.tail)) {
            return slot;
        }
    }
}

void growSlots(std::vector<ExtensionSlot>& slots) {
    std::vector<ExtensionSlot> grown(std::max<std::size_t>(64, slots.size() * 2));
    for (const ExtensionSlot& slot : slots) {
        if (slot.number != ExtensionSlot::Free) {
            // A slot's place depends on the table's size, so each one is searched for anew.
            findSlot(grown, slot) = slot;
        }
    }
    slots.swap(grown);
}

}  // namespace

std::uint32_t extensionNumber(DirectoryTree& tree, std::string_view name) {
    name = name.substr(0, MaxExtensionLength);
    const ExtensionSlot key = slotKey(name);
    if (!tree.extensionSlots.empty()) {
        const ExtensionSlot& found = findSlot(tree.extensionSlots, key);
        if (found.number != ExtensionSlot::Free) {
            return found.number;
        }
    }
    // Keeps at least half the slots free: with 64 slots the 33rd name gives 66 > 64 and doubles
    // them. An empty table grows here before its first name.
    if (2 * (tree.extensionNames.size() + 1) > tree.extensionSlots.size()) {
        growSlots(tree.extensionSlots);
    }
    const auto number = offsetWithin(tree.extensionNames.size());
    // The name is added before its slot is taken, so a failed allocation leaves no slot numbering
    // a missing name.
    tree.extensionNames.emplace_back(name);
    ExtensionSlot& slot = findSlot(tree.extensionSlots, key);
    slot = key;
    slot.number = number;
    return number;
}

void setDirectoryTotals(DirectoryTree& tree, std::uint32_t directory, std::span<const ExtensionBytes> extensions,
                        std::span<const YearBytes> years, bool listed) {
    DirectoryNode& node = tree.nodes[directory];
    // The two empty counts enterDirectory left go when they are the last
    // thing written; else the totals go at the end, and the node points there.
    if (node.sharesOffset + 2 == tree.shares.size()) {
        tree.shares.resize(node.sharesOffset);
    } else {
        // Happens when a subdirectory was entered in between, for example; the earlier bytes stay
        // in place, unread.
        node.sharesOffset = offsetWithin(tree.shares.size());
    }
    std::int64_t bytes = 0;
    VarintBuffer out;
    out.add(extensions.size());
    for (const ExtensionBytes& share : extensions) {
        out.makeRoom(tree.shares);
        out.add(share.number);
        out.makeRoom(tree.shares);
        out.add(static_cast<std::uint64_t>(share.bytes));
        // Only the extension shares make up the node's bytes; the year shares are written but not
        // added.
        bytes += share.bytes;
    }
    out.makeRoom(tree.shares);
    out.add(years.size());
    for (const YearBytes& share : years) {
        out.makeRoom(tree.shares);
        out.add(static_cast<std::uint64_t>(share.entry));
        out.makeRoom(tree.shares);
        out.add(static_cast<std::uint64_t>(share.bytes));
    }
    out.flush(tree.shares);
    offsetWithin(tree.shares.size());
    node.bytes = bytes;
    node.listed = listed;
}

DirectoryShares sharesOf(const DirectoryTree& tree, std::uint32_t directory) {
    DirectoryShares shares;
    shares.bytes = &tree.shares;
    shares.at = tree.nodes[directory].sharesOffset;
    // The first number written is the count of extensions, so that many shares are left to read.
    shares.left = directory_tree_detail::readVarint(tree.shares, shares.at);
    return shares;
}

std::string_view directoryName(const DirectoryTree& tree, std::uint32_t directory) {
    const DirectoryNode& node = tree.nodes[directory];
    // A view into the tree's names, which entering another directory may move.
    return std::string_view(tree.names).substr(node.nameOffset, node.nameLength);
}

void appendToWalkPath(std::string& path, std::string_view name, bool root) {
    // A root such as "/" already ends in a slash, so "usr" gives "/usr" and then "lib" gives
    // "/usr/lib".
    if (!root && (path.empty() || path.back() != '/')) {
        path.push_back('/');
    }
    path.append(name);
}

std::string directoryPath(const DirectoryTree& tree, std::uint32_t directory) {
    std::vector<std::uint32_t> way;
    // The parents lead from the directory up to the root, so the names are joined in reverse.
    for (std::uint32_t at = directory; at != NoDirectory; at = tree.nodes[at].parent) {
        way.push_back(at);
    }
    std::string path;
    for (auto it = way.rbegin(); it != way.rend(); ++it) {
        appendToWalkPath(path, directoryName(tree, *it), it == way.rbegin());
    }
    return path;
}

std::int64_t subtreeBytes(const DirectoryTree& tree, std::uint32_t directory) {
    std::int64_t bytes = 0;
    const std::uint32_t end = tree.nodes[directory].end;
    // Includes the directory itself; its end is set when it is left.
    for (std::uint32_t at = directory; at < end; ++at) {
        bytes += tree.nodes[at].bytes;
    }
    return bytes;
}

std::vector<std::uint32_t> subdirectoriesOf(const DirectoryTree& tree, std::uint32_t directory) {
    std::vector<std::uint32_t> children;
    const std::uint32_t end = tree.nodes[directory].end;
    // Jumps over each child's subtree: with ends 4 for 0 and 3 for 1, the children of 0 are 1 and
    // 3. The step is at least one, so the loop ends even if a child's end isn't beyond it.
    for (std::uint32_t at = directory + 1; at < end; at = std::max(tree.nodes[at].end, at + 1)) {
        children.push_back(at);
    }
    return children;
}

std::uint32_t subdirectoryNamed(const DirectoryTree& tree, std::uint32_t directory, std::string_view name) {
    for (std::uint32_t child : subdirectoriesOf(tree, directory)) {
        if (directoryName(tree, child) == name) {
            return child;
        }
    }
    return NoDirectory;
}
