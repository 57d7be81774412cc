#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/csv_fields.h"

namespace {

// The fields joined by "|", each in brackets, so empty fields and blanks
// that were kept show.
std::string joined(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) {
        text += "[" + field + "]";
    }
    return text;
}

struct DetectCase {
    std::string line;
    FieldSeparator separator;
};

TEST(CsvFields, TheFirstSeparatorOfTheLineDecides) {
    const DetectCase cases[] = {
        {"1,2,3", FieldSeparator::Comma},
        {"1;2;3", FieldSeparator::Semicolon},
        {"1\t2\t3", FieldSeparator::Tab},
        {"1 2  3", FieldSeparator::Blanks},
        {"1", FieldSeparator::Blanks},
        {"", FieldSeparator::Blanks},
        // the first of the three wins, wherever the others stand
        {"1;2,5;3", FieldSeparator::Semicolon},
        {"a,b;c\td", FieldSeparator::Comma},
        {"1\t2,5", FieldSeparator::Tab},
        {" 1 ; 2", FieldSeparator::Semicolon},
        // what stands inside quotes does not count
        {"\"1,5\";2", FieldSeparator::Semicolon},
        {"\"a;b\" \"c\"", FieldSeparator::Blanks},
        {"\"open,", FieldSeparator::Blanks},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(detectSeparator(c.line), c.separator) << "line \"" << c.line << "\"";
    }
}

TEST(CsvFields, WithDecimalCommasOnlyASemicolonOrATabSeparates) {
    const DetectCase cases[] = {
        {"1,5;2", FieldSeparator::Semicolon},
        {"1,5\t2,5;3", FieldSeparator::Tab},
        {"\"1;5\"\t2", FieldSeparator::Tab},
        // a line of neither is one field
        {"1.234,5", FieldSeparator::Semicolon},
        {"1 234,5", FieldSeparator::Semicolon},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(detectSeparator(c.line, DecimalMark::Comma), c.separator) << "line \"" << c.line << "\"";
    }
}

struct MixedCase {
    std::string line;
    bool mixed;
};

TEST(CsvFields, ATableLinedUpWithTabsAndBlanks) {
    const MixedCase cases[] = {
        {"1\t2   3", true},
        {"1  2\t3", true},
        {"1 2\t3", true},
        {"  1\t 2  3 \t", true},
        {"1\tNaN  3", true},
        {"\"1\"\t2  3", true},
        // tabs alone, blanks alone, or blanks only beside the tabs
        {"1\t2\t3", false},
        {"1\t\t3", false},
        {"1   2 3", false},
        {"1 \t 2\t3", false},
        {"  1\t2", false},
        // a comma or a semicolon, or words between the blanks: a header
        {"1\t2 3,4", false},
        {"1\t2 3;4", false},
        {"Temp A\tTemp B", false},
        {"1\t2 x", false},
        // blanks inside quotes are no separator
        {"\"1 2\"\t3", false},
    };
    for (const MixedCase& c : cases) {
        EXPECT_EQ(mixesTabsAndBlanks(c.line), c.mixed) << "line \"" << c.line << "\"";
    }
}

struct SplitCase {
    std::string line;
    FieldSeparator separator;
    std::string fields;
};

TEST(CsvFields, SplitsALineIntoItsFields) {
    const FieldSeparator comma = FieldSeparator::Comma;
    const FieldSeparator semicolon = FieldSeparator::Semicolon;
    const FieldSeparator tab = FieldSeparator::Tab;
    const FieldSeparator blanks = FieldSeparator::Blanks;
    const SplitCase cases[] = {
        {"1,2,3", comma, "[1][2][3]"},
        {"1;2.5;-3", semicolon, "[1][2.5][-3]"},
        {"1\t2\t3", tab, "[1][2][3]"},
        {"1  2 \t 3", blanks, "[1][2][3]"},
        // blanks and tabs around a field are dropped, not inside it
        {"  1 ,\t2\t,  3  ", comma, "[1][2][3]"},
        {" 1 2 ; x y ", semicolon, "[1 2][x y]"},
        {" 1 \t 2 ", tab, "[1][2]"},
        {"  1 2  ", blanks, "[1][2]"},
        // empty fields, also at either end, and a line of nothing
        {"1,,3", comma, "[1][][3]"},
        {",2,", comma, "[][2][]"},
        {"1, ,3", comma, "[1][][3]"},
        {"\t\t3", tab, "[][][3]"},
        {"", comma, "[]"},
        {"", blanks, ""},
        {"   ", blanks, ""},
        // a tab is a blank where it does not separate
        {"1\t,2", comma, "[1][2]"},
        {"1,2", tab, "[1,2]"},
        {"1,2;3", semicolon, "[1,2][3]"},
        // quoted fields
        {"\"1.5\",\"2\"", comma, "[1.5][2]"},
        {"\"1,5\",2", comma, "[1,5][2]"},
        {"\"a \"\"b\"\"\";c", semicolon, "[a \"b\"][c]"},
        {"  \" 7 \"  ,8", comma, "[7][8]"},
        {"\"\",2", comma, "[][2]"},
        {"\"Temp A\" \"Temp B\"", blanks, "[Temp A][Temp B]"},
        {"\"x\ty\"\t2", tab, "[x\ty][2]"},
        {"\"1\"x,2", comma, "[1x][2]"},
        {"\"1\" 2,3", comma, "[12][3]"},
        {"\"open,1", comma, "[open,1]"},
        {"a\"b,c", comma, "[a\"b][c]"},
    };
    std::vector<std::string> fields;
    for (const SplitCase& c : cases) {
        splitFields(c.line, c.separator, fields);
        EXPECT_EQ(joined(fields), c.fields) << "line \"" << c.line << "\"";
    }
}

