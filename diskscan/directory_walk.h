// The directory walk that fills the usage tables.
//
// Depth first: in each directory all its entries are counted first (the
// file pass), then its subdirectories are walked one after the other (the
// directory pass).  Esc read during the walk stops it; what was counted so
// far stays in the tables.
#pragma once

#include <string>
#include <string_view>

#include "platform/dir_search.h"

enum class PassKind { FilePass, DirectoryPass };

// Walks the tree below path and adds every file met to the usage tables.
// The caller empties the extension and directory tables and clears
// usage.scanAborted first.  The depth is carried on the heap, so any depth
// the file system allows is walked, in memory that grows with the depth.
// The directories that could not be read are counted in usage.unreadable.
void walkDirectory(const std::string& path);

// The directory search start and step that pass over every entry whose
// attribute is not exactly 16 or 17 (plain or read-only directories).
int findFirstDirectory(std::string_view pattern, SearchRecord& record);
int findNextDirectory(SearchRecord& record);

// The extension a file of this name is counted under: the text after its
// last ".", "" for a name ending in ".", and three blanks for a name without
// "." or whose only "." is its first character.
std::string extensionOf(const std::string& name);
