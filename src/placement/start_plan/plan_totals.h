// A plan being built for the start, with the running totals that the channel's rules and
// the objective are measured by: what it sells for in all, per spot and per ISO week, its
// GRPs and TRPs, its airings per show and per day. Adding or removing an airing, asking
// whether one may be added, and what it would change the objective by, take constant time.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "placement/channel_model.h"
#include "placement/row_rules.h"

namespace spotplan::start {

class PlanTotals {
 public:
  // The empty plan of the channel.
  explicit PlanTotals(const ChannelModel& cm) : PlanTotals(cm, cm.rules) {}
  // The empty plan under rules that differ from the channel's own in their numbers (the
  // diagnosis asks what a change makes possible); `rules` must outlive the plan.
  PlanTotals(const ChannelModel& cm, const ChannelRules& rules);

  const ChannelRules& rules() const { return *rules_; }
  // The spot that show i airs on day j, or -1.
  int spot_at(int i, int j) const { return choice_[slot(i, j)]; }
  // A preselected airing, which no search takes out.
  bool is_fixed(int i, int j) const { return fixed_[slot(i, j)] != 0; }
  // The airings that a search may take out, show by show and day by day.
  std::vector<Placement> free_airings() const;

  double selling() const { return selling_; }
  double grps() const { return grps_; }
  // TRPs above what the affinity target asks of the GRPs; negative when it is missed.
  double affinity_slack() const { return trps_ - rules_->target_aff * grps_; }
  // The prime-time GRPs lie below the brief's share.
  bool prime_time_behind() const { return pt_grps_ < rules_->pt_share * grps_; }

  // Adding the airing keeps the rules that an airing can break: one airing per show and
  // day, the placements ruled out, the budget ceiling, the caps per spot and per week, the
  // three-day cap.
  bool can_add(const Placement& p) const;
  // The rules that adding airings alone does not bring about: the budget floor, the
  // affinity and the GRP target.
  bool meets_floors() const;
  bool meets_floors_with(const Placement& p) const;
  // How far the plan falls short of the budget floor, the affinity and the GRP target,
  // each relative to its size, summed; 0 when it meets all three.
  double shortfall() const;
  // Whether the plan keeps every rule of that kind, within the tolerance of the plan check.
  // Every rule that the model states has its test here, so that a rule added to the model
  // cannot go unchecked by the start plan.
  bool keeps(Rule rule) const;
  bool keeps_every_rule() const;

  void add(const Placement& p, bool fixed = false);
  void remove(int i, int j);

  // The model's objective for this plan: the buying cost and the weighted goals.
  double objective() const;
  // What adding the airing changes the objective by.
  double objective_change(const Placement& p) const;

  // One value per variable of the model: the placements, and the daily counts, their
  // differences, the prime-time deviation and the largest show total as the rows require.
  std::vector<double> values() const;

 private:
  std::size_t slot(int i, int j) const { return static_cast<std::size_t>(i * rules_->day_cnt + j); }
  void change(const Placement& p, int sign);
  double daily_difference_at(std::size_t j, int change) const;
  double prime_time_deviation(double pt_grps, double grps) const;

  const ChannelModel* cm_;
  const ChannelRules* rules_;
  std::vector<int> choice_;
  std::vector<unsigned char> fixed_;
  std::vector<double> spot_value_;
  std::vector<double> week_value_;
  std::vector<double> show_grps_;
  std::vector<int> daily_;
  std::vector<unsigned char> pair_counted_;  // the objective weighs the change from day j to j + 1
  double selling_ = 0.0;
  double buying_ = 0.0;
  double grps_ = 0.0;
  double trps_ = 0.0;
  double pt_grps_ = 0.0;
  double daily_differences_ = 0.0;
  double most_show_grps_ = 0.0;
};

// The searches call these for every placement they weigh, so they stay inline.

inline bool PlanTotals::can_add(const Placement& p) const {
  const ChannelRules& r = *rules_;
  const auto [i, j, k] = p;
  if (spot_at(i, j) != -1 || !r.allowed(p)) return false;
  const double value = r.selling_price(i, k);
  if (selling_ + value > r.budget_ceiling) return false;
  if (spot_value_[static_cast<std::size_t>(k)] + value > r.spot_caps[static_cast<std::size_t>(k)]) return false;
  for (int w : r.week_caps_of_day[static_cast<std::size_t>(j)]) {
    if (week_value_[static_cast<std::size_t>(w)] + value > r.week_caps[static_cast<std::size_t>(w)].cap) return false;
  }
  for (int first = std::max(0, j - 2); first <= std::min(j, r.day_cnt - 3); ++first) {
    std::int64_t airings = 1;
    for (int d = first; d < first + 3; ++d) airings += spot_at(i, d) != -1 ? 1 : 0;
    if (airings > r.three_day_cap) return false;
  }
  return true;
}

inline bool PlanTotals::meets_floors_with(const Placement& p) const {
  const AiringFigures& show = rules_->show(p.show);
  const double grps = grps_ + show.grps;
  return selling_ + rules_->selling_price(p.show, p.spot) >= rules_->budget_floor &&
         trps_ + show.trps - rules_->target_aff * grps >= 0.0 && (!rules_->grp_floor || grps >= *rules_->grp_floor);
}

inline double PlanTotals::prime_time_deviation(double pt_grps, double grps) const {
  return std::fabs(pt_grps - rules_->pt_share * grps);
}

// How the weighed differences between neighbouring days change when day j's count changes.
inline double PlanTotals::daily_difference_at(std::size_t j, int change) const {
  double differences = 0.0;
  const int after = daily_[j] + change;
  if (j > 0 && pair_counted_[j - 1] != 0)
    differences += std::abs(after - daily_[j - 1]) - std::abs(daily_[j] - daily_[j - 1]);
  if (j + 1 < daily_.size() && pair_counted_[j] != 0)
    differences += std::abs(after - daily_[j + 1]) - std::abs(daily_[j] - daily_[j + 1]);
  return differences;
}

inline double PlanTotals::objective_change(const Placement& p) const {
  const AiringFigures& show = rules_->show(p.show);
  const double deviation = prime_time_deviation(pt_grps_ + (show.prime_time ? show.grps : 0.0), grps_ + show.grps) -
                           prime_time_deviation(pt_grps_, grps_);
  const double most = std::max(most_show_grps_, show_grps_[static_cast<std::size_t>(p.show)] + show.grps);
  return rules_->buying_price(p.show, p.spot) + objective_weights::prime_time_deviation * deviation +
         objective_weights::daily_difference * daily_difference_at(static_cast<std::size_t>(p.day), 1) +
         objective_weights::show_maximum * (most - most_show_grps_);
}

}  // namespace spotplan::start
