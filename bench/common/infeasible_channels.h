// Generated channels made infeasible on purpose: one or two causes planted into a channel
// that has a plan, the kinds of mistakes that leave a planner without one.
#pragma once

#include <string>
#include <vector>

#include "common/channel_generator.h"
#include "placement/diagnosis/blocking_rules.h"

namespace spotplan::bench {

enum class Cause {
  budget_below_one_airing,  // the client budget is below the cheapest airing
  grp_target_beyond_reach,  // three times the GRPs that the budget buys
  affinity_above_every_show,
  three_day_cap_broken_by_preselections,
  preselection_in_zero_share_week,
  pause_over_every_day,
  flight_outside_allowed_days,  // the first spot's one flight day is a day that no show allows
  week_caps_below_budget,       // the month's weeks together cannot reach the budget window
  budget_typed_too_small,       // the client budget typed a hundredth of itself, preselections kept
  preselection_on_avoided_cell,
  preselection_on_closed_weekday,  // on a weekday that the show does not air
  preselection_before_flight,      // the day before the spot's first day
};

std::string cause_name(Cause cause);

// Whether the diagnosis names the cause: a family of its rule among those it showed
// needed, or, for a budget typed wrong, the client budget.
bool names(const diagnosis::Diagnosis& d, Cause cause);

struct InfeasibleChannel {
  std::string name;  // channel, then the causes
  std::vector<Cause> causes;
  GeneratedChannel channel;
};

InfeasibleChannel plant(const GeneratedChannel& feasible, const std::vector<Cause>& causes);

// The benchmark's shapes, each with single causes and pairs of causes: sixteen plans of
// causes, each on two shapes.
inline constexpr std::size_t infeasible_channel_count = 32;
std::vector<InfeasibleChannel> infeasible_channels(const std::vector<ChannelShape>& shapes = benchmark_shapes());

}  // namespace spotplan::bench
