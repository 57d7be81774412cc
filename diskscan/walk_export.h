// What a walk writes of its directories into a saved scan
// (scan_export_writer.h), made from the listings' details
// (ScanRules::keepDetails).  A directory's entries are made into text by the
// thread that read it, so the walk only hands the text on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diskscan/scan_export.h"
#include "platform/dir_search.h"

// The entries of the listing the walk does not enter (files, links and
// other entries, and the directories on another file system, at a mount
// point or met again on their own path, which are "excluded" as
// "otherfs"), in the listing's order, as the writer writes them.  loops are
// the places in the listing of the directories met again on their own path
// (in ascending order); an entry flagged in excluded (when it is not empty)
// is written by its name alone, "excluded" as "pattern".
void formatExportEntries(const DirectorySnapshot& listing, std::uint64_t directoryDevice,
                         std::span<const std::uint32_t> loops, const std::vector<std::uint8_t>& excluded,
                         std::string& out);
// The info of a directory the walk enters (the root: named by its path):
// its device, mode and date; no sizes of its own, as the walk counts none.
ScanEntry enteredDirectory(std::string_view name, const EntryDetail& detail, bool readError);
