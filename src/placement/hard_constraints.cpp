// The rules that every plan of a channel must obey.
#include <fmt/format.h>

#include "inputs/text.h"
#include "placement/campaign_calendar.h"
#include "placement/model_steps.h"
#include "placement/plan_limits.h"
#include "placement/week_coverage.h"
#include "runlog/log.h"

namespace spotplan::model_steps {

using lp::LinearExpr;
using lp::Sense;

void forbid(ChannelModel& cm, int i, int j, int k) {
  lp::add_constraint(cm.model, cm.x(i, j, k), Sense::equal, 0.0);
  cm.allowed_counts[cm.placement(i, j, k)] = 0;
}

void tag_new_rows(ChannelModel& cm, RowRule rule) { cm.row_rules.resize(cm.model.constraints.size(), rule); }

LinearExpr grp_sum(const Channel& c, bool prime_time_only) {
  const ChannelModel& cm = c.cm;
  LinearExpr grps;
  for (int i = 0; i < cm.show_cnt; ++i) {
    const ShowInfo& show = c.shows[static_cast<std::size_t>(i)];
    if (prime_time_only && !show.pt.value_or(false)) continue;
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) grps.add(cm.x(i, j, k), show.cpp_coef);
    }
  }
  return grps;
}

void one_spot_per_show_and_day(Channel& c) {
  ChannelModel& cm = c.cm;
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int j = 0; j < cm.day_cnt; ++j) {
      LinearExpr airings;
      for (int k = 0; k < cm.spot_cnt; ++k) airings.add(cm.x(i, j, k), 1.0);
      lp::add_constraint(cm.model, airings, Sense::less_equal, 1.0);
    }
  }
  tag_new_rows(cm, {Rule::one_spot_per_show_and_day});
}

void show_dates_and_weekdays(Channel& c) {
  ChannelModel& cm = c.cm;
  for (int i = 0; i < cm.show_cnt; ++i) {
    const ShowInfo& show = c.shows[static_cast<std::size_t>(i)];
    for (int j = 0; j < cm.day_cnt; ++j) {
      const bool date_allowed = show.allowed_dates[static_cast<std::size_t>(j)];
      if (date_allowed && show.allowed_days.contains(iso_weekday(c.date_of(j)))) continue;
      for (int k = 0; k < cm.spot_cnt; ++k) forbid(cm, i, j, k);
    }
  }
  tag_new_rows(cm, {Rule::show_dates_and_weekdays});
}

void flight_dates(Channel& c) {
  ChannelModel& cm = c.cm;
  for (int k = 0; k < cm.spot_cnt; ++k) {
    const SpotInfo& spot = c.brief.spots_info[static_cast<std::size_t>(k)];
    for (int j = 0; j < cm.day_cnt; ++j) {
      const Date day = c.date_of(j);
      if (day >= spot.spot_start_date && day <= spot.spot_end_date) continue;
      for (int i = 0; i < cm.show_cnt; ++i) forbid(cm, i, j, k);
    }
    tag_new_rows(cm, {Rule::flight_dates, k});
  }
}

void channel_pause(Channel& c) {
  // A pause needs both ends; only their dates count.
  if (!c.tv_info.pause_start || !c.tv_info.pause_end) return;
  const Date first = std::chrono::floor<std::chrono::days>(c.tv_info.pause_start->at);
  const Date last = std::chrono::floor<std::chrono::days>(c.tv_info.pause_end->at);
  ChannelModel& cm = c.cm;
  for (int j = 0; j < cm.day_cnt; ++j) {
    const Date day = c.date_of(j);
    if (day < first || day > last) continue;
    for (int i = 0; i < cm.show_cnt; ++i) {
      for (int k = 0; k < cm.spot_cnt; ++k) forbid(cm, i, j, k);
    }
  }
  tag_new_rows(cm, {Rule::pause});
}

void preselected_spots(Channel& c) {
  ChannelModel& cm = c.cm;
  for (int i = 0; i < cm.show_cnt; ++i) {
    const ShowInfo& show = c.shows[static_cast<std::size_t>(i)];
    for (int j = 0; j < cm.day_cnt; ++j) {
      const int p = show.preselected_spots[static_cast<std::size_t>(j)];
      if (p == -1) continue;
      log_file_only(fmt::format("Adding preselected spot for day {} and show {} in tv {}", text_form(c.date_of(j)),
                                show.name, c.tv));
      lp::add_constraint(cm.model, cm.x(i, j, p), Sense::equal, 1.0);
    }
  }
  tag_new_rows(cm, {Rule::preselections});
}

