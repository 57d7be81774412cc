// The sorted usage tables as text lines for other programs to read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "diskscan/directory_walk.h"
#include "diskscan/usage_tables.h"

// One line an entry, largest first (the sorted tables read from their
// ends), fields separated by a tab:
//   extension<TAB>NAME<TAB>BYTES    every extension entry ("   " for none)
//   directory<TAB>PATH<TAB>BYTES    every directory entry, its path in full
//   year<TAB>YEAR<TAB>BYTES         every year holding bytes
// then total<TAB>files<TAB>N, total<TAB>bytes<TAB>N and
// total<TAB>unreadable<TAB>N.  The tables must be sorted.
std::string usageReport(const UsageTables& tables, const WalkResult& walked);
// The same report handed to sink a block at a time; false as soon as the
// sink gives false.
using ReportSink = std::function<bool(std::string_view)>;
bool usageReport(const UsageTables& tables, const WalkResult& walked, const ReportSink& sink);

// A name as the report writes it: a tab, a line feed and a backslash become
// \t, \n and \\, so that every line has its three fields.
std::string reportField(std::string_view text);
