// The calendar year of a file's time stamp in local time.
#pragma once

#include <cstdint>

// The calendar year of a time stamp in local time.  Quick for the few dozen
// years the files of one tree share: each thread remembers ranges of seconds
// known to lie in one year.
int localYear(std::int64_t secondsSinceEpoch);
// Forgets the calling thread's remembered years (after a change of TZ, or
// when the thread is done with a walk).
void forgetLocalYears();
// Reads the local time zone now, on the calling thread: the C library opens
// its zone file at the first conversion, and a walk's reader threads, whose
// descriptors are counted, must open nothing but directories.
void loadLocalZone();
