// The sorted usage tables as text lines for other programs to read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "diskscan/directory_walk.h"
#include "diskscan/scan_compare.h"
#include "diskscan/usage_tables.h"

// One line an entry, largest first (the sorted tables read from their
// ends), fields separated by a tab:
//   extension<TAB>NAME<TAB>BYTES    every extension entry ("   " for none)
//   directory<TAB>PATH<TAB>BYTES    every directory entry, its path in full
//   year<TAB>YEAR<TAB>BYTES         every year holding bytes
//   file<TAB>PATH<TAB>BYTES         the largest files the walk listed
// then total<TAB>files<TAB>N, total<TAB>bytes<TAB>N and
// total<TAB>unreadable<TAB>N, and after them what applies of:
//   total<TAB>excluded<TAB>N        the entries exclusion patterns left out
//   total<TAB>partial<TAB>1         the totals are not the whole tree's (a
//                                   stopped scan, unreadable directories)
// The tables must be sorted.
struct ReportExtras {
    bool countExcluded = false;  // exclusion patterns were given (or a saved scan left entries out)
};
std::string usageReport(const UsageTables& tables, const WalkResult& walked, const ReportExtras& extras = {});
// The same report handed to sink a block at a time; false as soon as the
// sink gives false.
using ReportSink = std::function<bool(std::string_view)>;
bool usageReport(const UsageTables& tables, const WalkResult& walked, const ReportSink& sink,
                 const ReportExtras& extras = {});

// The report of a comparison with an earlier scan, a block at a time: one
// line a change, largest change first, unchanged entries left out,
//   change<TAB>extension<TAB>NAME<TAB>BEFORE<TAB>AFTER
//   change<TAB>directory<TAB>PATH<TAB>BEFORE<TAB>AFTER   (root: the path of now)
//   change<TAB>year<TAB>YEAR<TAB>BEFORE<TAB>AFTER
// then change<TAB>total<TAB>bytes<TAB>BEFORE<TAB>AFTER.
bool changeReport(const ChangeTables& changes, std::string_view root, const ReportSink& sink);

// A name as the report writes it: a tab, a line feed and a backslash become
// \t, \n and \\, so that every line has its three fields.
std::string reportField(std::string_view text);
