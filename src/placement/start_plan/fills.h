// The fills that build the start plan's first plans: each adds airings to a plan that
// holds the preselections, in an order of its own, up to just under the middle of the
// budget window, keeping every cap. What the fills leave of the budget floor and the
// targets, the repair after them brings about (floors.h).
#pragma once

#include <span>

#include "placement/start_plan/placement_orders.h"
#include "placement/start_plan/plan_totals.h"

namespace spotplan::start {

struct Fill {
  const char* name;
  const char* what;  // one line: the order and what the fill minds
  void (*fill)(PlanTotals& plan, const PlacementOrders& orders);
  bool needs_relaxation;  // takes the relaxation's order, so runs only when one was solved
};

// Every fill, in the order in which they are tried: those that follow the relaxation first.
std::span<const Fill> fills();

// The fill named `name`; nullptr when there is none.
const Fill* find_fill(const char* name);

// What the fills share. `in_order` takes placements in `order`; among the next ones it
// can add it keeps the prime-time share (`keep_prime_time_share`, else off prime time
// first) and, while the affinity is missed, prefers shows above the target
// (`mind_affinity`). `by_objective` takes, among the next placement of each kind, the one
// that adds least to the objective per euro sold, minding the affinity.
struct Preferences {
  bool keep_prime_time_share = false;
  bool mind_affinity = false;
};
void fill_in_order(PlanTotals& plan, const std::vector<Placement>& order, Preferences prefer);
void fill_by_objective(PlanTotals& plan, const std::vector<Placement>& order);

}  // namespace spotplan::start
