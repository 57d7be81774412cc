// The directory walk that fills the usage tables.
#pragma once

#include <string>

#include "platform/dir_search.h"

enum class PassKind { FilePass, DirectoryPass };

void walkDirectory(const std::string& path);
int findFirstDirectory(const std::string& pattern, SearchRecord& record);
int findNextDirectory(SearchRecord& record);
