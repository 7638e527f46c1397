// Bringing a filled plan up to the budget floor, the affinity and the GRP target, which
// the fills, adding airings up to a selling value, do not see to.
#pragma once

#include <limits>
#include <vector>

#include "placement/start_plan/plan_totals.h"

namespace spotplan::start {

// Swaps airings until the budget floor, the affinity and the GRP target hold, or no swap
// helps: cheapest GRPs in while the floor is missed (dearest out to make room), lowest
// affinity out while the affinity is missed, dear GRPs out for cheaper ones while the GRP
// target is missed. `cheapest` is the placements' order of cheapest GRPs first. Weighs at
// most `most_work` placements: rules that leave no plan keep it swapping airings in and
// out until its last step, minutes on the largest channels.
void repair_floors(PlanTotals& plan, const std::vector<Placement>& cheapest,
                   long most_work = std::numeric_limits<long>::max());

// For channels whose shows can carry little more than the budget, where the fills strand
// the last euros and GRPs in airings that the caps leave no room for: an exchange search
// on the shortfall alone, with seeded random kicks out of dead ends (see floors.cpp).
// Keeps every cap; ends at a plan that meets the floors, or when its work is done: its own
// measure, or `most_work` placements weighed when that is less.
void reach_floors(PlanTotals& plan, const std::vector<Placement>& order,
                  long most_work = std::numeric_limits<long>::max());

}  // namespace spotplan::start
