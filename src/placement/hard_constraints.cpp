// The rules that every plan of a channel must obey, written as rows from the channel's
// rules.
#include <fmt/format.h>

#include "inputs/text.h"
#include "placement/model_steps.h"
#include "placement/week_coverage.h"
#include "runlog/log.h"

namespace spotplan::model_steps {

using lp::LinearExpr;
using lp::Sense;

void forbid(ChannelModel& cm, int i, int j, int k) { lp::add_constraint(cm.model, cm.x(i, j, k), Sense::equal, 0.0); }

void tag_new_rows(ChannelModel& cm, RowRule rule) { cm.row_rules.resize(cm.model.constraints.size(), rule); }

LinearExpr grp_sum(const Channel& c, bool prime_time_only) {
  const ChannelModel& cm = c.cm;
  LinearExpr grps;
  for (int i = 0; i < cm.show_cnt; ++i) {
    const AiringFigures& show = c.rules().show(i);
    if (prime_time_only && !show.prime_time) continue;
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) grps.add(cm.x(i, j, k), show.grps);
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
    for (int j = 0; j < cm.day_cnt; ++j) {
      if (c.rules().airs_on(i, j)) continue;
      for (int k = 0; k < cm.spot_cnt; ++k) forbid(cm, i, j, k);
    }
  }
  tag_new_rows(cm, {Rule::show_dates_and_weekdays});
}

void flight_dates(Channel& c) {
  ChannelModel& cm = c.cm;
  for (int k = 0; k < cm.spot_cnt; ++k) {
    const DayRange& flight = c.rules().flights[static_cast<std::size_t>(k)];
    for (int j = 0; j < cm.day_cnt; ++j) {
      if (flight.contains(j)) continue;
      for (int i = 0; i < cm.show_cnt; ++i) forbid(cm, i, j, k);
    }
    tag_new_rows(cm, {Rule::flight_dates, k});
  }
}

void channel_pause(Channel& c) {
  const std::optional<DayRange>& pause = c.rules().pause;
  if (!pause) return;
  ChannelModel& cm = c.cm;
  for (int j = 0; j < cm.day_cnt; ++j) {
    if (!pause->contains(j)) continue;
    for (int i = 0; i < cm.show_cnt; ++i) {
      for (int k = 0; k < cm.spot_cnt; ++k) forbid(cm, i, j, k);
    }
  }
  tag_new_rows(cm, {Rule::pause});
}

void preselected_spots(Channel& c) {
  ChannelModel& cm = c.cm;
  for (const Placement& p : c.rules().preselections) {
    log_file_only(fmt::format("Adding preselected spot for day {} and show {} in tv {}", text_form(c.date_of(p.day)),
                              c.shows[static_cast<std::size_t>(p.show)].name, c.tv));
    lp::add_constraint(cm.model, cm.x(p.show, p.day, p.spot), Sense::equal, 1.0);
  }
  tag_new_rows(cm, {Rule::preselections});
}

void budget_window(Channel& c) {
  ChannelModel& cm = c.cm;
  lp::add_constraint(cm.model, cm.selling_value, Sense::less_equal, c.rules().budget_ceiling);
  tag_new_rows(cm, {Rule::budget_ceiling});
  lp::add_constraint(cm.model, cm.selling_value, Sense::greater_equal, c.rules().budget_floor);
  tag_new_rows(cm, {Rule::budget_floor});
}

void spot_caps(Channel& c) {
  ChannelModel& cm = c.cm;
  for (int k = 0; k < cm.spot_cnt; ++k) {
    LinearExpr spot_value;
    for (int i = 0; i < cm.show_cnt; ++i) {
      const double price = c.rules().selling_price(i, k);
      for (int j = 0; j < cm.day_cnt; ++j) spot_value.add(cm.x(i, j, k), price);
    }
    lp::add_constraint(cm.model, spot_value, Sense::less_equal, c.rules().spot_caps[static_cast<std::size_t>(k)]);
    tag_new_rows(cm, {Rule::spot_cap, k});
  }
}

void week_caps_and_coverage(Channel& c) {
  ChannelModel& cm = c.cm;
  for (const WeekCap& week : c.rules().week_caps) {
    if (week.days.empty()) continue;
    LinearExpr week_value;
    for (int i = 0; i < cm.show_cnt; ++i) {
      for (int j : week.days) {
        for (int k = 0; k < cm.spot_cnt; ++k) week_value.add(cm.x(i, j, k), c.rules().selling_price(i, k));
      }
    }
    lp::add_constraint(cm.model, week_value, Sense::less_equal, week.cap);
    tag_new_rows(cm, {Rule::week_cap, week.week});
  }

  require_weeks_cover_campaign(c.brief);
}

void affinity(Channel& c) {
  ChannelModel& cm = c.cm;
  const LinearExpr grp = grp_sum(c);
  LinearExpr trp;
  for (int i = 0; i < cm.show_cnt; ++i) {
    const double trps = c.rules().show(i).trps;
    for (int j = 0; j < cm.day_cnt; ++j) {
      for (int k = 0; k < cm.spot_cnt; ++k) trp.add(cm.x(i, j, k), trps);
    }
  }
  LinearExpr target;
  target.add(grp, c.rules().target_aff);
  lp::add_constraint(cm.model, trp, Sense::greater_equal, target);
  tag_new_rows(cm, {Rule::affinity});
}

void grp_target(Channel& c) {
  if (!c.rules().grp_floor) return;
  lp::add_constraint(c.cm.model, grp_sum(c), Sense::greater_equal, *c.rules().grp_floor);
  tag_new_rows(c.cm, {Rule::grp_target});
}

void three_day_cap(Channel& c) {
  ChannelModel& cm = c.cm;
  const auto cap = static_cast<double>(c.rules().three_day_cap);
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