TEST(CsvFields, SeparatorNames) {
    EXPECT_EQ(separatorNamed(","), FieldSeparator::Comma);
    EXPECT_EQ(separatorNamed(";"), FieldSeparator::Semicolon);
    EXPECT_EQ(separatorNamed("tab"), FieldSeparator::Tab);
    EXPECT_EQ(separatorNamed("blank"), FieldSeparator::Blanks);
    EXPECT_FALSE(separatorNamed("\t"));
    EXPECT_FALSE(separatorNamed("TAB"));
    EXPECT_FALSE(separatorNamed(""));
}

struct LineKindCase {
    std::string line;
    bool blank;
    bool comment;
};

TEST(CsvFields, BlankAndCommentLines) {
    const LineKindCase cases[] = {
        {"", true, false},
        {" \t\x0b ", true, false},
        {"#", false, true},
        {"  \t# a note", false, true},
        {"1 # not a comment", false, false},
        {"\"#\"", false, false},
    };
    for (const LineKindCase& c : cases) {
        EXPECT_EQ(isBlankLine(c.line), c.blank) << "line \"" << c.line << "\"";
        EXPECT_EQ(isCommentLine(c.line), c.comment) << "line \"" << c.line << "\"";
    }
}

struct NameCase {
    std::string field;
    bool name;
};

TEST(CsvFields, AFieldThatIsNoNumberIsAName) {
    const NameCase cases[] = {
        {"12", false},      {"-3.5e2", false}, {"$12.50", false}, {"12%", false}, {"", false},
        {".", false},       {"Temp", true},    {"1,5", true},     {"2026-01-01", true},
        {"1e64", true},     {"$", true},       {"x1", true},      {"-", false},
        // missing-value words are no names
        {"NaN", false},     {"n/a", false},    {"NULL", false},   {"-Inf", false},
        {"nan1", true},     {"--", true},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(isNameField(c.field), c.name) << "field \"" << c.field << "\"";
    }
    EXPECT_EQ(numberText("$1.5%"), "1.5");
    EXPECT_EQ(numberText("1,5"), "1,5");
    // With decimal commas a comma between digits is a number.
    EXPECT_FALSE(isNameField("1,5", DecimalMark::Comma));
    EXPECT_TRUE(isNameField("1.5.", DecimalMark::Comma));
}

struct DecimalCommaCase {
    std::string text;
    bool number;
    double value;
};

TEST(CsvFields, DecimalCommasAndTheirThousands) {
    const DecimalCommaCase cases[] = {
        {"13,2", true, 13.2},
        {"-13,25", true, -13.25},
        {"1.234,5", true, 1234.5},
        {"1.234.567,89", true, 1234567.89},
        {"1 234,5", true, 1234.5},
        {"1\xC2\xA0" "234,5", true, 1234.5},
        {"1\xE2\x80\xAF" "234,5", true, 1234.5},
        {"1,5e3", true, 1500},
        {",5", true, 0.5},
        {"5,", true, 5},
        {"12", true, 12},
        // "." groups the thousands, wherever it stands between digits
        {"1.5", true, 15},
        // but never stands at either end of the digits, or beside a comma
        {".5", false, 0},
        {"5.", false, 0},
        {"1.,5", false, 0},
        {"1 ,5", false, 0},
        {"1\xC2\xA0", false, 0},
        {"1,2,3", false, 0},
        {"1,5x", false, 0},
        {"", false, 0},
    };
    for (const DecimalCommaCase& c : cases) {
        double value = 0.0;
        EXPECT_EQ(parseFieldNumber(c.text, DecimalMark::Comma, value), c.number) << "text \"" << c.text << "\"";
        if (c.number) {
            EXPECT_EQ(value, c.value) << "text \"" << c.text << "\"";
        }
    }
    // With a point, a comma is no part of a number.
    double value = 0.0;
    EXPECT_FALSE(parseFieldNumber("13,2", DecimalMark::Point, value));
    EXPECT_TRUE(parseFieldNumber("13.5", DecimalMark::Point, value));
    EXPECT_EQ(value, 13.5);
}

}  // namespace
