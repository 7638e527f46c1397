// The limits that every plan of a channel keeps, as factors of the brief's figures: the
// model's rows, the start plan and the report of what was bought all read them here.
#pragma once

namespace spotplan::plan_limits {

// The selling value lies within 98 % to 102 % of the channel's client budget.
inline constexpr double budget_low = 0.98;
inline constexpr double budget_high = 1.02;
// A spot sells for at most 102 % of its share of the budget.
inline constexpr double spot_cap = 1.02;
// An ISO week sells for at most 120 % of its share of the budget.
inline constexpr double week_cap = 1.2;
// The GRPs reach at least 95 % of the channel's GRP target, when it has one.
inline constexpr double grp_floor = 0.95;

}  // namespace spotplan::plan_limits
