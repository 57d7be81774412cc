// The lines of a comma-, semicolon-, tab- or blank-separated file: which
// separator a file uses, the fields of one line, and what a field holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/number_field.h"

enum class FieldSeparator : std::uint8_t { Comma, Semicolon, Tab, Blanks };

// What stands between a number's whole part and its fraction: "." (and ","
// is a separator or an error), or "," with "." and blanks grouping the
// thousands (1.234,5).
enum class DecimalMark : std::uint8_t { Point, Comma };

// The separator a --separator value names: "," ";" "tab" "blank".
std::optional<FieldSeparator> separatorNamed(std::string_view name);

// The first comma, semicolon or tab outside quotes decides; a line that
// holds none of them is taken apart at runs of blanks.  With decimal
// commas only a semicolon or a tab can separate (the first one decides), and
// a line of neither is one field.
FieldSeparator detectSeparator(std::string_view line, DecimalMark mark = DecimalMark::Point);
// A line with tabs between some of its fields and blanks alone between
// others, no comma or semicolon, and nothing but numbers between them: a
// table lined up by hand, whose columns are the runs of blanks and tabs.
bool mixesTabsAndBlanks(std::string_view line);

// A line that holds only blanks, tabs and other codes of 32 or less.
bool isBlankLine(std::string_view line);
// A line whose first character other than a blank or a tab is "#".
bool isCommentLine(std::string_view line);

// The fields of one line, in order.  Blanks and tabs around a field are
// dropped, also inside its quotes.  A field that starts with a double quote
// runs to the next lone double quote, separators included, and "" inside it
// is one quote; whatever follows the closing quote up to the separator is
// kept as it stands.  A quote that is never closed runs to the end of the
// line.  With Blanks, runs of blanks and tabs separate, and the blanks at
// either end of the line make no field; with the others every separator
// ends a field, so "1,,3" has an empty second field and "1," an empty last
// one.
void splitFields(std::string_view line, FieldSeparator separator, std::vector<std::string>& fields);

// The text the number syntax is applied to: the field without its "$" and
// "%" characters, which are no part of a number.
std::string numberText(std::string_view field);
// Converts a numberText with decimal commas: the grouping characters ("."
// and blanks between two digits) are dropped and "," is taken as the point,
// then the number syntax applies.  False when it is no number.
bool parseDecimalCommaNumber(std::string_view text, double& value);
// Converts a numberText as the number syntax says, with the decimal mark
// given.  Inline: the CSV reader calls it for every field.
inline bool parseFieldNumber(std::string_view text, DecimalMark mark, double& value) {
    return mark == DecimalMark::Point ? parseNumberField(text, value) : parseDecimalCommaNumber(text, value);
}
// A "," between two digits, as in 2,5 or 1,200.
bool hasCommaBetweenDigits(std::string_view text);
// The words that stand for a missing value, in any case: NaN, NA, N/A,
// null, "-", inf and -inf.  Such a field is an absent point, as an empty one.
bool isMissingValueWord(std::string_view field);
// A field that holds something other than a number or a missing-value
// word: the first line is a header when one of its fields does.
bool isNameField(std::string_view field, DecimalMark mark = DecimalMark::Point);
