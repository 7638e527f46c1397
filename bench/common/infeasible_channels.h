// Generated channels made infeasible on purpose: one or two causes planted into a channel
// that has a plan, the kinds of mistakes that leave a planner without one.
#pragma once

#include <string>
#include <vector>

#include "common/channel_generator.h"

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
};

std::string cause_name(Cause cause);

struct InfeasibleChannel {
  std::string name;  // channel, then the causes
  std::vector<Cause> causes;
  GeneratedChannel channel;
};

InfeasibleChannel plant(const GeneratedChannel& feasible, const std::vector<Cause>& causes);

// The benchmark's shapes, each with single causes and pairs of causes: twelve plans of
// causes, each on two shapes.
inline constexpr std::size_t infeasible_channel_count = 24;
std::vector<InfeasibleChannel> infeasible_channels(const std::vector<ChannelShape>& shapes = benchmark_shapes());

}  // namespace spotplan::bench
