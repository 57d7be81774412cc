// The records of the run in progress by short names, for the tests that drive
// the disk scan or a whole run and then look into what it left.  The run is
// rebuilt in place by startFreshRun, so these stay bound across runs.
#pragma once

#include <string>

#include "app/program.h"
#include "app/run_state.h"
#include "data/data_sets.h"
#include "diskscan/usage_tables.h"

namespace {

[[maybe_unused]] UsageTables& usage = currentRun().usage;
[[maybe_unused]] ProgramRecord& program = currentRun().program;
[[maybe_unused]] ViewState& view = currentRun().view;
[[maybe_unused]] DataSets& dataSets = currentRun().sets;
[[maybe_unused]] std::string& scanRoot = currentRun().scanRoot;

[[maybe_unused]] void resetUsageTables() { usage = UsageTables{}; }
[[maybe_unused]] void prepareSet(int s, int capacity = MaxPoints) { prepareSet(dataSets, s, capacity); }
[[maybe_unused]] bool slotHasStorage(int s) { return slotHasStorage(dataSets, s); }
[[maybe_unused]] bool pointPresent(int s, int p) { return pointPresent(dataSets, s, p); }
[[maybe_unused]] double pointValue(int s, int p) { return pointValue(dataSets, s, p); }
[[maybe_unused]] void setPoint(int s, int p, double v) { setPoint(dataSets, s, p, v); }

}  // namespace
