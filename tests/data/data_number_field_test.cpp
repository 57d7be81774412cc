/*
 * Checks the parser that turns one text field into a double, first against a table of accepted and
 * refused spellings, then for its sign on zero. The later tests hold three readings of the same
 * field against each other: the short decimal path, the general conversion, and parseNumberField,
 * which combines them. A shared helper does that comparison, fed first by hand-picked edge fields
 * and then by random ones from a fixed seed, so a failing run repeats with the same fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "data/number_field.h"

namespace {

// When ok is false the value is a filler 0 and is not compared.
struct NumberCase {
    std::string field;
    bool ok;
    double value;
};

TEST(NumberField, AcceptsTheSyntaxAndItsRange) {
    // Range is judged on the final value, not on the length of the digits: a 1 with 60 zeros and
    // e-30 is 1e30 and passes. The exponent has its own limit of 63 whatever the digits are, so
    // 0e63 reads as 0 while 0e64 is refused. Too large a magnitude is a failure; too small a one
    // succeeds as 0.
    const NumberCase cases[] = {
        {"12", true, 12},
        {"-3.5", true, -3.5},
        {"+.5", true, 0.5},
        {"7.", true, 7},
        {"1.5E3", true, 1500},
        {"1.5e+3", true, 1500},
        {"25e-1", true, 2.5},
        {"-.25E1", true, -2.5},
        {"0012.50", true, 12.5},
        {".", true, 0},
        {"-.", true, 0},
        {"+.", true, 0},
        {".e5", true, 0},
        {"0e63", true, 0},
        {"1E0063", false, 0},
        {"1e-0038", true, 1e-38},
        {"1e38", true, 1e38},
        {"1" + std::string(60, '0') + "e-30", true, 1e30},
        {"0." + std::string(60, '0') + "5e63", true, 5e2},
        // The ends of the range.
        {"1.7014118346046923e38", true, MaxFieldMagnitude},
        {"-1.7014118346046923E+38", true, -MaxFieldMagnitude},
        {"1.70141183460470e38", false, 0},
        {"-1.8e38", false, 0},
        {"1e39", false, 0},
        {std::string(250, '9') + "e63", false, 0},
        {"2.938735877055719e-39", true, MinFieldMagnitude},
        {"-2.938735877055719e-39", true, -MinFieldMagnitude},
        {"2.9387358770556e-39", true, 0},
        {"-1e-39", true, 0},
        {"1e-63", true, 0},
        {"0." + std::string(250, '0') + "1e-63", true, 0},
        // Malformed fields.
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"1.2.3", false, 0},
        {"..", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1E-", false, 0},
        {"e5", false, 0},
        {"1e5.5", false, 0},
        {"1ee5", false, 0},
        {"1e64", false, 0},
        {"0e64", false, 0},
        {"1e-64", false, 0},
        {"12a", false, 0},
        {"0x10", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"1d5", false, 0},
        {"1\t", false, 0},
        {" 1", false, 0},
    };
    for (const NumberCase& c : cases) {
        // A start value that no case expects, so a parse that reports success without storing a
        // result fails the comparison below.
        double value = -12345.0;
        bool ok = parseNumberField(c.field, value);
        EXPECT_EQ(ok, c.ok) << "\"" << c.field << "\"";
        if (ok && c.ok) {
            // An exact comparison, but 0.0 equals -0.0 here, so a wrong sign on "-." would pass;
            // the sign has its own test.
            EXPECT_EQ(value, c.value) << "\"" << c.field << "\"";
        }
    }
}

TEST(NumberField, ANegativeZeroIsPlainZero) {
    // A minus sign on a zero would show up in the scale labels.
    for (const char* field : {"-0", "-0.0e5", "-1e-50"}) {
        // Starts at nonzero so that a value left untouched cannot pass for the expected zero.
        double value = 1.0;
        ASSERT_TRUE(parseNumberField(field, value)) << field;
        EXPECT_EQ(value, 0.0);
        // The equality above holds for -0.0 as well; only the sign bit tells the two zeros apart.
        // "-1e-50" gets here by being too small rather than by being written as zero.
        EXPECT_FALSE(std::signbit(value)) << field;
    }
}

// The fast path must give the general conversion's double, bit for bit,
// for every field it reads whole, and must leave every field it does not
// read whole to the general path (which parseNumberField then gives).
void expectFastPathAgrees(const std::string& field) {
    double fast = 0.0;
    const std::size_t used = parseShortDecimal(field, fast);
    double general = 0.0;
    const bool generalOk = parseNumberFieldGeneral(field, general);
    double combined = 0.0;
    const bool combinedOk = parseNumberField(field, combined);
    ASSERT_EQ(combinedOk, generalOk) << "\"" << field << "\"";
    if (generalOk) {
        // Bytes are compared because == would let -0.0 pass for 0.0.
        EXPECT_EQ(std::memcmp(&combined, &general, sizeof(double)), 0) << "\"" << field << "\"";
    }
    // The count of characters used equals the field's size only when the fast path took all of it.
    // An empty field would meet that with a count of 0, hence the extra test. Reading "1.2.3"
    // whole would fail here, since the general path refuses it.
    if (used == field.size() && !field.empty()) {
        ASSERT_TRUE(generalOk) << "\"" << field << "\"";
        EXPECT_EQ(std::memcmp(&fast, &general, sizeof(double)), 0)
            << "\"" << field << "\": " << fast << " against " << general;
    }
    // In a line the field is followed by more bytes, which the fast path
    // reads 8 at a time: a blank ends the field there just the same.
    for (const char* after : {" ", " 1234567890123", " -7.25 8", "\n"}) {
        double inLine = 0.0;
        const std::size_t usedInLine = parseShortDecimal(field + after, inLine);
        // Compares only whether the field was read whole, not the two counts themselves.
        EXPECT_EQ(usedInLine == field.size(), used == field.size()) << "\"" << field << after << "\"";
        if (used == field.size() && usedInLine == field.size() && !field.empty()) {
            EXPECT_EQ(std::memcmp(&inLine, &general, sizeof(double)), 0) << "\"" << field << after << "\"";
        }
    }
    // Bytes that may be loaded past the end of the text never change what
    // is read from it, digits and points among them.
    for (const char* after : {"", " ", "\n", "1", "12345678", ".25 1", "5.5", "0000000000000000"}) {
        const std::string beyond = field + after;
        double bounded = 0.0;
        // The view ends at the field while the third argument marks the end of the bytes that may
        // be loaded. With "1.5" before "5.5" memory holds 1.55.5, yet the result must still be 1.5
        // with 3 characters used.
        const std::size_t usedBounded = parseShortDecimal(std::string_view(beyond.data(), field.size()), bounded,
                                                          beyond.data() + beyond.size());
        EXPECT_EQ(usedBounded, used) << "\"" << field << "\" before \"" << after << "\"";
        if (used == field.size() && !field.empty()) {
            EXPECT_EQ(std::memcmp(&bounded, &general, sizeof(double)), 0) << "\"" << field << "\" before \"" << after << "\"";
        }
    }
}

TEST(NumberField, TheShortDecimalPathAgreesWithTheGeneralOneAtItsEdges) {
    // Fifteen digits stay below 2^53, so as an integer they fit a double exactly; 9007199254740993
    // is 2^53 + 1, the first integer that does not. Fields with leading zeros stand on both sides
    // of the 15 digit edge too.
    const std::string cases[] = {
        "0", "-0", "+0", "0.0", "-0.000", "00", ".0", "0.", "-.0", "5", "-5", "+5", "5.", ".5", "-.5",
        "999999999999999",      // 15 digits: the fast path's last
        "9999999999999999",     // 16: the general path's
        "-999999999999999", "99999999999999.9", ".999999999999999", "0.000000000000001", "000000000000001",
        "0000000000000001", "9007199254740993", "900719925474099.3", "0.1", "0.2", "0.3", "2.675", "1.005",
        "103.600", "60.001", "123456789012345", "12345678901234.5", "1.23456789012345", "-0.000000000000009",
        "4.35", "8.1", "1.1", "100.0", "3.14159265358979", "2.71828182845904", ".", "-.", "+", "-", "",
        "1.2.3", "1e5", "1.5E3", "5e", "--5", "$5", "5$", "1,5", " 5", "5 ",
    };
    for (const std::string& field : cases) {
        expectFastPathAgrees(field);
    }
}

TEST(NumberField, TheShortDecimalPathAgreesWithTheGeneralOneOnRandomFields) {
    std::mt19937_64 random(20261230);
    const std::string alphabet = "0123456789.-+eE$ ";
    for (int n = 0; n < 200000; ++n) {
        std::string field;
        if (n % 2 == 0) {
            // The usual form: a sign, digits and a point somewhere.
            const int digits = static_cast<int>(random() % 18) + 1;
            if (random() % 3 == 0) {
                field.push_back(random() % 2 == 0 ? '-' : '+');
            }
            // Ranges from -1 to digits: -1 leaves the point out, 0 puts it before the first digit,
            // and digits puts it after the last. For 3 digits that is -1 to 3.
            const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 2)) - 1;
            for (int d = 0; d < digits; ++d) {
                if (d == point) {
                    field.push_back('.');
                }
                field.push_back(static_cast<char>('0' + random() % 10));
            }
            // The loop ends before d reaches digits, so a trailing point as in "123." is added
            // here.
            if (point == digits) {
                field.push_back('.');
            }
        } else {
            // Zero to 11 characters in any order, so empty and malformed fields turn up and both
            // paths must agree on refusing them.
            const int length = static_cast<int>(random() % 12);
            for (int i = 0; i < length; ++i) {
                field.push_back(alphabet[random() % alphabet.size()]);
            }
        }
        expectFastPathAgrees(field);
        // A failed ASSERT in the helper returns only from the helper, so the loop has to look for
        // it. Stopping at the first bad field also keeps one fault from being reported for
        // thousands of fields.
        if (HasFatalFailure() || HasNonfatalFailure()) {
            return;
        }
    }
}

}  // namespace
