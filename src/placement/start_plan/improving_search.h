// The searches that lower a plan's objective while keeping every rule: a cheap
// first-improvement search after each fill, and from the best filled plans an exchange
// search with random kicks out of its local optima (see improving_search.cpp for the
// tunables).
#pragma once

#include <vector>

#include "placement/start_plan/effort.h"
#include "placement/start_plan/plan_totals.h"

namespace spotplan::start {

// Drops an airing, moves it to another day of its show, or gives its day to another show
// or spot, whichever first lowers the objective; a few passes, ended early by the deadline.
void improve(PlanTotals& plan, const Deadline& deadline = {});

// Exchange search and kicks from `plan`, which it leaves at the best plan found; they stop
// once the plan is close enough to the bound, or the deadline has passed. `order` holds
// every placement that no rule rules out.
void search_exchanges(PlanTotals& plan, const std::vector<Placement>& order, const Bound& bound,
                      const Deadline& deadline = {});

}  // namespace spotplan::start
