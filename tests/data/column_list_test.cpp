/*
 * Runs parseColumnList on a table of texts to check which ones it accepts and in what order the
 * columns come out, then compares the whole message of four refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/column_list.h"

namespace {

struct ColumnCase {
    std::string text;
    std::vector<int> columns;  // empty: the text is refused
};

TEST(ColumnList, NumbersAndRangesInTheOrderGiven) {
    // Repeated columns are kept, so "3,3" gives two. The limit of six counts columns after the
    // ranges are expanded: "1-3,4-7" has two items but 3 + 4 = 7 columns, so it is refused.
    const ColumnCase cases[] = {
        {"1", {1}},
        {"2,5,7", {2, 5, 7}},
        {"2-4", {2, 3, 4}},
        {"7,2-4,1", {7, 2, 3, 4, 1}},
        {"3,3", {3, 3}},
        {"1-6", {1, 2, 3, 4, 5, 6}},
        {"5-5", {5}},
        {"10000", {10000}},
        {"9,8,7,6,5,4", {9, 8, 7, 6, 5, 4}},
        // refused
        {"", {}},
        {"0", {}},
        {"-1", {}},
        {"1,", {}},
        {",1", {}},
        {"1,,2", {}},
        {"4-2", {}},
        {"1-7", {}},
        {"1-3,4-7", {}},
        {"1,2,3,4,5,6,7", {}},
        {"1-", {}},
        {"-", {}},
        {"+2", {}},
        {"2 ", {}},
        {"a", {}},
        {"10001", {}},
        {"99999999999999999999", {}},
        {"1-99999999999", {}},
    };
    for (const ColumnCase& c : cases) {
        std::vector<int> columns;
        std::string error;
        bool ok = parseColumnList(c.text, columns, error);
        EXPECT_EQ(ok, !c.columns.empty()) << "text \"" << c.text << "\"";
        if (ok) {
            EXPECT_EQ(columns, c.columns) << "text \"" << c.text << "\"";
        } else {
            EXPECT_TRUE(error.starts_with("--columns: ")) << error;
        }
    }
}

TEST(ColumnList, TheReasonNamesWhatIsWrong) {
    std::vector<int> columns;
    std::string error;
    EXPECT_FALSE(parseColumnList("2,x", columns, error));
    EXPECT_EQ(error, "--columns: \"2,x\": \"x\" is not a column number (1 to 10000) or a range such as 2-4");
    EXPECT_FALSE(parseColumnList("4-2", columns, error));
    EXPECT_EQ(error, "--columns: \"4-2\": the range 4-2 runs backwards");
    // 4 + 2 + 1 columns make seven, one past the limit.
    EXPECT_FALSE(parseColumnList("1-4,8-9,3", columns, error));
    EXPECT_EQ(error, "--columns: \"1-4,8-9,3\": more than 6 columns");
    // A long text is quoted cut: of these 26 characters the first 24 are shown, then "...", while
    // the 9 of the text above are shown whole.
    EXPECT_FALSE(parseColumnList("1,2,3,4,5,6,7,8,9,10,11,12", columns, error));
    EXPECT_EQ(error, "--columns: \"1,2,3,4,5,6,7,8,9,10,11,...\": more than 6 columns");
}

}  // namespace
