// Everything a plan of one channel is held to, in plain numbers and built once from the
// brief and the channel's shows: what each airing costs and brings, where a spot may air
// at all, the preselected airings, the budget window, the caps per spot and per ISO week,
// the affinity and GRP targets, the three-day cap, and what the objective weighs. The
// model builder writes its rows from it, the start plan checks its plans against it, and
// the report and the diagnosis read its factors: each number of the model is written here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inputs/records.h"
#include "placement/prices.h"

namespace spotplan {

// The rules' factors of the brief's figures.
namespace plan_limits {
// The selling value lies within 98 % to 102 % of the channel's client budget.
inline constexpr double budget_low = 0.98;
inline constexpr double budget_high = 1.02;
// A spot sells for at most 102 % of its share of the budget.
inline constexpr double spot_cap = 1.02;
// An ISO week sells for at most 120 % of its share of the budget.
inline constexpr double week_cap = 1.2;
// The GRPs reach at least 95 % of the channel's GRP target, when it has one.
inline constexpr double grp_floor = 0.95;
}  // namespace plan_limits

// What the objective adds to the buying cost, in euros: per GRP that the prime-time GRPs
// lie off the brief's share, per airing of change from one day to the next, and per GRP of
// the largest total that one show carries.
namespace objective_weights {
inline constexpr double prime_time_deviation = 1000.0;
inline constexpr double daily_difference = 10.0;
inline constexpr double show_maximum = 10.0;
}  // namespace objective_weights

// Spot `spot` airing in show `show` on campaign day `day`.
struct Placement {
  int show = 0;
  int day = 0;
  int spot = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// Campaign days `first` to `last`, both included; none when `last` is before `first`.
struct DayRange {
  int first = 0;
  int last = -1;
  bool contains(int day) const { return first <= day && day <= last; }
};

// What one airing in a show brings.
struct AiringFigures {
  double grps = 0.0;
  double trps = 0.0;
  bool prime_time = false;  // a show without a prime-time mark counts as off prime time
};

// A week of the brief.
struct WeekCap {
  std::int64_t week = 0;  // the ISO week number as the brief writes it
  std::vector<int> days;  // the campaign days it covers; a week without any caps nothing
  double share = 0.0;     // of the client budget, as the brief's weekly budgets give it
  double budget = 0.0;    // share × client budget
  double cap = 0.0;       // the most that its airings may sell for
};

struct ChannelRules {
  int show_cnt = 0;
  int day_cnt = 0;
  int spot_cnt = 0;
  std::vector<AiringFigures> shows;
  PriceMatrix show_spot_selling_prices;
  PriceMatrix show_spot_buying_prices;

  // Where a spot may air at all. A placement that one of these rules rules out, or that
  // falls into a week of no budget, has its mark in allowed_marks cleared.
  std::vector<unsigned char> show_days;      // per show and day: its dates and weekdays allow an airing
  int first_weekday = 1;                     // of campaign day 0: 1 for Monday to 7 for Sunday
  std::vector<DayRange> flights;             // per spot
  std::optional<DayRange> pause;             // the channel's pause, when the brief gives both ends
  std::vector<unsigned char> allowed_marks;  // per placement, in the order of placement()
  // The airings that the plan sheet preselects, show by show and day by day.
  std::vector<Placement> preselections;

  // What the plan sells for.
  double client_budget = 0.0;
  double budget_floor = 0.0;
  double budget_ceiling = 0.0;
  std::vector<double> spot_caps;                   // per spot
  std::vector<WeekCap> week_caps;                  // in the brief's order
  std::vector<std::vector<int>> week_caps_of_day;  // per day: indexes into week_caps

  // What it delivers.
  double target_aff = 0.0;          // TRPs at least this times the GRPs
  std::optional<double> grp_floor;  // the least GRPs, when the brief sets a target
  std::int64_t three_day_cap = 0;   // airings of one show in any three days in a row
  double pt_share = 0.0;            // the prime-time share of the GRPs that the objective aims at

  // Placements are counted show by show, day by day, spot by spot.
  std::size_t placement(int i, int j, int k) const {
    return (static_cast<std::size_t>(i) * static_cast<std::size_t>(day_cnt) + static_cast<std::size_t>(j)) *
               static_cast<std::size_t>(spot_cnt) +
           static_cast<std::size_t>(k);
  }
  std::size_t placement(const Placement& p) const { return placement(p.show, p.day, p.spot); }
  bool allowed(const Placement& p) const { return allowed_marks[placement(p)] != 0; }
  bool airs_on(int i, int j) const {
    return show_days[static_cast<std::size_t>(i) * static_cast<std::size_t>(day_cnt) + static_cast<std::size_t>(j)] !=
           0;
  }
  int weekday(int j) const { return (first_weekday - 1 + j) % 7 + 1; }
  const AiringFigures& show(int i) const { return shows[static_cast<std::size_t>(i)]; }
  double selling_price(int i, int k) const {
    return show_spot_selling_prices[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
  }
  double buying_price(int i, int k) const {
    return show_spot_buying_prices[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
  }
};

// The channel's rules. The brief's dates, the channel's entry and the show rows must be
// sound (build_channel_model checks them first); ends the run through log_error where a
// price cannot be formed.
ChannelRules channel_rules(const std::string& tv, const BriefInfo& brief, const std::vector<ShowInfo>& shows);

// Sets allowed_marks from the shows' days, the flights, the pause and the weeks without
// budget: what the model builder forbids. Rules changed after they were built (the
// diagnosis asks what a change makes possible) are marked again with it.
void mark_allowed_placements(ChannelRules& rules);

// The caps of the brief's weeks, in its order, for a channel of `client_budget`.
std::vector<WeekCap> brief_week_caps(const BriefInfo& brief, double client_budget);

}  // namespace spotplan
