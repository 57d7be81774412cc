// The disk usage analysis as the user sees it: the wait message, the walk,
// the first view (pies by extension and by directory), a key, then the year
// view, which the key loop takes over.
#pragma once

// Runs the whole analysis for scanRoot.  Ends the program itself when no
// file was found or memory runs out.
void runDiskScan();

// The notes on standard error about usage.unreadable after a walk: an
// unreadable root alone gives its reason; otherwise how many directories
// could not be read and the first of them; and the first that failed for
// want of descriptors or memory, when that was not the first.
void noteUnreadableDirectories();

// Each sorts one usage table in place, ascending by bytes, with the same gap
// sort: entries with equal totals end in the order its exchanges leave them.
void sortExtensions();   // entries 1..extCount(), whole records
void sortDirectories();  // entries 1..dirCount(), the references only
void sortYears();        // all 81 entries, each year keeping its total
