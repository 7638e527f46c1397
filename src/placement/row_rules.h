// Which rule of the brief or the plan each row of a channel's model states, so that the
// rows of one rule can be found again: to lift or loosen them when a channel has no plan.
#pragma once

#include <cstdint>

namespace spotplan {

enum class Rule : std::uint8_t {
  // What a plan can never break: one airing per show and day, the shows' dates and weekdays.
  one_spot_per_show_and_day,
  show_dates_and_weekdays,
  // The rules of the brief and the plan that a planner may change.
  flight_dates,  // index: the spot
  pause,
  preselections,
  budget_floor,    // the lower side of the budget window
  budget_ceiling,  // its upper side
  spot_cap,        // index: the spot
  week_cap,        // index: the brief's ISO week number
  affinity,
  grp_target,
  three_day_cap,
  // The goals that the objective weighs; every plan meets their rows.
  soft_goal,
};

struct RowRule {
  Rule rule = Rule::soft_goal;
  std::int64_t index = -1;  // spot or brief week, where the rule has one row set per spot or week
};

// Rules that are never offered as a change: what the others are measured against.
inline bool is_fixed_rule(Rule rule) {
  return rule == Rule::one_spot_per_show_and_day || rule == Rule::show_dates_and_weekdays || rule == Rule::soft_goal;
}

}  // namespace spotplan
