// The fields of the --report file: a name of anyone's making stays one
// field of one line.
#include <gtest/gtest.h>

#include <utility>

#include "diskscan/usage_report.h"

namespace {

TEST(ReportField, EscapesTabsLineEndsAndBackslashes) {
    const std::pair<const char*, const char*> rows[] = {
        {"plain", "plain"},     {"a\tb", "a\\tb"},   {"a\nb", "a\\nb"},
        {"a\\b", "a\\\\b"},     {"\\t", "\\\\t"},    {"\t\n\\", "\\t\\n\\\\"},
        {"", ""},               {"   ", "   "},      {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& [text, field] : rows) {
        EXPECT_EQ(reportField(text), field) << text;
    }
}

}  // namespace
