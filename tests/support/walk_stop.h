// The control of a walk that a test stops itself.
#pragma once

#include <functional>
#include <utility>

#include "diskscan/directory_walk.h"

namespace walktest {

// A walk that stops when stop says so, on this many threads.
inline WalkControl stopWhen(std::function<bool()> stop, int threads = 1) {
    WalkControl control;
    control.stopRequested = std::move(stop);
    control.threads = threads;
    return control;
}

}  // namespace walktest
