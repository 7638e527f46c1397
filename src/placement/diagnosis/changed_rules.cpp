#include "placement/diagnosis/changed_rules.h"

#include <algorithm>
#include <limits>

namespace spotplan::diagnosis {
namespace {

constexpr double no_limit = std::numeric_limits<double>::infinity();
// A show airs once a day at most: a cap of three airings in three days never binds.
constexpr std::int64_t unbinding_three_day_cap = 3;

void scale_budget(ChannelRules& r, double factor) {
  r.client_budget *= factor;
  r.budget_floor *= factor;
  r.budget_ceiling *= factor;
  for (double& cap : r.spot_caps) cap *= factor;
  for (WeekCap& week : r.week_caps) {
    week.budget *= factor;
    week.cap *= factor;
  }
}

// Returns whether the placements that no rule allows change with it.
bool lift(ChannelRules& r, const Family& family) {
  switch (family.rule) {
    case Rule::budget_floor:
      r.budget_floor = 0.0;
      return false;
    case Rule::budget_ceiling:
      r.budget_ceiling = no_limit;
      return false;
    case Rule::spot_cap:
      std::fill(r.spot_caps.begin(), r.spot_caps.end(), no_limit);
      return false;
    case Rule::week_cap:
      for (WeekCap& week : r.week_caps) {
        if (week.week != family.week) continue;
        week.budget = no_limit;
        week.cap = no_limit;
      }
      return true;
    case Rule::flight_dates:
      std::fill(r.flights.begin(), r.flights.end(), DayRange{0, r.day_cnt - 1});
      return true;
    case Rule::pause:
      r.pause.reset();
      return true;
    case Rule::preselections:
      r.preselections.clear();
      return false;
    case Rule::affinity:
      r.target_aff = 0.0;
      return false;
    case Rule::grp_target:
      r.grp_floor.reset();
      return false;
    case Rule::three_day_cap:
      r.three_day_cap = unbinding_three_day_cap;
      return false;
    default:  // the fixed rules are never lifted
      return false;
  }
}

}  // namespace

bool RuleChange::lifts(const Family& family) const {
  return std::find(lifted.begin(), lifted.end(), family) != lifted.end();
}

void RuleChange::add(const RuleChange& other) {
  for (const Family& family : other.lifted) {
    if (!lifts(family)) lifted.push_back(family);
  }
  dropped.insert(dropped.end(), other.dropped.begin(), other.dropped.end());
  if (other.three_day_cap) three_day_cap = std::max(three_day_cap.value_or(0), *other.three_day_cap);
  budget_factor *= other.budget_factor;
}

ChannelRules changed_rules(const ChannelRules& rules, const RuleChange& change) {
  ChannelRules r = rules;
  if (change.budget_factor != 1.0) scale_budget(r, change.budget_factor);
  if (change.three_day_cap) r.three_day_cap = std::max(r.three_day_cap, *change.three_day_cap);
  if (!change.dropped.empty()) {
    std::erase_if(r.preselections, [&](const Placement& p) {
      return std::find(change.dropped.begin(), change.dropped.end(), p) != change.dropped.end();
    });
  }
  bool marks_change = false;
  for (const Family& family : change.lifted) marks_change = lift(r, family) || marks_change;
  if (marks_change) mark_allowed_placements(r);
  return r;
}

}  // namespace spotplan::diagnosis
