// The goals that the objective weighs: prime-time share, even daily counts, GRPs spread
// over the shows; and the objective itself.
#include <fmt/format.h>

#include "placement/channel_rules.h"
#include "placement/model_steps.h"
#include "runlog/log.h"

namespace spotplan::model_steps {

using lp::LinearExpr;
using lp::Sense;

void prime_time_deviation(Channel& c) {
  ChannelModel& cm = c.cm;
  const LinearExpr all_grps = grp_sum(c);
  const LinearExpr pt_grps = grp_sum(c, true);
  cm.pt_grps_diff = lp::add_continuous(cm.model, "pt_grps_diff");
  const double pt_share = c.rules().pt_share;
  LinearExpr diff;
  diff.add(cm.pt_grps_diff, 1.0);

  LinearExpr above = pt_grps;
  above.add(all_grps, -pt_share);
  lp::add_constraint(cm.model, above, Sense::less_equal, diff);
  LinearExpr below;
  below.add(all_grps, pt_share);
  below.add(pt_grps, -1.0);
  lp::add_constraint(cm.model, below, Sense::less_equal, diff);
  tag_new_rows(cm, {Rule::soft_goal});
}

void daily_counts(Channel& c) {
  ChannelModel& cm = c.cm;
  const double most_airings = static_cast<double>(cm.show_cnt) * static_cast<double>(cm.spot_cnt);
  for (int j = 0; j < cm.day_cnt; ++j) {
    cm.daily_consistency[j] = lp::add_integer(cm.model, fmt::format("dc_{}", j), 0.0, most_airings);
  }
  for (int j = 0; j < cm.day_cnt; ++j) {
    LinearExpr daily_cnt;
    for (int i = 0; i < cm.show_cnt; ++i) {
      for (int k = 0; k < cm.spot_cnt; ++k) daily_cnt.add(cm.x(i, j, k), 1.0);
    }
    LinearExpr count;
    count.add(cm.daily_consistency[j], 1.0);
    lp::add_constraint(cm.model, count, Sense::equal, daily_cnt);
  }
  tag_new_rows(cm, {Rule::soft_goal});
}

void find_forbidden_days(Channel& c) {
  ChannelModel& cm = c.cm;
  for (int j = 0; j < cm.day_cnt; ++j) {
    bool any_allowed = false;
    for (int i = 0; i < cm.show_cnt && !any_allowed; ++i) {
      for (int k = 0; k < cm.spot_cnt && !any_allowed; ++k) any_allowed = c.rules().allowed({i, j, k});
    }
    if (any_allowed) continue;
    cm.forbidden_days.insert(j);
    log_file_only(fmt::format("Day {} is forbidden for tv {}", j + 1, c.tv));
  }
}

void daily_differences(Channel& c) {
  ChannelModel& cm = c.cm;
  // Only neighbouring days that may both carry spots are compared.
  for (int j = 0; j + 1 < cm.day_cnt; ++j) {
    if (cm.forbidden_days.contains(j) || cm.forbidden_days.contains(j + 1)) continue;
    const lp::VarId abs_diff = lp::add_integer(cm.model, fmt::format("dc_abs_diff_{}", j), 0.0);
    cm.daily_consistency_abs_diff[j] = abs_diff;
    LinearExpr bound;
    bound.add(abs_diff, 1.0);
    LinearExpr today_minus_tomorrow;
    today_minus_tomorrow.add(cm.daily_consistency[j], 1.0);
    today_minus_tomorrow.add(cm.daily_consistency[j + 1], -1.0);
    lp::add_constraint(cm.model, today_minus_tomorrow, Sense::less_equal, bound);
    LinearExpr tomorrow_minus_today;
    tomorrow_minus_today.add(cm.daily_consistency[j + 1], 1.0);
    tomorrow_minus_today.add(cm.daily_consistency[j], -1.0);
    lp::add_constraint(cm.model, tomorrow_minus_today, Sense::less_equal, bound);
    cm.daily_consistency_abs_diff_sum.add(abs_diff, 1.0);
  }
  tag_new_rows(cm, {Rule::soft_goal});
}

void per_show_maximum(Channel& c) {
  ChannelModel& cm = c.cm;
  cm.max_grps_per_show = lp::add_continuous(cm.model, "max_grps_per_show");
  LinearExpr maximum;
  maximum.add(cm.max_grps_per_show, 1.0);
  for (int i = 0; i < cm.show_cnt; ++i) {
    const double grp_per_airing = c.rules().show(i).grps;
    LinearExpr total_show_grps;
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) total_show_grps.add(cm.x(i, j, k), grp_per_airing);
    }
    lp::add_constraint(cm.model, total_show_grps, Sense::less_equal, maximum);
  }
  tag_new_rows(cm, {Rule::soft_goal});
}

void objective(Channel& c) {
  ChannelModel& cm = c.cm;
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) {
        cm.buying_budget_objective.add(cm.x(i, j, k), c.rules().buying_price(i, k));
      }
    }
  }
  LinearExpr total = cm.buying_budget_objective;
  total.add(cm.pt_grps_diff, objective_weights::prime_time_deviation);
  total.add(cm.daily_consistency_abs_diff_sum, objective_weights::daily_difference);
  total.add(cm.max_grps_per_show, objective_weights::show_maximum);
  lp::set_objective(cm.model, "Objective", std::move(total));
}

}  // namespace spotplan::model_steps
