#include "diskscan/usage_sort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace {

// Halving gaps; at each gap, passes of exchanges between entries i and
// i + gap repeat until one pass makes none.  The order this leaves among
// equal totals decides the order of their slices and legend rows, so that
// order must come out exactly as those exchanges give it.
//
// An exchange only ever swaps two entries of the same chain (the entries a
// multiple of the gap apart), and the repeated passes bubble each chain into
// order without ever swapping equal totals.  So each gap's passes leave every
// chain stably sorted, and sorting each chain stably gives the very same
// table in n log^2 n steps instead of the passes' near-quadratic count,
// which matters for tables of a hundred thousand directories.
// Chains up to this long are sorted by insertion, which (unlike
// std::stable_sort) takes no buffer of its own: the widest gaps make
// thousands of chains of two or three entries.
constexpr std::size_t ShortChain = 16;

// Stable: an entry moves only past entries of greater totals.
template <typename T, typename Less>
void insertionSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        std::size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) {
            items[j] = items[j - 1];
        }
        items[j] = item;
    }
}

// Sorts the chain of table[first], table[first + gap], ... when its even
// and its odd places each hold an ascending run.  The k-th of the even run
// stood at place 2k, the j-th of the odd run at 2j + 1, so among equal
// totals the even one goes first when k <= j.
template <typename Keyed>
void mergeHalves(std::vector<Keyed>& table, std::size_t first, std::size_t gap, std::vector<Keyed>& merged) {
    const std::size_t n = table.size();
    const std::size_t step = 2 * gap;
    std::size_t even = first;
    std::size_t odd = first + gap;
    std::size_t k = 0;
    std::size_t j = 0;
    while (even < n && odd < n) {
        if (table[odd].total < table[even].total || (table[odd].total == table[even].total && j < k)) {
            merged.push_back(table[odd]);
            odd += step;
            ++j;
        } else {
            merged.push_back(table[even]);
            even += step;
            ++k;
        }
    }
    for (; even < n; even += step) {
        merged.push_back(table[even]);
    }
    for (; odd < n; odd += step) {
        merged.push_back(table[odd]);
    }
    std::size_t next = 0;
    for (std::size_t i = first; i < n; i += gap) {
        table[i] = merged[next++];
    }
}

template <typename Entry, typename Key>
void gapSort(std::span<Entry> entries, Key key) {
    const std::size_t n = entries.size();
    if (n < 2) {
        return;
    }
    // The chains are sorted as (total, entry number) pairs; the entries
    // themselves are put in place once at the end.
    struct Keyed {
        std::int64_t total;
        std::size_t entry;
    };
    std::vector<Keyed> table(n);
    for (std::size_t i = 0; i < n; ++i) {
        table[i] = Keyed{key(entries[i]), i};
    }
    auto byTotal = [](const Keyed& a, const Keyed& b) { return a.total < b.total; };
    std::vector<Keyed> chain;
    std::size_t previousGap = n;
    for (std::size_t gap = n / 2; gap >= 1; previousGap = gap, gap /= 2) {
        for (std::size_t first = 0; first < gap; ++first) {
            chain.clear();
            if (previousGap == 2 * gap) {
                // The chain's entries at even places were one chain of the
                // previous gap and those at odd places another, each sorted
                // already: merging the two, an entry from the even places
                // first among equal totals when it stood before the other,
                // is the chain sorted stably.
                mergeHalves(table, first, gap, chain);
                continue;
            }
            for (std::size_t i = first; i < n; i += gap) {
                chain.push_back(table[i]);
            }
            if (std::is_sorted(chain.begin(), chain.end(), byTotal)) {
                continue;
            }
            if (chain.size() <= ShortChain) {
                insertionSort(chain, byTotal);
            } else {
                std::stable_sort(chain.begin(), chain.end(), byTotal);
            }
            std::size_t next = 0;
            for (std::size_t i = first; i < n; i += gap) {
                table[i] = chain[next++];
            }
        }
    }
    std::vector<Entry> sorted;
    sorted.reserve(n);
    for (const Keyed& k : table) {
        sorted.push_back(std::move(entries[k.entry]));
    }
    std::move(sorted.begin(), sorted.end(), entries.begin());
}

}  // namespace

void sortExtensions(UsageTables& tables) {
    gapSort(std::span<ExtensionEntry>(tables.extensions), [](const ExtensionEntry& e) { return e.bytes; });
}

void sortDirectories(UsageTables& tables) {
    const std::vector<DirectoryNode>& nodes = tables.tree.nodes;
    gapSort(std::span<std::uint32_t>(tables.directories), [&nodes](std::uint32_t n) { return nodes[n].bytes; });
}

void sortYears(UsageTables& tables) {
    gapSort(std::span<YearEntry>(tables.years + 1, YearCount), [](const YearEntry& e) { return e.bytes; });
}

std::vector<FolderTotal> folderTotals(const DirectoryTree& tree, std::uint32_t folder) {
    std::vector<FolderTotal> totals;
    if (folder >= tree.nodes.size()) {
        return totals;
    }
    for (std::uint32_t child : subdirectoriesOf(tree, folder)) {
        totals.push_back(FolderTotal{child, subtreeBytes(tree, child)});
    }
    totals.push_back(FolderTotal{NoDirectory, tree.nodes[folder].bytes});
    gapSort(std::span<FolderTotal>(totals), [](const FolderTotal& t) { return t.bytes; });
    return totals;
}