void budget_window(Channel& c) {
  const double budget = c.tv_info.client_budget_eur.value;
  lp::add_constraint(c.cm.model, c.cm.selling_budget_constraint, Sense::less_equal, plan_limits::budget_high * budget);
  tag_new_rows(c.cm, {Rule::budget_ceiling});
  lp::add_constraint(c.cm.model, c.cm.selling_budget_constraint, Sense::greater_equal,
                     plan_limits::budget_low * budget);
  tag_new_rows(c.cm, {Rule::budget_floor});
}

void spot_caps(Channel& c) {
  ChannelModel& cm = c.cm;
  const double budget = c.tv_info.client_budget_eur.value;
  for (int k = 0; k < cm.spot_cnt; ++k) {
    LinearExpr spot_value;
    for (int i = 0; i < cm.show_cnt; ++i) {
      const double price = cm.show_spot_selling_prices[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
      for (int j = 0; j < cm.day_cnt; ++j) spot_value.add(cm.x(i, j, k), price);
    }
    const double spot_budget = budget * c.brief.spots_info[static_cast<std::size_t>(k)].share.value;
    lp::add_constraint(cm.model, spot_value, Sense::less_equal, plan_limits::spot_cap * spot_budget);
    tag_new_rows(cm, {Rule::spot_cap, k});
  }
}

void week_caps_and_coverage(Channel& c) {
  ChannelModel& cm = c.cm;
  const double budget = c.tv_info.client_budget_eur.value;
  std::vector<int> week_numbers(static_cast<std::size_t>(cm.day_cnt));
  for (int j = 0; j < cm.day_cnt; ++j) week_numbers[static_cast<std::size_t>(j)] = iso_week_number(c.date_of(j));

  for (const auto& [week, share] : c.brief.week_budgets_share) {
    const std::vector<int> days = days_of_brief_week(week, week_numbers);
    if (days.empty()) continue;
    const double week_budget = share * budget;
    LinearExpr week_value;
    for (int i = 0; i < cm.show_cnt; ++i) {
      for (int j : days) {
        for (int k = 0; k < cm.spot_cnt; ++k) {
          if (week_budget == 0.0) cm.allowed_counts[cm.placement(i, j, k)] = 0;
          week_value.add(cm.x(i, j, k),
                         cm.show_spot_selling_prices[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]);
        }
      }
    }
    lp::add_constraint(cm.model, week_value, Sense::less_equal, plan_limits::week_cap * week_budget);
    tag_new_rows(cm, {Rule::week_cap, week});
  }

  require_weeks_cover_campaign(c.brief);
}

void affinity(Channel& c) {
  ChannelModel& cm = c.cm;
  const LinearExpr grp = grp_sum(c);
  LinearExpr trp;
  for (int i = 0; i < cm.show_cnt; ++i) {
    const ShowInfo& show = c.shows[static_cast<std::size_t>(i)];
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) trp.add(cm.x(i, j, k), show.cpp_target_coef);
    }
  }
  LinearExpr target;
  target.add(grp, c.tv_info.target_aff.value);
  lp::add_constraint(cm.model, trp, Sense::greater_equal, target);
  tag_new_rows(cm, {Rule::affinity});
}

void grp_target(Channel& c) {
  if (!c.tv_info.target_grp) return;
  lp::add_constraint(c.cm.model, grp_sum(c), Sense::greater_equal,
                     plan_limits::grp_floor * c.tv_info.target_grp->value);
  tag_new_rows(c.cm, {Rule::grp_target});
}

void three_day_cap(Channel& c) {
  ChannelModel& cm = c.cm;
  const auto cap = static_cast<double>(c.brief.max_same_show_in_3_days);
  for (int i = 0; i < cm.show_cnt; ++i) {
    for (int d = 0; d + 2 < cm.day_cnt; ++d) {
      LinearExpr airings;
      for (int j = d; j <= d + 2; ++j) {
        for (int k = 0; k < cm.spot_cnt; ++k) airings.add(cm.x(i, j, k), 1.0);
      }
      lp::add_constraint(cm.model, airings, Sense::less_equal, cap);
    }
  }
  tag_new_rows(cm, {Rule::three_day_cap});
}

}  // namespace spotplan::model_steps
