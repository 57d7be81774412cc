/*
 * Pins down how numbers turn into text. The twelve-digit decimal form is held against the C
 * library's own output for a few edge values and some hundreds of thousands of generated ones. The
 * texts rounded from doubles are then compared with exact expected strings, blanks and minus signs
 * included, and one sweep over many magnitudes reads them back as numbers. The last tables feed in
 * finished strings, since aligning signs and grouping thousands work on text and not on values.
 * The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/decimal_digits.h"
#include "text/number_format.h"

namespace {

// v is written with d decimals, right-aligned in at least w characters. The expected text includes
// the leading blanks.
struct FixedCase {
    double v;
    int w;
    int d;
    const char* expected;
};

// The digits and exponent that "%.11e" writes, read back.
DecimalDigits printfDigits(double a) {
    // One digit, the point, eleven digits and an exponent of up to three figures take 18
    // characters, so 40 leave ample room.
    char text[40];
    std::snprintf(text, sizeof text, "%.11e", a);
    DecimalDigits d;
    int count = 0;
    const char* c = text;
    // The value has to be finite and not negative: a minus would be stored as a digit, and "inf"
    // has no 'e' to end the loop. 2.675 is written as 2.67500000000e+00 and leaves 2, 6, 7, 5 and
    // eight zeros.
    for (; *c != 'e'; ++c) {
        if (*c != '.') d.digit[count++] = *c - '0';
    }
    // atoi takes the sign and the leading zero as they come: "-05" gives -5.
    d.exponent = std::atoi(c + 1);
    return d;
}

TEST(TakeDigits, TheSameAsPrintfsTwelveDigits) {
    // Chosen for the edges: zero, the smallest and largest doubles, and numbers at a half after
    // twelve nines, where the rounding decides whether the exponent steps up.
    std::vector<double> values = {0.0,
                                  1.0,
                                  2.675,
                                  0.5,
                                  9.999999999995,
                                  9.9999999999949996,
                                  99999999999.95,
                                  1e-5,
                                  123456789012.5,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  1e100,
                                  1e-100};
    // A fixed seed gives the same values in each run, so a failure can be repeated. It must not be
    // 0, because shifts and exclusive-ors would then yield 0 for ever.
    std::uint64_t seed = 0x9E3779B97F4A7C15ULL;
    const auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 100000; ++i) {
        // Any bit pattern of a finite positive double...
        std::uint64_t bits = next() & 0x7FFFFFFFFFFFFFFFULL;
        double a;
        std::memcpy(&a, &bits, sizeof a);
        // Exponent bits that are all ones make an infinity or a NaN, which printfDigits cannot
        // read.
        if (std::isfinite(a)) values.push_back(a);
        // ...and numbers as data files and scales hold them: a few decimals,
        // halves of the last kept digit, and the steps of a scale.
        const double whole = static_cast<double>(next() % 1000000);
        // For example 2675 / 10^3 = 2.675, a short decimal that a double mostly holds a little too
        // high or too low.
        values.push_back(whole / std::pow(10.0, static_cast<double>(next() % 9)));
        // The whole number always ends in 5 and has up to twelve digits: 267 becomes 2675 and then
        // 0.002675.
        values.push_back((static_cast<double>(next() % 100000000000ULL) * 10 + 5) / 1e6);
        // Multiples of 0.05 from 0 to 9.95, scaled down by up to 10^11. The product carries binary
        // noise: 3 * 0.05 is slightly more than 0.15.
        values.push_back(static_cast<double>(next() % 200) * 0.05 / std::pow(10.0, static_cast<double>(next() % 12)));
    }
    for (const double a : values) {
        const DecimalDigits expected = printfDigits(a);
        const DecimalDigits got = takeDigits(a);
        // ASSERT ends the test at the first difference, so one mistake does not print a message
        // for thousands of values.
        ASSERT_EQ(got.digit, expected.digit) << a;
        ASSERT_EQ(got.exponent, expected.exponent) << a;
    }
}

TEST(FixedText, RoundsOnTheDecimalDigits) {
    // Some rows are rounded twice, first to twelve digits and then to what is shown.
    // 1234567.123456 becomes 1234567.12346, then 1234567.1235 with eleven digits, and zeros fill
    // the ten decimals.
    const std::vector<FixedCase> cases = {
        {2.5, 1, 10, "2.5000000000"},
        {-0.0001, 7, 3, " -0.000"},
        {1234567.123456, 1, 10, "1234567.1235000000"},
        // The first dropped digit decides; printf would round the binary
        // value instead (2.675 and 1.005 are stored just below the half).
        {0.125, 1, 2, "0.13"},
        {2.675, 1, 2, "2.68"},
        {1.005, 1, 2, "1.01"},
        {0.0005, 1, 3, "0.001"},
        {0.0004, 1, 3, "0.000"},
        {0.00049999, 1, 3, "0.000"},
        {5e-11, 1, 10, "0.0000000001"},
        {4.9e-11, 1, 10, "0.0000000000"},
        {1e-300, 1, 10, "0.0000000000"},
        // Carries through the nines, across the point.
        {999.9995, 1, 3, "1000.000"},
        {9.99999999995, 1, 10, "10.0000000000"},
        {0.96, 1, 1, "1.0"},
        // Never more than 11 significant digits; the places after are 0.
        {1e15, 1, 10, "1000000000000000.0000000000"},
        {123456789012345.678, 1, 3, "123456789010000.000"},
        {9223372036854775807.0, 1, 1, "9223372036900000000.0"},
        {1e38, 1, 1, "100000000000000000000000000000000000000.0"},
        {1.7e38, 1, 3, "170000000000000000000000000000000000000.000"},
        // Zero, and the sign of a negative value that rounds to zero.
        {0.0, 1, 3, "0.000"},
        {0.0, 7, 3, "  0.000"},
        {-0.0, 1, 3, "0.000"},
        {-0.00004, 1, 4, "-0.0000"},
        {-0.00005, 1, 4, "-0.0001"},
        {-2.5, 7, 1, "   -2.5"},
        {-1234.5678, 1, 2, "-1234.57"},
        // Right-aligned, never cut.
        {0.5, 10, 1, "       0.5"},
        {123456.5, 3, 1, "123456.5"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(fixedText(c.v, c.w, c.d), c.expected) << "v=" << c.v << " w=" << c.w << " d=" << c.d;
    }
}

TEST(FixedText, EveryDecimalsCount) {
    // The values have at most three decimals, so the third text is exact and longer ones differ
    // from it just by zeros.
    struct Row {
        double v;
        const char* rounded[3];  // at 1 and 2 decimals, then the exact digits
    };
    const std::vector<Row> rows = {
        {0.125, {"0.1", "0.13", "0.125"}},
        {2.675, {"2.7", "2.68", "2.675"}},
        {1e15, {"1000000000000000.0", "1000000000000000.00", "1000000000000000.000"}},
    };
    for (const Row& row : rows) {
        for (int d = 1; d <= 10; ++d) {
            std::string expected = d == 1 ? row.rounded[0] : d == 2 ? row.rounded[1] : row.rounded[2];
            // At d = 5 the text for 2.675 is "2.675" and two more zeros.
            if (d > 3) expected += std::string(static_cast<std::size_t>(d - 3), '0');
            EXPECT_EQ(fixedText(row.v, 1, d), expected) << "v=" << row.v << " d=" << d;
        }
    }
}

// Over many magnitudes the text reads back as the value, within half a unit
// of the last decimal or of the 11th significant digit (and the 12-digit
// form it is rounded from).
TEST(FixedText, ReadsBackAsTheValue) {
    for (int e = -12; e <= 38; ++e) {
        for (double m : {1.0, 1.23456789012345, 4.99999999999, 9.87654321098765}) {
            for (int sign : {1, -1}) {
                double v = sign * m * std::pow(10.0, e);
                for (int d = 1; d <= 10; ++d) {
                    std::string t = fixedText(v, 1, d);
                    double back = std::strtod(t.c_str(), nullptr);
                    // Half a unit of the last decimal, with a little slack for the arithmetic
                    // here, plus the loss from the significant digits. Rounding to eleven digits
                    // costs at most 5e-11 of the value and the twelve-digit step before it 5e-12,
                    // together 5.5e-11 and so below 6e-11.
                    double tolerance = 0.5 * std::pow(10.0, -d) * (1 + 1e-9) + 6e-11 * std::fabs(v);
                    EXPECT_LE(std::fabs(back - v), tolerance) << t << " for " << v << " d=" << d;
                    // The point must stand d + 1 characters from the end, which proves that
                    // exactly d decimals were written, even where they are all filler.
                    EXPECT_EQ(t.substr(t.size() - static_cast<std::size_t>(d) - 1, 1), ".") << t;
                }
            }
        }
    }
}

// The decimals are an upper limit: trailing zeros go, and the text is right-aligned in seven
// characters but never cut. 0.000015 at five decimals drops a 5 and rounds up to 0.00002, while
// -0.0001 at three rounds to zero and keeps its minus.
TEST(FormatValue, AtMostTheDecimalsItIsGiven) {
    struct Case {
        int decimals;
        double v;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {3, 5, "      5"},
        {3, 12.5, "   12.5"},
        {3, 100, "    100"},
        {3, 0.125, "  0.125"},
        {3, 0.1254, "  0.125"},
        {3, 1234567.891, "1234567.891"},
        {3, 12345678, "12345678"},
        {3, 0, "      0"},
        {3, -0.0001, "     -0"},
        {3, -12.25, " -12.25"},
        {5, -0.5, "   -0.5"},
        {5, 0.000015, "0.00002"},
        {7, 1.0 / 3.0, "0.3333333"},
        {9, 2.5e-9, "0.000000003"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatValue(c.v, c.decimals), c.expected) << c.v << " with " << c.decimals << " decimals";
    }
}

// The byte counts of the disk legends rely on it: a whole number's value
// text does not depend on the decimals.
TEST(FormatValue, WholeNumbersReadTheSameAtEveryDecimals) {
    const double wholes[] = {0, 1, 999, 1234567, 12345678, 99999999, 123456789, 1e10 + 1, 123456789012,
                             999999999999, 1e15, 9223372036854775807.0};
    for (double v : wholes) {
        // The reference is the text at three decimals and not a literal, so this test demands
        // sameness and leaves open how very long numbers are rounded.
        const std::string atThree = formatValue(v, 3);
        for (int decimals : {5, 7, 9}) {
            EXPECT_EQ(formatValue(v, decimals), atThree) << v << " with " << decimals << " decimals";
        }
    }
}

// The blank stands where a minus would, so the digits of positive and negative numbers line up.
// Whatever padding came in is dropped first.
TEST(SignAlign, OneBlankOrNoneBeforeAMinus) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"      5", " 5"},
        {"   -0.5", "-0.5"},
        {"     -0", "-0"},
        {"1234567.891", " 1234567.891"},
        {"-12345678", "-12345678"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(signAlign(input), expected) << '"' << input << '"';
}

// Zeros go only after the point, so 100 stays whole. 1234.56789012 is cut to eleven significant
// digits, and 4e-11 is below half of the tenth decimal and becomes 0, with the minus kept for a
// negative value.
TEST(FormatShort, NoBlanksNoTrailingZeros) {
    const std::vector<std::pair<double, std::string>> cases = {
        {1994, "1994"},
        {2.5, "2.5"},
        {0, "0"},
        {1234.56789012, "1234.5678901"},
        {100, "100"},
        {0.1, "0.1"},
        {-3.25, "-3.25"},
        {1e15, "1000000000000000"},
        {0.00000000004, "0"},
        {-0.00000000004, "-0"},
        {4294967296.0, "4294967296"},
    };
    for (const auto& [v, expected] : cases) EXPECT_EQ(formatShort(v), expected) << v;
}

// Groups of three are counted leftwards from the point, or from the end if there is none. The
// fourteen-digit rows show the limit of three commas: what is left in front, 12345, stays one
// group.
TEST(GroupThousands, CommasByLengthOrByThePoint) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"999", "999"},
        {"1234", "1,234"},
        {"123456", "123,456"},
        {"1234567", "1,234,567"},
        {"1234567890", "1,234,567,890"},
        {"12345678901234", "12345,678,901,234"},
        {"999.5", "999.5"},
        {"1234.5", "1,234.5"},
        {"12345.5", "12,345.5"},
        {"123456.25", "123,456.25"},
        {"1234567.5", "1,234,567.5"},
        {"1234567890.5", "1,234,567,890.5"},
        {"12345678901234.5", "12345,678,901,234.5"},
        {"0.5", "0.5"},
        {"0", "0"},
        // Blanks around the number, as the value texts have them, go.
        {"      5", "5"},
        {"   1234", "1,234"},
        {"1234   ", "1,234"},
        {"  1234.5  ", "1,234.5"},
    };
    for (const auto& [input, expected] : cases) {
        // The quotes make blanks at either end visible in a failure message.
        EXPECT_EQ(groupThousands(input), expected) << '"' << input << '"';
    }
}

}  // namespace
