/*
 * Turns a column list into the numbers it names, one item between commas at a time. An item is a
 * single column or a range, and both end up as a first and last column that one loop appends. The
 * first bad item ends the parse with a message that quotes the text.
 */
#include "data/column_list.h"

#include <charconv>

#include "data/data_sets.h"
#include "platform/excerpt.h"

namespace {

// The whole text must be the number, so "2x" and the "4-6" left over from "2-4-6" fail.
bool parseColumnNumber(std::string_view text, int& number) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return !text.empty() && text.front() != '+' && ec == std::errc{} && end == text.data() + text.size() &&
           number >= 1 && number <= MaxColumnNumber;
}

}  // namespace

bool parseColumnList(std::string_view text, std::vector<int>& columns, std::string& error) {
    columns.clear();
    const std::string quoted = "--columns: \"" + excerpt(text) + "\": ";
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        std::size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        bool ok = dash == std::string_view::npos
                      ? parseColumnNumber(item, first)
                      : parseColumnNumber(item.substr(0, dash), first) && parseColumnNumber(item.substr(dash + 1), last);
        if (!ok) {
            error = quoted + "\"" + excerpt(item) + "\" is not a column number (1 to " +
                    std::to_string(MaxColumnNumber) + ") or a range such as 2-4";
            return false;
        }
        if (dash == std::string_view::npos) {
            last = first;
        } else if (last < first) {
            error = quoted + "the range " + std::string(item) + " runs backwards";
            return false;
        }
        // Checked before the range is appended, so the list never grows past MaxSets. On a failure
        // it still holds the items before the bad one.
        if (last - first >= MaxSets || static_cast<int>(columns.size()) + (last - first + 1) > MaxSets) {
            error = quoted + "more than " + std::to_string(MaxSets) + " columns";
            return false;
        }
        for (int column = first; column <= last; ++column) {
            columns.push_back(column);
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        // After a trailing comma, start is the text's size, and the empty item there is refused.
        start = comma + 1;
    }
}

