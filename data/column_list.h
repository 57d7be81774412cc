// The columns a data file is charted from: a --columns text such as
// "2,5,7" or "2-4,9".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The greatest column number a list may name; a line rarely has a tenth of
// it, and a column a line lacks is only an absent point.
inline constexpr int MaxColumnNumber = 10000;

// 1-based column numbers and ascending ranges A-B, separated by commas, in
// the order given, at most MaxSets of them in all (a column may come twice).
// False with the reason in error (a note without "vp: ").
bool parseColumnList(std::string_view text, std::vector<int>& columns, std::string& error);

