// How many processors the program may run on.
#pragma once

// The processors of the process's affinity mask (so a run pinned with
// taskset counts only those), at least 1.
int availableCores();
