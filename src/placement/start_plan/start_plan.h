// A first plan for CBC, built in a fraction of a second: the preselections, then each fill
// of fills.h brought up to the budget floor and the targets and lowered by a cheap local
// search; from the best of them an exchange search with random kicks. The relaxation's
// values, at hand, guide the fills that come first and tell the searches when a plan is as
// good as it can usefully get.
#pragma once

#include <vector>

#include "placement/channel_model.h"
#include "placement/start_plan/plan_totals.h"

namespace spotplan {

// One value per variable of the channel's model, the deviation, count and maximum
// variables set to match the placements; empty when no plan meeting every row of the
// model was found. `relaxed`, when not empty, holds the values of the model's relaxation.
std::vector<double> start_plan(const ChannelModel& cm, const std::vector<double>& relaxed = {});

namespace start {

// The first of the fills, brought up to the floors, that keeps every one of `rules` (the
// channel's own, or a copy changed in its numbers that outlives the plan), without the
// searches that make it cheap; when none does, the one closest to the budget floor and
// the targets after a search on its shortfall. Its preselections are placed whatever they
// break; every other airing keeps the caps.
PlanTotals nearest_plan(const ChannelModel& cm, const ChannelRules& rules);

// The fills brought up to the floors as nearest_plan brings them, each that keeps every
// one of `rules`; only the first when `first_only`.
std::vector<PlanTotals> fill_plans(const ChannelModel& cm, const ChannelRules& rules, bool first_only);

}  // namespace start

}  // namespace spotplan
