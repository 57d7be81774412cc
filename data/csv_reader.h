// Reading a comma-, semicolon-, tab- or blank-separated data file into the
// data sets, beside the default format's reader and with its failures.
#pragma once

#include <optional>
#include <vector>

#include "data/csv_fields.h"
#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/line_reading.h"
#include "data/x_column.h"
#include "platform/text_file.h"

struct CsvOptions {
    // None: the first line that is neither blank nor a comment decides.
    std::optional<FieldSeparator> separator;
    // The 1-based columns that become sets 1, 2, ... in that order; empty:
    // the fields in turn, of which at most MaxSets may hold a value.
    std::vector<int> columns;
    // Comma: "," is the decimal point, "." and blanks group the thousands,
    // and only ";" or a tab separates.
    DecimalMark decimalMark = DecimalMark::Point;
    // The x column and the labels (sets.x); neither is a set, in the
    // columns above or in the fields in turn.
    XColumnOptions x{};
    // A point beyond this many ends the read with TooManyPoints.
    int maxPoints = MaxPoints;
};

// The longest line read; a longer one is the failure LineTooLong.
inline constexpr std::size_t MaxCsvLineLength = 65536;

// Reads the open file from where it stands into `sets` and returns kind
// None or the first failure met, as readDataText does.  Lines of blanks only
// are skipped and not counted; comment lines ("#" first) are skipped but
// counted, and so is a header: the first line that is neither, when one of
// its fields (of the chosen columns) is not a number, names the sets
// instead.  An empty field is an absent point, and so is a missing-value
// word (isMissingValueWord).  A failure's line counts every line that is not
// blank, and a bad number's field is the field without quotes, "$" and "%",
// cut to 255 bytes.  A byte order mark at the start is dropped.
//
// With an x column, each data line's x goes to sets.x (a line without one,
// or with one unlike the first line's, is a bad number with that field);
// a header names it too.  In a file split at blanks, a date and a time of
// day in two fields are one x, and the time's column is no set.
//
// When the separator is not given and the first data line is read at tabs
// but mixes them with blanks (mixesTabsAndBlanks), the data lines are taken
// apart at runs of blanks and tabs instead.
//
// `kept` says which lines become points, as for readDataText: the first
// lines read past (before the header), and whether only the last points
// are kept.
ReadFailure readCsvText(TextFile& file, DataSets& sets, const CsvOptions& options, const ReadStopRequest& stop = {},
                        ReadHints* hints = nullptr, const LinesKept& kept = {});
// The same read made in parts (line_reading.h), as defaultLineReader.
LineReader csvLineReader(DataSets& sets, const CsvOptions& options, LineKeeping& keeping);
