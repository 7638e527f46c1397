// The tests' program plans with limits pinned by work: its runs come out the same on any
// machine, however loaded.
#include "run/planning_limits.h"

namespace spotplan {

ChannelLimits program_limits() { return pinned_limits(); }

}  // namespace spotplan
