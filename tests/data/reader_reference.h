// A plain statement of how a data file is read, for the reader's tests and
// fuzzer to hold the reader to: a byte order mark at the very start skipped,
// lines of at most 255 bytes after the bytes up to a blank are skipped,
// blanks trimmed at both ends, the dropped characters "$%," taken out of the
// whole line, then fields between blanks, each converted by the general
// number path; a line of too many fields says how many it has.  Slow and
// simple on purpose.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_file_reader.h"
#include "data/data_sets.h"
#include "data/number_field.h"

struct ReferenceRead {
    ReadFailure failure;
    int setCount = 0;
    int pointCount = 0;
    std::vector<std::vector<double>> values;  // [point - 1][field - 1]
};

inline ReferenceRead referenceRead(std::string_view bytes) {
    ReferenceRead read;
    std::size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    int greatest = 0;
    for (;;) {
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) <= ' ' && bytes[at] != '\x1a') {
            ++at;
        }
        if (at >= bytes.size() || bytes[at] == '\x1a') {
            break;
        }
        std::size_t end = at;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n' && bytes[end] != '\x1a') {
            ++end;
        }
        std::string line(bytes.substr(at, std::min<std::size_t>(end - at, 255)));
        const bool last = end >= bytes.size() || bytes[end] == '\x1a';
        at = end + (last ? 0 : 1);
        if (read.pointCount >= MaxPoints) {
            read.failure.kind = ReadFailureKind::TooManyPoints;
            break;
        }
        ++read.pointCount;
        std::size_t lastKept = line.find_last_not_of(' ');
        line.resize(lastKept == std::string::npos ? 0 : lastKept + 1);
        line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return std::strchr("$%,", c) != nullptr && c != '\0'; }),
                   line.end());
        std::vector<std::string_view> fields;
        std::string_view rest = line;
        do {
            if (!fields.empty()) {
                rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
            }
            std::size_t blank = rest.find(' ');
            fields.push_back(rest.substr(0, blank));
            rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        } while (!rest.empty());
        std::vector<double> row;
        for (std::string_view field : fields) {
            double value = 0.0;
            if (!parseNumberFieldGeneral(field, value)) {
                read.failure.kind = ReadFailureKind::BadNumber;
                read.failure.line = read.pointCount;
                read.failure.field = std::string(field);
                break;
            }
            row.push_back(value);
            if (static_cast<int>(row.size()) > MaxSets) {
                read.failure.kind = ReadFailureKind::TooManySets;
                read.failure.line = read.pointCount;
                read.failure.columns = static_cast<int>(fields.size());
                break;
            }
        }
        greatest = std::max(greatest, static_cast<int>(row.size()));
        read.values.push_back(row);
        if (read.failure.kind != ReadFailureKind::None || last) {
            break;
        }
    }
    read.setCount = std::min(greatest, MaxSets);
    if (read.failure.kind == ReadFailureKind::None && read.pointCount == 0) {
        read.failure.kind = ReadFailureKind::NoPoints;
    }
    return read;
}

// Empty when the reader's sets and failure are those of the reference, else
// what differs first.  Values compare bit for bit (so -0 is not 0).
inline std::string differenceFromReference(const ReferenceRead& expected, const ReadFailure& failure,
                                           const DataSets& sets) {
    if (failure.kind != expected.failure.kind || failure.line != expected.failure.line ||
        failure.field != expected.failure.field || failure.columns != expected.failure.columns) {
        return "failure differs (field \"" + failure.field + "\", expected \"" + expected.failure.field + "\")";
    }
    if (sets.setCount != expected.setCount || sets.pointCount != expected.pointCount) {
        return "counts differ";
    }
    for (std::size_t p = 0; p < expected.values.size(); ++p) {
        const std::vector<double>& row = expected.values[p];
        for (std::size_t s = 0; s < row.size() && s < static_cast<std::size_t>(MaxSets); ++s) {
            const int set = static_cast<int>(s) + 1;
            const int point = static_cast<int>(p) + 1;
            if (slotCapacity(sets, set) < point || !pointPresent(sets, set, point) ||
                std::memcmp(&setValues(sets, set)[point], &row[s], sizeof(double)) != 0) {
                return "value of set " + std::to_string(s + 1) + " point " + std::to_string(p + 1) + " differs";
            }
        }
    }
    return "";
}
