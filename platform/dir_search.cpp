// Placeholder: the directory search is being written.
#include "platform/dir_search.h"

void setScanRootDevice(const std::string&) {}
int findFirst(const std::string&, std::uint8_t, SearchRecord&) { return SearchNoMoreEntries; }
int findNext(SearchRecord&) { return SearchNoMoreEntries; }
