/*
 * Runs parseNumberField over a table of texts, then over three spellings of a negative zero. The
 * table checks which texts are accepted and which double each accepted one yields. The limit on
 * the value and the limit on the exponent show up separately: "0e64" is refused although it is
 * zero, while "1e-63" is accepted and becomes 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/number_field.h"

namespace {

// In rows with ok false the value is a filler, because the loop compares values only for accepted
// fields.
struct NumberCase {
    std::string field;
    bool ok;
    double value;
};

TEST(NumberField, AcceptsTheSyntaxAndItsRange) {
    // Long digit runs and exponents have to cancel out: sixty zeros after the point and a 5 are
    // 5e-61, and with e63 that gives 5e2.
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
        // No row expects this number, so a parse that reports success without storing a result
        // fails the comparison.
        double value = -12345.0;
        bool ok = parseNumberField(c.field, value);
        EXPECT_EQ(ok, c.ok) << "\"" << c.field << "\"";
        if (ok && c.ok) {
            EXPECT_EQ(value, c.value) << "\"" << c.field << "\"";
        }
    }
}

TEST(NumberField, ANegativeZeroIsPlainZero) {
    // A minus sign on a zero would show up in the scale labels.
    for (const char* field : {"-0", "-0.0e5", "-1e-50"}) {
        // Starts away from zero, so the check below proves that a zero was stored.
        double value = 1.0;
        ASSERT_TRUE(parseNumberField(field, value)) << field;
        EXPECT_EQ(value, 0.0);
        // -0.0 compares equal to 0.0, so only the sign bit can tell them apart.
        EXPECT_FALSE(std::signbit(value)) << field;
    }
}

}  // namespace
