// The legend rows of the disk usage views.  The caller takes the entries from
// its usage tables, largest first, and makes each row with one of the row
// functions below; the pie places the rows and draws them.
#pragma once

#include <cstdint>
#include <string>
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
// rows, the year view the year rows.
struct DiskLegends {
    std::vector<LegendRow> extensions;
    std::vector<LegendRow> directories;
    std::vector<LegendRow> years;
};

// " EXE    1,234,567": the name cut to 3 characters, then the byte count.
LegendRow extensionLegendRow(int entry, const std::string& name, std::int64_t bytes);
// The path upper-cased and shortened, the byte count at the right edge.
LegendRow directoryLegendRow(int entry, const std::string& path, std::int64_t bytes);
// " 2024 3,000,000,000"; a year without bytes leaves its row empty.
LegendRow yearLegendRow(int entry, int year, std::int64_t bytes);

// A byte count as the legends write it: the count as a value text, grouped
// in thousands ("1,234,567").  Counts of a trillion and more are grouped all
// the way ("9,223,372,036,900,000,000").
std::string byteText(std::int64_t bytes);
