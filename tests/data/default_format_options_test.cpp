// The default format's own options as the reader takes them: --columns
// picks the fields that become sets, and the hints the reader gives about a
// file that may want --csv.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/x_column.h"
#include "platform/text_file.h"
#include "tests/support/sets_text.h"

namespace {

struct DefaultRead {
    ReadFailure failure;
    DataSets sets;
    ReadHints hints;
};

DefaultRead readDefault(std::string_view bytes, const std::vector<int>& columns = {}) {
    DefaultRead read;
    TextFile file;
    openTextMemory(bytes, file);
    read.failure = readDataText(file, read.sets, {}, columns, &read.hints);
    closeTextFile(file);
    return read;
}

struct ColumnsCase {
    std::string bytes;
    std::vector<int> columns;
    std::string sets;
};

TEST(DefaultFormatColumns, TheChosenColumnsInTheOrderGiven) {
    const ColumnsCase cases[] = {
        {"1 2 3 4 5 6 7 8\n", {8, 1}, "8 1"},
        {"1 2 3\n4 5\n6\n", {3, 1}, "3 1|_ 4|_ 6"},
        {"1 2 3\n4\n", {2, 2}, "2 2|_ _"},
        // the other fields are not read: text, dates, anything
        {"2026-01-01 5 x\n2026-01-02 6 y\n", {2}, "5|6"},
        {"a b c d e f g h i 10\n", {10}, "10"},
        // a column with no value at all between two others
        {"1 x 3\n", {1, 4, 3}, "1 _ 3"},
        // the format's own rules still hold: "$%," dropped, blank lines skipped
        {"$1,5 12% 7\n\n  \n8 9 10\n", {3, 2}, "7 12|10 9"},
    };
    for (const ColumnsCase& c : cases) {
        DefaultRead read = readDefault(c.bytes, c.columns);
        EXPECT_EQ(read.failure.kind, ReadFailureKind::None) << c.bytes << "\n" << read.failure.field;
        EXPECT_EQ(setsText(read.sets), c.sets) << c.bytes;
        for (int s = 1; s <= MaxSets; ++s) {
            EXPECT_EQ(slotHasStorage(read.sets, s), s <= read.sets.setCount) << c.bytes << " set " << s;
        }
    }
}

TEST(DefaultFormatColumns, FailuresOfTheChosenColumns) {
    DefaultRead read = readDefault("1 2 3\n4 x 6\n", {3, 2});
    EXPECT_EQ(read.failure.kind, ReadFailureKind::BadNumber);
    EXPECT_EQ(read.failure.line, 2);
    EXPECT_EQ(read.failure.field, "x");
    // More than six fields are no error with columns, and the seventh is read.
    read = readDefault("1 2 3 4 5 6 7 8 9\n", {7});
    EXPECT_EQ(read.failure.kind, ReadFailureKind::None);
    EXPECT_EQ(setsText(read.sets), "7");
    // Lines that lack every chosen column leave nothing to plot.
    EXPECT_EQ(readDefault("1 2\n3\n", {4}).failure.kind, ReadFailureKind::NoPoints);
    // Without columns a seventh field is still the format's error.
    EXPECT_EQ(readDefault("1 2 3 4 5 6 7\n").failure.kind, ReadFailureKind::TooManySets);
}

struct CommaCase {
    std::string bytes;
    bool hint;
};

TEST(DefaultFormatHints, CommasBetweenDigitsOnEveryLineOfOneField) {
    const CommaCase cases[] = {
        {"1,5\n2,5\n", true},
        {"1,2,3\r\n4,5,6\r\n", true},
        {"  1,5  \n\n3,25\n", true},
        {"$1,250\n", true},
        // one line without such a comma, or with two fields
        {"1,5\n2\n", false},
        {"1,5 2,5\n", false},
        {"1,5\n2,5 3\n", false},
        // a comma that is not between two digits
        {"1,\n,5\n", false},
        {"1, 5\n", false},
        {"12\n", false},
    };
    for (const CommaCase& c : cases) {
        DefaultRead read = readDefault(c.bytes);
        EXPECT_EQ(read.failure.kind, ReadFailureKind::None) << c.bytes;
        EXPECT_EQ(read.hints.commasBetweenDigits, c.hint) << c.bytes;
    }
    // A read that fails gives no hint of this kind.
    EXPECT_FALSE(readDefault("1,5\n2,x\n").hints.commasBetweenDigits);
}

}  // namespace

// After the first line, an x column of numbers is read on the fast way of
// every field in turn: the same points and x values as the way of chosen
// columns, which takes every field apart first.
TEST(DefaultFormatColumns, AnXColumnOfNumbersReadsAsTheChosenColumnsDo) {
    const char* const pieces[] = {"1", "-2.5", "1e3", "$4", "7%", "1,200", ".5", "3.", "0", "+9", "12345678.25"};
    std::mt19937 random(8);
    for (int round = 0; round < 50; ++round) {
        std::string text;
        for (int line = 0; line < 200; ++line) {
            const int fields = 3 + static_cast<int>(random() % 5);
            text += random() % 4 == 0 ? "  " : "";
            for (int f = 0; f < fields; ++f) {
                text += f > 0 ? (random() % 5 == 0 ? "   " : " ") : "";
                text += pieces[random() % std::size(pieces)];
            }
            text += random() % 3 == 0 ? "  \r\n" : "\n";
        }
        for (const int column : {1, 3}) {
            XColumnOptions x;
            x.xColumn = column;
            std::vector<int> others;
            for (int c = 1; c <= 7; ++c) {
                if (c != column) {
                    others.push_back(c);
                }
            }
            const auto read = [&](const std::vector<int>& columns) {
                DefaultRead r;
                TextFile file;
                openTextMemory(text, file);
                r.failure = readDataText(file, r.sets, {}, columns, &r.hints, x);
                return r;
            };
            const DefaultRead fast = read({});
            const DefaultRead chosen = read(others);
            ASSERT_EQ(fast.failure.kind, ReadFailureKind::None) << text;
            ASSERT_EQ(chosen.failure.kind, ReadFailureKind::None);
            EXPECT_EQ(setsText(fast.sets), setsText(chosen.sets)) << "x column " << column;
            ASSERT_EQ(fast.sets.x.positions.size(), chosen.sets.x.positions.size());
            for (std::size_t p = 1; p < fast.sets.x.positions.size(); ++p) {
                ASSERT_EQ(fast.sets.x.positions[p], chosen.sets.x.positions[p]) << "point " << p;
            }
            EXPECT_EQ(fast.hints.greatestColumnCount, chosen.hints.greatestColumnCount);
        }
    }
}
