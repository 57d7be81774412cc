// The lines of a comma-, semicolon-, tab- or blank-separated file: which
// separator a file uses, the fields of one line, and what a field holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FieldSeparator : std::uint8_t { Comma, Semicolon, Tab, Blanks };

// The separator a --separator value names: "," ";" "tab" "blank".
std::optional<FieldSeparator> separatorNamed(std::string_view name);

// The first comma, semicolon or tab outside quotes decides; a line that
// holds none of them is taken apart at runs of blanks.
FieldSeparator detectSeparator(std::string_view line);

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
// A field that holds something other than a number: the first line is a
// header when one of its fields does.
bool isNameField(std::string_view field);
