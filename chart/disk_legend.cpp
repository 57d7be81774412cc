#include "chart/disk_legend.h"

#include <algorithm>
#include <cstddef>

#include "platform/utf8.h"
#include "text/number_format.h"
#include "text/path_text.h"

namespace {

// A whole number has the same value text at every count of decimals the
// charts use, so a byte count needs no chart's decimals.
constexpr int ByteTextDecimals = 3;

// Blanks in front up to width characters.
std::string padLeft(std::string_view text, std::size_t width) {
    const std::size_t characters = characterCount(text);
    std::string padded(characters < width ? width - characters : 0, ' ');
    padded += text;
    return padded;
}

// The narrowest a name column is: a legend of 3-letter names (and the three
// blanks of files without an extension) keeps its old look.
constexpr std::size_t ShortestNameColumn = 3;

// Numbers with more than three commas' worth of digits: the grouping is
// carried on through the leading digits.
std::string groupLeadingDigits(const std::string& grouped) {
    const std::size_t head = grouped.find(',');
    if (head == std::string::npos || head <= 3) {
        return grouped;
    }
    std::string result;
    result.reserve(grouped.size() + head / 3);
    for (std::size_t i = 0; i < head; ++i) {
        if (i > 0 && (head - i) % 3 == 0) {
            result.push_back(',');
        }
        result.push_back(grouped[i]);
    }
    result.append(grouped, head, std::string::npos);
    return result;
}

}  // namespace

std::string byteText(std::int64_t bytes) {
    return groupLeadingDigits(groupThousands(formatValue(static_cast<double>(bytes), ByteTextDecimals)));
}

std::vector<LegendRow> extensionLegendRows(const std::vector<ExtensionTotal>& largestFirst) {
    const std::size_t shown = std::min(largestFirst.size(), static_cast<std::size_t>(LegendRows));
    std::size_t column = ShortestNameColumn;
    for (std::size_t k = 0; k < shown; ++k) {
        column = std::max(column, std::min(characterCount(largestFirst[k].name), ExtensionNameRoom));
    }
    std::vector<LegendRow> rows;
    rows.reserve(shown);
    for (std::size_t k = 0; k < shown; ++k) {
        const ExtensionTotal& total = largestFirst[k];
        rows.push_back(LegendRow{total.entry,
                                 " " + padLeft(leadingCharacters(total.name, ExtensionNameRoom), column) + " " +
                                     padLeft(byteText(total.bytes), 12),
                                 ""});
    }
    return rows;
}

LegendRow directoryLegendRow(int entry, const std::string& path, std::int64_t bytes) {
    return LegendRow{entry, " " + shortenPath(upperCase(path)), byteText(bytes)};
}

LegendRow yearLegendRow(int entry, int year, std::int64_t bytes) {
    if (bytes == 0) {
        return LegendRow{};
    }
    return LegendRow{entry, " " + formatShort(year) + " " + padLeft(byteText(bytes), 12), ""};
}
