// The planner's program plans with the planner's limits.
#include "run/planning_limits.h"

namespace spotplan {

ChannelLimits program_limits() { return planning_limits(); }

}  // namespace spotplan
