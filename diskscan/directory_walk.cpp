// Placeholder: the directory walk is being written.
#include "diskscan/directory_walk.h"

void walkDirectory(const std::string&) {}
int findFirstDirectory(const std::string&, SearchRecord&) { return SearchNoMoreEntries; }
int findNextDirectory(SearchRecord&) { return SearchNoMoreEntries; }
