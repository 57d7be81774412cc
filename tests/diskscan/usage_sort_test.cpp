// The table sorts of the disk scan: the gap sort's order of entries,
// equal totals included, held to the exchanges done one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "diskscan/usage_sort.h"
#include "diskscan/usage_tables.h"
#include "tests/diskscan/exchange_sort.h"
#include "tests/support/usage_rows.h"

namespace {

// Fills the extension table with entries named "1", "2", ... holding these
// totals, in this order, as the walk would have met them.
void fillExtensions(UsageTables& usage, const std::vector<std::int64_t>& totals) {
    usage = UsageTables{};
    for (std::size_t i = 0; i < totals.size(); ++i) {
        usage.extensions.push_back(ExtensionEntry{std::to_string(i + 1), totals[i]});
    }
}

std::vector<std::string> extensionOrder(const UsageTables& usage) {
    std::vector<std::string> names;
    for (int i = 1; i <= extCount(usage); ++i) {
        names.push_back(extensionEntry(usage, i).name);
    }
    return names;
}

struct SortRow {
    std::vector<std::int64_t> totals;
    std::vector<std::string> order;  // the entries as met, after the sort
};

// Equal totals end where this exact sequence of exchanges leaves them, which
// is not always the order in which they were met.
TEST(GapSort, OrderOfEntries) {
    const SortRow rows[] = {
        {{}, {}},
        {{4}, {"1"}},
        {{7, 5, 5}, {"2", "3", "1"}},
        {{5, 5, 5}, {"1", "2", "3"}},
        {{3, 1, 2}, {"2", "3", "1"}},
        {{9, 5, 5, 1}, {"4", "3", "2", "1"}},
        {{1, 2, 3, 4, 5}, {"1", "2", "3", "4", "5"}},
        {{5000000000LL, 2, 3000000000LL}, {"2", "3", "1"}},
    };
    UsageTables usage;
    for (const SortRow& row : rows) {
        fillExtensions(usage, row.totals);
        sortExtensions(usage);
        EXPECT_EQ(extensionOrder(usage), row.order) << "first total " << (row.totals.empty() ? -1 : row.totals[0]);
    }
}

TEST(GapSort, LargeRandomTableEndsAscendingWithEveryEntryKeepingItsTotal) {
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::int64_t> anyTotal(0, std::int64_t{1} << 62);
    std::uniform_int_distribution<std::int64_t> smallTotal(0, 40);
    std::vector<std::int64_t> totals;
    for (int i = 0; i < 20000; ++i) {
        totals.push_back(i % 3 == 0 ? smallTotal(random) : anyTotal(random));
    }
    UsageTables usage;
    fillExtensions(usage, totals);
    sortExtensions(usage);
    std::vector<std::int64_t> expected = totals;
    std::stable_sort(expected.begin(), expected.end());
    ASSERT_EQ(extCount(usage), static_cast<int>(totals.size()));
    for (int i = 1; i <= extCount(usage); ++i) {
        const ExtensionEntry& entry = extensionEntry(usage, i);
        ASSERT_EQ(entry.bytes, expected[static_cast<std::size_t>(i - 1)]) << "entry " << i;
        ASSERT_EQ(entry.bytes, totals[std::stoul(entry.name) - 1]) << "entry " << i;
    }
}

// The names of the entries in the order the exchanges one by one leave them:
// the order the sort must reproduce for equal totals.
std::vector<std::string> orderByExchanges(const std::vector<std::int64_t>& totals) {
    std::vector<std::pair<std::int64_t, std::string>> t;
    for (std::size_t i = 0; i < totals.size(); ++i) {
        t.emplace_back(totals[i], std::to_string(i + 1));
    }
    sortByExchanges(t, [](const std::pair<std::int64_t, std::string>& entry) { return entry.first; });
    std::vector<std::string> names;
    for (const auto& entry : t) {
        names.push_back(entry.second);
    }
    return names;
}

TEST(GapSort, EqualTotalsEndAsTheExchangesLeaveThem) {
    std::mt19937 random(7);
    UsageTables usage;
    for (int round = 0; round < 300; ++round) {
        std::size_t n = round < 200 ? static_cast<std::size_t>(round) : 1000 + random() % 3000;
        std::uniform_int_distribution<std::int64_t> total(0, round % 3 == 0 ? 1 : 6);
        std::vector<std::int64_t> totals;
        for (std::size_t i = 0; i < n; ++i) {
            totals.push_back(total(random));
        }
        fillExtensions(usage, totals);
        sortExtensions(usage);
        ASSERT_EQ(extensionOrder(usage), orderByExchanges(totals)) << "n " << n;
    }
}

TEST(GapSort, DirectoriesExchangeReferencesOnly) {
    UsageTables usage;
    const std::pair<const char*, std::int64_t> met[] = {{"/a", 30}, {"/b", 10}, {"/c", 20}};
    for (const auto& [path, bytes] : met) {
        addListedDirectory(usage, path, bytes);
    }
    const std::vector<DirectoryNode> nodes = usage.tree.nodes;
    sortDirectories(usage);
    EXPECT_EQ(directoryPath(usage, 1), "/b");
    EXPECT_EQ(directoryPath(usage, 2), "/c");
    EXPECT_EQ(directoryPath(usage, 3), "/a");
    EXPECT_EQ(directoryNumber(usage, 1), 1u);
    EXPECT_EQ(directoryNumber(usage, 3), 0u);
    // The tree itself stays as the walk left it.
    ASSERT_EQ(usage.tree.nodes.size(), nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(usage.tree.nodes[i].bytes, nodes[i].bytes);
    }
}

TEST(GapSort, YearsKeepTheirTotals) {
    UsageTables usage;
    fillYearTable(usage);
    yearEntry(usage, 1).bytes = 500;   // 1970
    yearEntry(usage, 55).bytes = 100;  // 2024
    yearEntry(usage, 30).bytes = 300;  // 1999
    sortYears(usage);
    EXPECT_EQ(yearEntry(usage, 81).year, 1970);
    EXPECT_EQ(yearEntry(usage, 81).bytes, 500);
    EXPECT_EQ(yearEntry(usage, 80).year, 1999);
    EXPECT_EQ(yearEntry(usage, 79).year, 2024);
    EXPECT_EQ(yearEntry(usage, 79).bytes, 100);
    std::map<int, int> years;
    for (int i = 1; i <= YearCount; ++i) {
        ++years[yearEntry(usage, i).year];
        if (i <= 78) {
            EXPECT_EQ(yearEntry(usage, i).bytes, 0);
        }
    }
    EXPECT_EQ(years.size(), 81u);
    EXPECT_EQ(years.begin()->first, 1970);
    EXPECT_EQ(years.rbegin()->first, 2050);
}

}  // namespace
