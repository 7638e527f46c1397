#include "placement/start_plan/plan_totals.h"

#include <algorithm>
#include <cmath>

#include "lp/solver_status.h"

namespace spotplan::start {
namespace {

// The rows' own test: within the tolerance of the plan check, relative to the bound.
bool at_most(double value, double bound) {
  return value <= bound + lp::feasibility_tolerance * std::max(1.0, std::fabs(bound));
}
bool at_least(double value, double bound) {
  return value >= bound - lp::feasibility_tolerance * std::max(1.0, std::fabs(bound));
}

}  // namespace

PlanTotals::PlanTotals(const ChannelModel& cm, const ChannelRules& rules) : cm_(&cm), rules_(&rules) {
  const ChannelRules& r = rules;
  choice_.assign(static_cast<std::size_t>(r.show_cnt) * static_cast<std::size_t>(r.day_cnt), -1);
  fixed_.assign(choice_.size(), 0);
  spot_value_.assign(static_cast<std::size_t>(r.spot_cnt), 0.0);
  week_value_.assign(r.week_caps.size(), 0.0);
  show_grps_.assign(static_cast<std::size_t>(r.show_cnt), 0.0);
  daily_.assign(static_cast<std::size_t>(r.day_cnt), 0);
  pair_counted_.assign(static_cast<std::size_t>(r.day_cnt), 0);
  for (const auto& entry : cm.daily_consistency_abs_diff) pair_counted_[static_cast<std::size_t>(entry.first)] = 1;
}

std::vector<Placement> PlanTotals::free_airings() const {
  std::vector<Placement> free;
  for (int i = 0; i < rules_->show_cnt; ++i) {
    for (int j = 0; j < rules_->day_cnt; ++j) {
      if (spot_at(i, j) != -1 && !is_fixed(i, j)) free.push_back({i, j, spot_at(i, j)});
    }
  }
  return free;
}

bool PlanTotals::meets_floors() const {
  return selling_ >= rules_->budget_floor && affinity_slack() >= 0.0 &&
         (!rules_->grp_floor || grps_ >= *rules_->grp_floor);
}

double PlanTotals::shortfall() const {
  const ChannelRules& r = *rules_;
  double missing = std::max(0.0, r.budget_floor - selling_) / std::max(r.client_budget, 1e-9);
  missing += std::max(0.0, -affinity_slack()) / std::max(r.target_aff * grps_, 1e-9);
  if (r.grp_floor && *r.grp_floor > 0.0) missing += std::max(0.0, *r.grp_floor - grps_) / *r.grp_floor;
  return missing;
}

bool PlanTotals::keeps(Rule rule) const {
  const ChannelRules& r = *rules_;
  const auto every_airing = [&](auto test) {
    for (int i = 0; i < r.show_cnt; ++i) {
      for (int j = 0; j < r.day_cnt; ++j) {
        if (spot_at(i, j) != -1 && !test(Placement{i, j, spot_at(i, j)})) return false;
      }
    }
    return true;
  };
  switch (rule) {
    case Rule::one_spot_per_show_and_day:  // a show's day holds one spot
    case Rule::soft_goal:                  // values() sets the goals' variables to match
      return true;
    case Rule::show_dates_and_weekdays:
      return every_airing([&](const Placement& p) { return r.airs_on(p.show, p.day); });
    case Rule::flight_dates:
      return every_airing(
          [&](const Placement& p) { return r.flights[static_cast<std::size_t>(p.spot)].contains(p.day); });
    case Rule::pause:
      return every_airing([&](const Placement& p) { return !r.pause || !r.pause->contains(p.day); });
    case Rule::preselections:
      return std::all_of(r.preselections.begin(), r.preselections.end(),
                         [&](const Placement& p) { return spot_at(p.show, p.day) == p.spot; });
    case Rule::budget_floor:
      return at_least(selling_, r.budget_floor);
    case Rule::budget_ceiling:
      return at_most(selling_, r.budget_ceiling);
    case Rule::spot_cap:
      for (std::size_t k = 0; k < spot_value_.size(); ++k) {
        if (!at_most(spot_value_[k], r.spot_caps[k])) return false;
      }
      return true;
    case Rule::week_cap:
      for (std::size_t w = 0; w < week_value_.size(); ++w) {
        if (!at_most(week_value_[w], r.week_caps[w].cap)) return false;
      }
      return true;
    case Rule::affinity:
      return at_least(affinity_slack(), 0.0);
    case Rule::grp_target:
      return !r.grp_floor || at_least(grps_, *r.grp_floor);
    case Rule::three_day_cap:
      for (int i = 0; i < r.show_cnt; ++i) {
        for (int d = 0; d + 2 < r.day_cnt; ++d) {
          std::int64_t airings = 0;
          for (int j = d; j <= d + 2; ++j) airings += spot_at(i, j) != -1 ? 1 : 0;
          if (airings > r.three_day_cap) return false;
        }
      }
      return true;
  }
  return false;
}

bool PlanTotals::keeps_every_rule() const {
  RowRule last{Rule::soft_goal, -2};
  for (const RowRule& row : cm_->row_rules) {
    if (row.rule == last.rule) continue;
    last = row;
    if (!keeps(row.rule)) return false;
  }
  return true;
}

void PlanTotals::add(const Placement& p, bool fixed) {
  choice_[slot(p.show, p.day)] = p.spot;
  fixed_[slot(p.show, p.day)] = fixed ? 1 : 0;
  change(p, 1);
}

void PlanTotals::remove(int i, int j) {
  const Placement p{i, j, spot_at(i, j)};
  choice_[slot(i, j)] = -1;
  fixed_[slot(i, j)] = 0;
  change(p, -1);
}

double PlanTotals::objective() const {
  return buying_ + objective_weights::prime_time_deviation * prime_time_deviation(pt_grps_, grps_) +
         objective_weights::daily_difference * daily_differences_ + objective_weights::show_maximum * most_show_grps_;
}

void PlanTotals::change(const Placement& p, int sign) {
  const ChannelRules& r = *rules_;
  const AiringFigures& show = r.show(p.show);
  const double value = sign * r.selling_price(p.show, p.spot);
  const auto j = static_cast<std::size_t>(p.day);
  selling_ += value;
  spot_value_[static_cast<std::size_t>(p.spot)] += value;
  for (int w : r.week_caps_of_day[j]) week_value_[static_cast<std::size_t>(w)] += value;
  buying_ += sign * r.buying_price(p.show, p.spot);
  daily_differences_ += daily_difference_at(j, sign);
  daily_[j] += sign;
  grps_ += sign * show.grps;
  trps_ += sign * show.trps;
  if (show.prime_time) pt_grps_ += sign * show.grps;
  double& show_grps = show_grps_[static_cast<std::size_t>(p.show)];
  const bool was_most = show_grps >= most_show_grps_;
  show_grps += sign * show.grps;
  if (sign > 0) {
    most_show_grps_ = std::max(most_show_grps_, show_grps);
  } else if (was_most) {
    most_show_grps_ = std::max(0.0, *std::max_element(show_grps_.begin(), show_grps_.end()));
  }
}

std::vector<double> PlanTotals::values() const {
  const ChannelModel& cm = *cm_;
  const ChannelRules& r = *rules_;
  std::vector<double> v(cm.model.variables.size(), 0.0);
  std::vector<double> daily(static_cast<std::size_t>(r.day_cnt), 0.0);
  double all_grps = 0.0;
  double pt_grps = 0.0;
  double most_show_grps = 0.0;
  for (int i = 0; i < r.show_cnt; ++i) {
    const AiringFigures& show = r.show(i);
    double show_grps = 0.0;
    for (int j = 0; j < r.day_cnt; ++j) {
      const int k = spot_at(i, j);
      if (k == -1) continue;
      v[r.placement(i, j, k)] = 1.0;
      daily[static_cast<std::size_t>(j)] += 1.0;
      show_grps += show.grps;
    }
    all_grps += show_grps;
    if (show.prime_time) pt_grps += show_grps;
    most_show_grps = std::max(most_show_grps, show_grps);
  }
  // A hair above the exact value, so that rounding in the sums cannot break a row.
  constexpr double margin = 1e-9;
  v[static_cast<std::size_t>(cm.pt_grps_diff)] = prime_time_deviation(pt_grps, all_grps) + margin;
  v[static_cast<std::size_t>(cm.max_grps_per_show)] = most_show_grps + margin;
  for (const auto& [j, var] : cm.daily_consistency)
    v[static_cast<std::size_t>(var)] = daily[static_cast<std::size_t>(j)];
  for (const auto& [j, var] : cm.daily_consistency_abs_diff) {
    v[static_cast<std::size_t>(var)] =
        std::fabs(daily[static_cast<std::size_t>(j)] - daily[static_cast<std::size_t>(j + 1)]);
  }
  return v;
}

}  // namespace spotplan::start
