#include "placement/start_plan/start_plan.h"

#include <algorithm>
#include <limits>

#include "lp/solver_status.h"
#include "placement/start_plan/effort.h"
#include "placement/start_plan/fills.h"
#include "placement/start_plan/floors.h"
#include "placement/start_plan/improving_search.h"
#include "placement/start_plan/placement_orders.h"

namespace spotplan {
namespace {

using namespace start;

// While the best search ended more than this far above the relaxation's bound, relative
// to it, the search runs again from the next best filled plan, from `most_searches` in all.
constexpr double search_again_above = 0.01;
constexpr std::size_t most_searches = 3;

void sort_by_objective(std::vector<PlanTotals>& plans) {
  std::stable_sort(plans.begin(), plans.end(),
                   [](const PlanTotals& a, const PlanTotals& b) { return a.objective() < b.objective(); });
}

// Under rules that may leave no plan (a change the diagnosis weighs), the repair of a fill
// weighs at most this many placements: some ten passes over the largest channels'; and
// the search on the shortfall at most this many per placement of the channel, so that on
// small channels its kicks end long before its own measure of work.
constexpr long bounded_repair_work = 10'000'000;
constexpr long bounded_search_work_per_placement = 200;

// The preselections, then the fill, brought up to the floors.
PlanTotals filled_plan(const ChannelModel& cm, const ChannelRules& rules, const PlacementOrders& orders, const Fill& f,
                       long repair_work = std::numeric_limits<long>::max()) {
  PlanTotals plan(cm, rules);
  for (const Placement& p : rules.preselections) plan.add(p, true);
  f.fill(plan, orders);
  repair_floors(plan, orders.cheapest, repair_work);
  return plan;
}

const PlanTotals& lowest_shortfall(const std::vector<PlanTotals>& plans) {
  return *std::min_element(plans.begin(), plans.end(),
                           [](const PlanTotals& a, const PlanTotals& b) { return a.shortfall() < b.shortfall(); });
}

// The fills in turn, from the preselections, each brought up to the floors and improved,
// until one is close enough to the bound; the best first. When none meets the floors, the
// closest is brought up to them.
std::vector<PlanTotals> filled_plans(const ChannelModel& cm, const PlacementOrders& orders, const Bound& bound) {
  std::vector<PlanTotals> plans;
  std::vector<PlanTotals> short_of_floors;
  for (const Fill& f : fills()) {
    if (f.needs_relaxation && orders.by_relaxation.empty()) continue;
    PlanTotals plan = filled_plan(cm, cm.rules, orders, f);
    if (!plan.keeps_every_rule()) {
      short_of_floors.push_back(plan);
      continue;
    }
    improve(plan);
    plans.push_back(plan);
    if (bound.close_enough(plan.objective())) break;
  }
  if (plans.empty() && !short_of_floors.empty()) {
    PlanTotals closest = lowest_shortfall(short_of_floors);
    reach_floors(closest, orders.cheapest);
    if (closest.keeps_every_rule()) {
      improve(closest);
      plans.push_back(closest);
    }
  }
  sort_by_objective(plans);
  return plans;
}

// The fills that need no relaxation, under rules that may leave no plan: those that keep
// every rule, up to the first one when `first_only`, and those short of the floors.
struct FillsUnder {
  std::vector<PlanTotals> keeping;
  std::vector<PlanTotals> short_of_floors;
};

FillsUnder fills_under(const ChannelModel& cm, const ChannelRules& rules, const PlacementOrders& orders,
                       bool first_only) {
  FillsUnder filled;
  for (const Fill& f : fills()) {
    if (f.needs_relaxation) continue;
    PlanTotals plan = filled_plan(cm, rules, orders, f, bounded_repair_work);
    if (!plan.keeps_every_rule()) {
      filled.short_of_floors.push_back(std::move(plan));
      continue;
    }
    filled.keeping.push_back(std::move(plan));
    if (first_only) break;
  }
  return filled;
}

}  // namespace

std::vector<PlanTotals> start::fill_plans(const ChannelModel& cm, const ChannelRules& rules, bool first_only) {
  return fills_under(cm, rules, placement_orders(rules, {}), first_only).keeping;
}

PlanTotals start::nearest_plan(const ChannelModel& cm, const ChannelRules& rules) {
  const PlacementOrders orders = placement_orders(rules, {});
  FillsUnder filled = fills_under(cm, rules, orders, true);
  if (!filled.keeping.empty()) return filled.keeping.front();
  PlanTotals closest = lowest_shortfall(filled.short_of_floors);
  reach_floors(closest, orders.cheapest, bounded_search_work_per_placement * static_cast<long>(orders.cheapest.size()));
  return closest;
}

std::vector<double> start_plan(const ChannelModel& cm, const std::vector<double>& relaxed) {
  const ChannelRules& rules = cm.rules;
  if (rules.show_cnt == 0 || rules.spot_cnt == 0 || rules.day_cnt == 0) return {};
  const bool guided = relaxed.size() == cm.model.variables.size();
  const PlacementOrders orders = placement_orders(rules, guided ? relaxed : std::vector<double>{});
  const Bound bound = guided ? Bound(lp::evaluate(cm.model.objective, relaxed)) : Bound();
  const std::vector<PlanTotals> filled = filled_plans(cm, orders, bound);

  std::vector<PlanTotals> searched;
  for (std::size_t t = 0; t < std::min(most_searches, filled.size()); ++t) {
    if (t > 0 && bound.gap(searched.front().objective()) <= search_again_above) break;
    PlanTotals plan = filled[t];
    search_exchanges(plan, orders.cheapest, bound);
    searched.push_back(plan);
    sort_by_objective(searched);
  }
  // The model's rows have the last word.
  for (const PlanTotals& plan : searched) {
    if (std::vector<double> values = plan.values(); lp::meets_every_row(cm.model, values)) return values;
  }
  return {};
}

}  // namespace spotplan
