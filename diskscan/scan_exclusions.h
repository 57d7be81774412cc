// The patterns of --exclude and --exclude-from: entries of the walk whose
// path matches one are neither counted nor entered.
//
// A pattern is a shell glob (fnmatch(3) without flags: "*" and "?" match
// "/" and a leading "." too, "\" quotes the next character).  It is matched,
// as ncdu matches its exclusions, against the entry's whole path and against
// every tail of it that starts after a "/": so "*.o" and ".git" match by the
// name, "src/gen" by a path below the root, and "/home/me/.cache" by the
// whole path when the root was given so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ExclusionPattern {
    enum class Kind : std::uint8_t { Literal, AnySuffix, Glob };
    Kind kind = Kind::Glob;
    std::string text;     // as given
    std::string literal;  // Literal: the text; AnySuffix: the text after the leading "*"
};

struct ExclusionPatterns {
    std::vector<ExclusionPattern> patterns;
};

// Adds one pattern; an empty pattern matches nothing and is left out.
void addExclusionPattern(ExclusionPatterns& patterns, std::string_view pattern);
// Adds the patterns of a file ("-": standard input), one a line (a line
// feed or CR LF ends it; empty lines are passed over; blanks belong to the
// pattern).  False with the reason in error ("line 3: a pattern holding a
// NUL byte", or why the file cannot be read).
bool readExclusionFile(const std::string& path, ExclusionPatterns& patterns, std::string& error);
// Whether the entry at this path (as the walk forms it: the root as given,
// then "/" and each name) is excluded.  Safe to call from several threads
// at once.
bool isExcluded(const ExclusionPatterns& patterns, std::string_view path);
// The same for the entry name in the directory at directoryPath, without
// the caller joining them.
bool isExcluded(const ExclusionPatterns& patterns, std::string_view directoryPath, std::string_view name);
