/*
 * Asks the scheduler for the affinity mask first, then falls back to the standard library.
 */
#include "platform/cpu_count.h"

#include <sched.h>

#include <thread>

int availableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int count = CPU_COUNT(&set);
        if (count > 0) {
            return count;
        }
    }
#endif
    unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when it cannot tell.
    return count > 0 ? static_cast<int>(count) : 1;
}
