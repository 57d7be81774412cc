// The legend rows of the disk usage views.  The caller takes the entries from
// its usage tables, largest first, and makes the rows with the functions
// below; the pie places the rows and draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// At most this many rows a pie; later rows are not drawn.
inline constexpr int LegendRows = 10;

struct LegendRow {
    int entry = 0;          // the entry's number in its sorted table, which
                            // colours its box; 0 leaves the row empty
    std::string text;       // written after the box
    std::string rightText;  // when not empty: written right-aligned at the
                            // screen's right edge, and the text stops a
                            // blank before it
};

// Top row first.  The first view shows the extension and the directory
// rows, the year view (and any other view of one pie) the year rows.
struct DiskLegends {
    std::vector<LegendRow> extensions;
    std::vector<LegendRow> directories;
    std::vector<LegendRow> years;
    // When not empty, a view of one pie that is not the year view (the
    // folders by their whole size) is titled so, with the hint below it.
    std::string onePieTitle;
    std::string onePieHint;
    // When not empty: the year view writes this line where its first row
    // stands (a saved scan without dates says so), in light grey.
    std::string yearNote;
};

// One extension as its legend row is made of it.
struct ExtensionTotal {
    int entry = 0;
    std::string_view name;  // UTF-8, as the walk found it
    std::int64_t bytes = 0;
};

// The longest name an extension row shows, in characters: the room its row
// has before the directory legend beside it.
inline constexpr std::size_t ExtensionNameRoom = 7;

// The rows of the largest extensions, largest first (the first LegendRows
// of them): " EXE    1,234,567", the name cut to 7 characters and padded on
// the left to the longest name among these rows (3 to 7 characters), so the
// byte counts stand in one column, then the byte count padded to 12.
std::vector<LegendRow> extensionLegendRows(const std::vector<ExtensionTotal>& largestFirst);
// The path upper-cased and shortened, the byte count at the right edge.
LegendRow directoryLegendRow(int entry, const std::string& path, std::int64_t bytes);
// " 2024 3,000,000,000"; a year without bytes leaves its row empty.
LegendRow yearLegendRow(int entry, int year, std::int64_t bytes);

// A byte count as the legends write it: the count as a value text, grouped
// in thousands ("1,234,567").  Counts of a trillion and more are grouped all
// the way ("9,223,372,036,900,000,000").
std::string byteText(std::int64_t bytes);
