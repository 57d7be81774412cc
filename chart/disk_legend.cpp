#include "chart/disk_legend.h"

#include <cstddef>

#include "text/number_format.h"
#include "text/path_text.h"

namespace {

// A whole number has the same value text at every count of decimals the
// charts use, so a byte count needs no chart's decimals.
constexpr int ByteTextDecimals = 3;

std::string padLeft(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.insert(0, width - text.size(), ' ');
    }
    return text;
}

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

LegendRow extensionLegendRow(int entry, const std::string& name, std::int64_t bytes) {
    return LegendRow{entry, " " + padLeft(name.substr(0, 3), 3) + " " + padLeft(byteText(bytes), 12), ""};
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
