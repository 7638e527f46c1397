// The factors that turn the brief's numbers into the rows of a channel's model.
#pragma once

namespace spotplan {

// The selling value lies within these multiples of the client budget.
inline constexpr double budget_floor_factor = 0.98;
inline constexpr double budget_ceiling_factor = 1.02;
// A spot sells for at most this multiple of its share of the client budget.
inline constexpr double spot_cap_factor = 1.02;
// An ISO week sells for at most this multiple of its share of the client budget.
inline constexpr double week_cap_factor = 1.2;
// The plan's GRPs reach at least this multiple of the GRP target.
inline constexpr double grp_target_factor = 0.95;

}  // namespace spotplan
