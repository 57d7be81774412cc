// Whether two output names lead to one file.
#pragma once

#include <string>

// True when writing a and then b would write one file: both name the same
// existing regular file (by device and inode; "-" stands for the file that
// standard output goes to), or neither exists yet and both name the same
// entry of the same existing directory.  Names that are the same text are
// the caller's to compare; devices and FIFOs never count as the same file.
bool sameOutputFile(const std::string& a, const std::string& b);
