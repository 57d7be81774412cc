// The disk usage analysis is not built yet: a directory argument ends the
// program with a plain message instead of a pretend result.
#include "diskscan/scan_screens.h"

#include "app/program_end.h"

void runDiskScan() { failWithMessage("Disk usage analysis is not built yet."); }
void sortExtensions() {}
void sortDirectories() {}
void sortYears() {}
